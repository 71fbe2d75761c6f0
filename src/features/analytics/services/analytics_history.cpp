/*
 * Fills one transaction list from two sources and announces each update. load() settles on a user
 * id, shows the cached rows if there are any, then replaces them with the fetched ones, while
 * takeMemoryCopy() swaps in a new copy at each later change. Whatever sets the list or ends the
 * loading is followed by changed(), so a listener can reread both there.
 */
#include "features/analytics/services/analytics_history.h"

#include "core/providers/provider_container.h"
#include "core/services/auth_storage_service.h"
#include "core/services/session_generation.h"
#include "features/transactions/services/transaction_api_service.h"
#include "features/wallets/providers/wallets_notifier.h"

#include <QPointer>

AnalyticsHistory::AnalyticsHistory(QObject* parent) : QObject(parent) {}

QCoro::Task<void> AnalyticsHistory::load()
{
    // The object can be deleted while a co_await is suspended, so self is tested after each wait
    // before a member is touched.
    const QPointer<AnalyticsHistory> self(this);
    // Taken before the first wait, so that a session change during either wait is noticed.
    const quint64 session = SessionGeneration::current();
    const QList<Wallet> wallets = ProviderContainer::current().read(walletsProvider).wallets;

    std::optional<qint64> userId = co_await AuthStorageService().getUserId();
    if (!self)
        co_return;
    if (!userId && !wallets.isEmpty())
        userId = wallets.first().userId;
    if (!userId || !SessionGeneration::isCurrent(session)) {
        finishLoading();
        co_return;
    }

    // The flag is cleared first because takeMemoryCopy() emits changed(), and a listener reading
    // isLoading() at that moment must see false.
    if (TransactionApiService::cachedUserTransactions(*userId)) {
        m_loading = false;
        takeMemoryCopy(*userId);
    }
    if (!m_subscribed) {
        m_subscribed = true;
        connect(&TransactionApiService::historyChanges(), &TransactionHistoryChanges::changed, this,
                [this, id = *userId] { takeMemoryCopy(id); });
    }

    try {
        QList<Transaction> fetched = co_await TransactionApiService().getUserTransactions(*userId);
        if (!self)
            co_return;
        // Another user's rows never reach the page of the next session.
        if (SessionGeneration::isCurrent(session))
            m_transactions = std::move(fetched);
    } catch (...) {
        // Reported nowhere: the page keeps what the memory copy gave.
        if (!self)
            co_return;
    }
    finishLoading();
}

void AnalyticsHistory::takeMemoryCopy(qint64 userId)
{
    std::optional<QList<Transaction>> copy = TransactionApiService::cachedUserTransactions(userId);
    // Without a copy the present rows stay and no signal goes out.
    if (!copy)
        return;
    m_transactions = std::move(*copy);
    emit changed();
}

void AnalyticsHistory::finishLoading()
{
    m_loading = false;
    emit changed();
}
