/*
 * Runs the end of a session and the reset of a user's data as chains of awaited steps. Sign-out
 * and account deletion share one tail, endSession, which takes a flag for whether to tell the
 * server. The reset keeps the session: the server goes first, then the stored caches are removed,
 * then the provider states are discarded, so that a state built again afterwards does not start
 * from the old cache. Providers are reached through the current container, stored values through
 * the platform's preferences.
 */
#include "features/profile/services/account_actions.h"

#include "core/network/api_providers.h"
#include "core/platform/platform_registry.h"
#include "core/platform/preferences_store.h"
#include "core/providers/app_lock_enabled_provider.h"
#include "core/providers/user_profile_provider.h"
#include "core/services/app_lock_service.h"
#include "core/services/auth_service_providers.h"
#include "core/services/auth_storage_service.h"
#include "core/services/in_app_notification_refresh.h"
#include "core/services/session_api.h"
#include "core/services/session_end_services.h"
#include "core/services/session_generation.h"
#include "core/services/user_cache_keys.h"
#include "features/ask_zelk/providers/ask_zelk_providers.h"
#include "features/ask_zelk/services/message_cache_service.h"
#include "features/budget/providers/active_budgets.h"
#include "features/budget/providers/budget_providers.h"
#include "features/budget/providers/budget_status_notifier.h"
#include "features/budget/services/budget_socket_service.h"
#include "features/goals/providers/goals_providers.h"
#include "features/home/providers/home_initialization_provider.h"
#include "features/reminders/providers/reminders_providers.h"
#include "features/subscriptions/providers/subscriptions_providers.h"
#include "features/transactions/providers/today_transactions_notifier.h"
#include "features/wallets/providers/wallets_notifier.h"
#include "ui/navigation/selected_bottom_nav_index_provider.h"

namespace {
// Each awaited step has its own try block, so that an exception in one does not keep the next from
// running. Failures of the push token and of the server notice are dropped; those of the
// reminders, the session data and the lock are recorded in the outcome.
QCoro::Task<AccountActions::SessionEndOutcome> endSession(bool tellServer)
{
    ProviderContainer& container = ProviderContainer::current();
    container.notifier(selectedBottomNavIndexProvider)->set(0);
    const auto endServices = container.read(sessionEndServicesProvider);
    try {
        co_await endServices->removePushToken();
    } catch (...) {
    }
    // Before the wipe: the notice still carries the stored token.
    if (tellServer) {
        try {
            SessionApi sessions(container.read(dioProvider));
            co_await sessions.logout();
        } catch (...) {
        }
    }
    AccountActions::SessionEndOutcome outcome;
    // Must be called from inside a catch block, where std::current_exception() holds the exception
    // being handled. The flag is set each time, but only the first exception is kept: if the
    // reminders and then the lock fail, wipeFailed and lockLeft are both true and failure holds
    // the reminders' exception.
    const auto failed = [&outcome](bool& step) {
        step = true;
        if (!outcome.failure)
            outcome.failure = std::current_exception();
    };
    try {
        co_await endServices->cancelAllReminderNotifications();
    } catch (...) {
        failed(outcome.wipeFailed);
    }
    try {
        AuthStorageService storage;
        co_await storage.clearSession();
    } catch (...) {
        // Shares its flag with the reminders above, so wipeFailed alone does not tell which of the
        // two steps failed.
        failed(outcome.wipeFailed);
    }
    try {
        co_await AppLockService::instance().disable();
    } catch (...) {
        failed(outcome.lockLeft);
    }
    // Done whether or not disable() threw, so that the provider does not go on serving the value
    // it had before the sign-out.
    ProviderContainer::current().invalidate(appLockEnabledProvider);
    co_return outcome;
}

// The assistant caches are cleared without regard to the user id; the other keys are formed from a
// prefix and this id. A new per-user cache has to be added to the list, or it outlives a reset.
void removeUserCaches(qint64 userId)
{
    PreferencesStore* prefs = Platform::current().preferences.get();
    MessageCacheService::clearAllCaches(prefs);
    if (!prefs)
        return;
    // The subscription settings are the user's choices, not data: they stay.
    for (const QString& prefix :
         {UserCacheKeys::kWallets, UserCacheKeys::kRecentTransactions, UserCacheKeys::kBudgetStatus,
          UserCacheKeys::kGoals, UserCacheKeys::kUserProfile, UserCacheKeys::kHomeMonthSummary,
          UserCacheKeys::kSubscriptionPayments, UserCacheKeys::kTransactionCategories})
        prefs->remove(UserCacheKeys::forUser(prefix, userId));
    prefs->sync();
}

// Any provider that holds user data has to be listed here, or its old state survives the reset.
// resetData calls this after removeUserCaches; the other way round, a provider read in between
// could load the old cache again.
void discardDataStates()
{
    ProviderContainer& c = ProviderContainer::current();
    c.invalidate(walletsProvider);
    c.invalidate(todayTransactionsProvider);
    c.invalidate(userProfileProvider);
    c.invalidate(budgetStatusProvider);
    c.invalidate(activeBudgetsProvider);
    c.invalidate(budgetsProvider);
    c.invalidate(budgetSocketServiceProvider);
    c.invalidate(chatMessagesProvider);
    c.invalidate(conversationProvider);
    c.invalidate(askZelkSocketServiceProvider);
    c.invalidate(homeInitializationProvider);
    c.invalidate(subscriptionsProvider);
    c.invalidate(goalsProvider);
    c.invalidate(remindersProvider);
}
} // namespace

// The caught steps do not throw out of here: the caller learns of a local failure from the
// outcome, not from an exception.
QCoro::Task<AccountActions::SessionEndOutcome> AccountActions::signOut()
{
    const SessionEndOutcome outcome = co_await endSession(true);
    co_return outcome;
}

QCoro::Task<AccountActions::SessionEndOutcome> AccountActions::deleteAccount()
{
    const auto auth = ProviderContainer::current().read(authServiceProvider);
    co_await auth->deleteMyAccount();
    // Reached only once the server has deleted the account, hence false: there is no session left
    // there to log out of.
    const SessionEndOutcome outcome = co_await endSession(false);
    co_return outcome;
}

QCoro::Task<void> AccountActions::resetData()
{
    // Taken before the first suspension, together with the user id below, so that everything after
    // the server's answer is measured against the session that asked for the reset. If that
    // session ends while the request runs, the generation differs and the newer session's states
    // are left alone.
    const quint64 generation = SessionGeneration::current();
    const AuthStorageService storage;
    const std::optional<qint64> userId = co_await storage.getUserId();
    const auto auth = ProviderContainer::current().read(authServiceProvider);
    co_await auth->resetMyData();
    // Signed out meanwhile: the session end has wiped everything already.
    if (!SessionGeneration::isCurrent(generation))
        co_return;
    if (userId)
        removeUserCaches(*userId);
    const auto endServices = ProviderContainer::current().read(sessionEndServicesProvider);
    try {
        // A failure here is ignored, so that reminders that could not be cancelled do not keep the
        // old data states alive.
        co_await endServices->cancelAllReminderNotifications();
    } catch (...) {
    }
    // Checked a second time because cancelling the reminders suspends too, and the session may
    // have changed since the first check.
    if (!SessionGeneration::isCurrent(generation))
        co_return;
    discardDataStates();
    if (userId) {
        const auto notifications = ProviderContainer::current().read(inAppNotificationRefreshProvider);
        co_await notifications->refresh(*userId);
        notifications->invalidateUnreadNotifications(*userId);
        notifications->invalidateUnreadCount();
    }
}
