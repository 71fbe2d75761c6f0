/*
 * Fills the app-wide wallet, transaction, budget and profile states from one user's local copies,
 * and keeps the local copy of the profile. Hydration first reads the four caches, then applies
 * what it found through the notifiers of the container it was given. Profile writing and reading
 * share one key per user, so one account's entry is not served to another. Failures end as an
 * absent value or an unchanged state instead of reaching the caller.
 */
#include "features/home/services/home_cache.h"

#include "core/platform/platform_registry.h"
#include "core/platform/preferences_store.h"
#include "core/providers/user_profile_provider.h"
#include "core/services/user_cache_keys.h"
#include "features/budget/providers/budget_status_notifier.h"
#include "features/budget/services/budget_api_service.h"
#include "features/transactions/providers/today_transactions_notifier.h"
#include "features/transactions/services/transaction_api_service.h"
#include "features/wallets/providers/wallets_notifier.h"
#include "features/wallets/services/wallet_service.h"

#include <QJsonDocument>

namespace {
PreferencesStore* preferences()
{
    return Platform::current().preferences.get();
}

QString profileKey(qint64 userId)
{
    return UserCacheKeys::forUser(UserCacheKeys::kUserProfile, userId);
}

// The return type is taken from the callable and must be constructible from std::nullopt, so a
// throwing read looks the same as an empty cache.
template <typename F> auto quietly(F read) -> decltype(read())
{
    try {
        return read();
    } catch (...) {
        return std::nullopt;
    }
}
} // namespace

QCoro::Task<void> hydrateHomeFromCache(ProviderContainer& container, qint64 userId)
{
    // Each read has its own guard: an unreadable wallet cache, for instance, still lets the
    // transactions and budgets through.
    const auto wallets = quietly([&] { return WalletService::cachedUserWallets(userId); });
    const auto transactions =
        quietly([&] { return TransactionApiService::loadCachedRecentTransactions(userId); });
    const auto budgets = quietly([&] { return BudgetApiService::cachedBudgetStatus(userId); });
    const auto user = cachedUserProfile(userId);
    try {
        if (wallets) {
            // The list is checked here because setWallets would replace wallets that are already
            // loaded.
            const auto notifier = container.notifier(walletsProvider);
            if (!notifier->hasData())
                notifier->setWallets(*wallets, false);
        }
        if (transactions)
            container.notifier(todayTransactionsProvider)->hydrate(todayTransactionsOf(*transactions));
        if (budgets)
            container.notifier(budgetStatusProvider)->hydrate(*budgets);
        if (user)
            container.notifier(userProfileProvider)->hydrate(*user);
    } catch (...) {
        // A state that cannot be reached stays as it is; home loads it anyway.
    }
    co_return;
}

void cacheUserProfile(const User& user, quint64 session)
{
    // A profile answer that arrives after its session has ended is dropped before anything is
    // written.
    if (!SessionGeneration::isCurrent(session))
        return;
    try {
        User copy = user;
        // The token is cleared on a copy, leaving the caller's user intact; removing the key as
        // well keeps even an empty token field out of the stored text.
        copy.accessToken.reset();
        QJsonObject json = copy.toJson();
        json.remove(QStringLiteral("accessToken"));
        if (PreferencesStore* store = preferences())
            store->setValue(profileKey(user.id),
                            QString::fromUtf8(QJsonDocument(json).toJson(QJsonDocument::Compact)));
    } catch (...) {
        // The older entry, if any, stays.
    }
}

std::optional<User> cachedUserProfile(qint64 userId)
{
    try {
        PreferencesStore* store = preferences();
        if (!store)
            return std::nullopt;
        const std::optional<QString> text = store->getString(profileKey(userId));
        if (!text)
            return std::nullopt;
        const QJsonDocument document = QJsonDocument::fromJson(text->toUtf8());
        // Malformed JSON gives a null document and an array is not an object, so both count as no
        // cached profile.
        if (!document.isObject())
            return std::nullopt;
        return User::fromJson(document.object());
    } catch (...) {
        return std::nullopt;
    }
}
