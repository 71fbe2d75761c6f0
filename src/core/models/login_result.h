#pragma once
// Result of the first sign-in step: the signed-in user, or the challenge token
// of a pending sign-in that needs a second factor. Exactly one is set.
#include "core/models/user.h"

#include <optional>

class LoginResult {
  public:
    static LoginResult signedIn(User user) { return LoginResult(std::move(user), std::nullopt); }
    static LoginResult challenge(QString challengeToken)
    {
        return LoginResult(std::nullopt, std::move(challengeToken));
    }

    const std::optional<User>& user() const { return m_user; }
    const std::optional<QString>& challengeToken() const { return m_challengeToken; }

  private:
    LoginResult(std::optional<User> user, std::optional<QString> challengeToken)
        : m_user(std::move(user)), m_challengeToken(std::move(challengeToken))
    {
    }
    std::optional<User> m_user;
    std::optional<QString> m_challengeToken;
};
