/*
 * Builds each new profile state as a complete value and hands it to setState in one go. A fresh
 * load stamps the time, while a cached profile or an error leaves it as it was, so needsRefresh
 * still asks for a load when only the cache has filled the state. A session reset invalidates the
 * provider.
 */
#include "core/providers/user_profile_provider.h"

#include "core/platform/clock.h"
#include "core/platform/platform_registry.h"
#include "core/services/session_resets.h"

const NotifierProvider<UserProfileNotifier> userProfileProvider;

namespace {
// The next user never sees the previous one's profile.
[[maybe_unused]] const bool kRegistered = [] {
    SessionResets::add(QStringLiteral("user profile"),
                       [] { ProviderContainer::current().invalidate(userProfileProvider); });
    return true;
}();

QDateTime now()
{
    const auto& clock = Platform::current().clock;
    return clock ? clock->now() : QDateTime::currentDateTime();
}
} // namespace

void UserProfileNotifier::setUser(User user)
{
    setState({std::move(user), false, std::nullopt, now()});
}

void UserProfileNotifier::setError(QString error)
{
    UserProfileState copy = state();
    copy.error = std::move(error);
    copy.isLoading = false;
    setState(std::move(copy));
}

void UserProfileNotifier::hydrate(User user)
{
    if (state().user)
        return;
    UserProfileState copy = state();
    copy.user = std::move(user);
    copy.error.reset();
    copy.isLoading = false;
    setState(std::move(copy));
}

bool UserProfileNotifier::needsRefresh() const
{
    const std::optional<QDateTime>& last = state().lastUpdated;
    if (!last)
        return true;
    // Whole minutes, rounded down: 30 min 59 s gives 30 and still counts as fresh, 31 min does
    // not.
    const qint64 minutes = last->secsTo(now()) / 60;
    return minutes > kFreshMinutes;
}
