#pragma once
// What every sign-in runs once the server has accepted the user: a new session
// generation begins, the token and the user's session go into secure storage,
// push registration starts, and the state of the previous user is reset. The
// caller then opens profile completion or home.
//
//   co_await SessionStart::begin(user, storage, container);   // throws when the token is missing
//   if (SessionStart::needsProfileCompletion(user))
//       router.replace("/complete-profile", SessionStart::completeProfileExtra(user));
//   else { co_await SessionStart::awaitHomeData(container); router.go("/"); }
//
// Profile completion is no new sign-in: the same session goes on, so it only
// stores the updated user and rebuilds what shows the profile (`storeCompletedProfile`,
// `refreshAssistant`, `refreshHome`).
#include "core/models/user.h"
#include "core/providers/provider_container.h"

#include <QCoro/QCoroTask>
#include <QVariantMap>
#include <memory>

class AuthStorageService;

// The calls into the subsystems that a session start waits for or restarts.
// The per-user resets themselves are `SessionResets`.
class SessionStartServices {
  public:
    virtual ~SessionStartServices() = default;

    // Push-token registration: started without waiting; never fails.
    virtual QCoro::Task<void> syncPushTokenAfterLogin();
    // The home initialisation, started afresh for the new user.
    virtual void restartHomeInitialization();
    // Waits for the home initialisation, then for the assistant conversation.
    virtual QCoro::Task<void> loadHomeInitialization();
    virtual QCoro::Task<void> loadConversation();
};

extern const Provider<std::shared_ptr<SessionStartServices>> sessionStartServicesProvider;

namespace SessionStart {
// Refuses a user without a non-empty access token (nothing stored, AppException
// "Missing access token"); otherwise bumps the session generation, stores the
// token and the session, starts push registration and resets per-user state.
QCoro::Task<void> begin(User user, std::shared_ptr<AuthStorageService> storage, ProviderContainer& container);
// The resets alone: the main navigation back on home, and every per-user state invalidated.
void resetPerUserState(ProviderContainer& container);
// Profile completion's answer: its token when it carries one (else the stored
// token stays), then the user's session. Nothing else of the session changes.
QCoro::Task<void> storeCompletedProfile(User user, std::shared_ptr<AuthStorageService> storage);
// The assistant rebuilt on next use, and the main navigation back on home.
void refreshAssistant(ProviderContainer& container);
// The home initialisation, the budget status and the active budgets, built again.
void refreshHome(ProviderContainer& container);
// A user without a country or without a money goal completes the profile first.
bool needsProfileCompletion(const User& user);
// The arguments of "/complete-profile" for `user`.
QVariantMap completeProfileExtra(const User& user);
// Home data, then the assistant conversation; failures of either are ignored.
QCoro::Task<void> awaitHomeData(ProviderContainer& container);
// Home data alone (the welcome screen's wait); a failure is ignored.
QCoro::Task<void> awaitHomeInitialization(ProviderContainer& container);
} // namespace SessionStart
