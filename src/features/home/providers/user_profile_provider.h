#pragma once
// The signed-in user's profile: no user until the profile is loaded (or put
// in from the cache), and none again after sign-out. Reading it never calls
// the server.
#include "core/models/user.h"
#include "core/providers/provider_container.h"

#include <optional>

struct UserProfileState {
    std::optional<User> user;
    bool isLoading = false;
    bool operator==(const UserProfileState&) const = default;
};

class UserProfileNotifier : public StateNotifier<UserProfileState> {
  public:
    UserProfileNotifier() : StateNotifier(UserProfileState{}) {}
    void setUser(std::optional<User> user) { setState({std::move(user), false}); }
};

extern const NotifierProvider<UserProfileNotifier> userProfileProvider;
