/*
 * Moves the app into a signed-in user's session and provides the waits that screens use before
 * navigating. begin stores the credentials first and resets state after, so whatever loads next
 * finds the new user's values in storage. The resets mostly invalidate providers, and the await
 * functions then ask for the rebuilt data. Calls to push registration, home loading and the
 * conversation go through SessionStartServices, read from its provider, whose virtual methods can
 * be replaced.
 */
#include "features/auth/services/session_start.h"

#include "core/platform/crash_hooks.h"
#include "core/providers/user_profile_provider.h"
#include "core/services/auth_storage_service.h"
#include "core/services/firebase_messaging_service.h"
#include "core/services/session_generation.h"
#include "core/services/session_resets.h"
#include "core/utils/app_exception.h"
#include "features/ask_zelk/providers/ask_zelk_providers.h"
#include "features/budget/providers/active_budgets.h"
#include "features/budget/providers/budget_status_notifier.h"
#include "features/home/providers/home_initialization_provider.h"
#include "ui/navigation/selected_bottom_nav_index_provider.h"

QCoro::Task<void> SessionStartServices::syncPushTokenAfterLogin()
{
    co_await FirebaseMessagingService::instance().syncTokenAfterLogin();
}

void SessionStartServices::restartHomeInitialization()
{
    ProviderContainer::current().invalidate(homeInitializationProvider);
}

QCoro::Task<void> SessionStartServices::loadHomeInitialization()
{
    co_await ProviderContainer::current().future(homeInitializationProvider);
}

QCoro::Task<void> SessionStartServices::loadConversation()
{
    co_await ProviderContainer::current().future(conversationProvider);
}

const Provider<std::shared_ptr<SessionStartServices>> sessionStartServicesProvider([](Ref&) {
    return std::make_shared<SessionStartServices>();
});

namespace {
// Push registration never fails the sign-in, whatever the service does.
QCoro::Task<void> syncPushQuietly(std::shared_ptr<SessionStartServices> services)
{
    // The coroutine runs detached, so its by-value shared pointer keeps the services alive until
    // the call ends. Nobody awaits the result, and an exception ends here.
    try {
        co_await services->syncPushTokenAfterLogin();
    } catch (...) {
    }
}
} // namespace

// The user and storage are taken by value because they are needed after the waits. The container
// is only referenced, so it must outlive the coroutine.
QCoro::Task<void> SessionStart::begin(User user, std::shared_ptr<AuthStorageService> storage,
                                      ProviderContainer& container)
{
    // An answer without a token is no session: storing it would delete the stored token.
    const QString token = user.accessToken.value_or(QString());
    if (token.isEmpty())
        throw AppException(QStringLiteral("Missing access token"));
    // Whatever the previous session still has in flight is dropped from here on.
    SessionGeneration::bump();
    // If either save throws, the exception reaches the caller and neither the resets nor push
    // registration run, though the generation has already moved on.
    co_await storage->saveAccessToken(token);
    co_await storage->saveUserSession(user.mail, user.firstName.value_or(QString()), user.id);
    // The features' own per-user resets (caches, channels, states), before anything loads for this user.
    SessionResets::run();
    const auto services = container.read(sessionStartServicesProvider);
    // Started only after the token is stored, and not awaited, so a slow push service does not
    // hold up the sign-in.
    startDetached(syncPushQuietly(services));
    resetPerUserState(container);
}

void SessionStart::resetPerUserState(ProviderContainer& container)
{
    container.notifier(selectedBottomNavIndexProvider)->set(0);
    container.read(sessionStartServicesProvider)->restartHomeInitialization();
    container.invalidate(userProfileProvider);
}

QCoro::Task<void> SessionStart::storeCompletedProfile(User user, std::shared_ptr<AuthStorageService> storage)
{
    // Unlike begin, a missing token is no error here.
    if (const QString token = user.accessToken.value_or(QString()); !token.isEmpty())
        co_await storage->saveAccessToken(token);
    co_await storage->saveUserSession(user.mail, user.firstName.value_or(QString()), user.id);
}

void SessionStart::refreshAssistant(ProviderContainer& container)
{
    container.invalidate(conversationProvider);
    container.invalidate(chatMessagesProvider);
    container.invalidate(askZelkSocketServiceProvider);
    container.notifier(selectedBottomNavIndexProvider)->set(0);
}

void SessionStart::refreshHome(ProviderContainer& container)
{
    container.read(sessionStartServicesProvider)->restartHomeInitialization();
    container.invalidate(budgetStatusProvider);
    container.invalidate(activeBudgetsProvider);
}

bool SessionStart::needsProfileCompletion(const User& user)
{
    return !user.country || !user.goalsMoney;
}

// A missing first name becomes "User" for the profile form, whereas the session storage gets an
// empty string. A first name that is present but empty is passed on as it is.
QVariantMap SessionStart::completeProfileExtra(const User& user)
{
    return {{QStringLiteral("userId"), user.id},
            {QStringLiteral("email"), user.mail},
            {QStringLiteral("firstName"), user.firstName.value_or(QStringLiteral("User"))},
            {QStringLiteral("lastName"), user.lastName.value_or(QString())}};
}

QCoro::Task<void> SessionStart::awaitHomeData(ProviderContainer& container)
{
    const auto services = container.read(sessionStartServicesProvider);
    // Each load has its own try block, so a failed home load does not skip the conversation. They
    // run one after the other, and the caller resumes when both have ended.
    try {
        co_await services->loadHomeInitialization();
    } catch (...) {
    }
    try {
        co_await services->loadConversation();
    } catch (...) {
    }
}

QCoro::Task<void> SessionStart::awaitHomeInitialization(ProviderContainer& container)
{
    const auto services = container.read(sessionStartServicesProvider);
    try {
        co_await services->loadHomeInitialization();
    } catch (...) {
    }
}
