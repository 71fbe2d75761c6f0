#pragma once
// The signed-in user's profile: no user until the profile is loaded (or put
// in from the cache), and none again after the session ends. Reading it never
// calls the server; the home screen and the profile screen load it and report
// here.
#include "core/models/user.h"
#include "core/providers/provider_container.h"

#include <QDateTime>
#include <optional>

struct UserProfileState {
    std::optional<User> user;
    bool isLoading = false; // every change sets it false
    // The text of the last failed profile load; any other change clears it.
    std::optional<QString> error;
    // Of the last profile load; none while the user came only from the cache.
    std::optional<QDateTime> lastUpdated;
    bool operator==(const UserProfileState&) const = default;
};

class UserProfileNotifier : public StateNotifier<UserProfileState> {
  public:
    // A profile older than this (in whole minutes) needs a new load.
    static constexpr int kFreshMinutes = 30;

    UserProfileNotifier() : StateNotifier(UserProfileState{}) {}

    // A freshly loaded profile.
    void setUser(User user);
    // Keeps the user held and the time of its load.
    void setError(QString error);
    // The cached profile, taken only while no user is held.
    void hydrate(User user);

    bool hasData() const { return state().user.has_value(); }
    // True without a load, or when the last one is more than 30 whole minutes old.
    bool needsRefresh() const;
};

extern const NotifierProvider<UserProfileNotifier> userProfileProvider;
