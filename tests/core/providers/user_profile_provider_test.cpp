/*
 * Follows one user profile notifier through cached data, a load, ageing and an error, using a
 * clock moved by hand. The steps build on each other: hydrate fills an empty state without
 * counting as a load, setUser stamps the load time, and setError adds a message beside the data
 * already there.
 */
#include "core/providers/user_profile_provider.h"
#include "support/platform_doubles.h"

#include <gtest/gtest.h>

namespace {
User user(qint64 id, const QString& firstName)
{
    User u;
    u.id = id;
    u.mail = QStringLiteral("u%1@zelk.test").arg(id);
    u.firstName = firstName;
    return u;
}
} // namespace

TEST(UserProfile, TheCacheFillsOnlyAnEmptyStateAndALoadIsFreshForThirtyWholeMinutes)
{
    const auto platform = TestPlatform::install();
    UserProfileNotifier profile;
    EXPECT_TRUE(profile.needsRefresh());

    profile.hydrate(user(1, QStringLiteral("Cached")));
    profile.hydrate(user(1, QStringLiteral("Second")));
    EXPECT_EQ(profile.state().user->firstName, QStringLiteral("Cached"));
    EXPECT_TRUE(profile.hasData());
    EXPECT_TRUE(profile.needsRefresh()); // the cache alone is no load

    profile.setUser(user(1, QStringLiteral("Loaded")));
    EXPECT_FALSE(profile.needsRefresh());
    // Age is counted in whole minutes: 30 min 59 s still counts as 30 and is fresh, and one more
    // second makes 31, which is stale.
    platform->clock->advance((30 * 60 + 59) * 1000);
    EXPECT_FALSE(profile.needsRefresh());
    platform->clock->advance(1000);
    EXPECT_TRUE(profile.needsRefresh());

    const QDateTime loaded = *profile.state().lastUpdated;
    // A failed refresh must not cost the reader the loaded user, nor change the load time that
    // freshness is measured from.
    profile.setError(QStringLiteral("Network error"));
    EXPECT_EQ(profile.state().user->firstName, QStringLiteral("Loaded"));
    EXPECT_EQ(profile.state().lastUpdated, loaded);
    EXPECT_EQ(profile.state().error, QStringLiteral("Network error"));
    profile.hydrate(user(1, QStringLiteral("Late cache")));
    EXPECT_EQ(profile.state().user->firstName, QStringLiteral("Loaded"));
    profile.setUser(user(1, QStringLiteral("Again")));
    // A successful load clears the error left by the failure before it.
    EXPECT_FALSE(profile.state().error);
}
