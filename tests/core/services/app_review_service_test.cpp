/*
 * Drives the review service against platform doubles, with a 20 ms prompt delay and a clock the
 * tests move by hand. A start runs the service's check to its end and compares the prompt double's
 * request counter before and after. The start count, request count and last request time live in
 * the preferences double, where tests seed them first and read them back later.
 */
#include "core/services/app_review_service.h"
#include "support/platform_doubles.h"
#include "support/run_task.h"

#include <gtest/gtest.h>

using namespace std::chrono_literals;

namespace {
constexpr qint64 kDayMs = 24LL * 60 * 60 * 1000;

class AppReviewServiceTest : public testing::Test {
  protected:
    void SetUp() override { platform->reviewPrompt->available = true; }

    // One start with a session; answers whether the prompt was requested.
    bool start()
    {
        const int before = platform->reviewPrompt->requests;
        runTask(service.checkAndRequestReview());
        return platform->reviewPrompt->requests > before;
    }
    QVariant pref(const char* key) const
    {
        return platform->preferences->values.value(QString::fromLatin1(key));
    }
    qint64 nowMs() const { return platform->clock->current.toMSecsSinceEpoch(); }

    // Must stay above the service, whose initializer reads platform->reviewPrompt: members are
    // built in declaration order.
    std::shared_ptr<TestPlatform> platform = TestPlatform::install();
    AppReviewService service{platform->reviewPrompt, 20ms};
};
} // namespace

TEST_F(AppReviewServiceTest, TheFifthStartRequestsThePromptAfterTheDelay)
{
    for (int i = 1; i <= 4; ++i)
        EXPECT_FALSE(start()) << i;

    // The fifth start is not run through start(), so the counter can be read before the delay has
    // passed.
    auto task = service.checkAndRequestReview();
    EXPECT_EQ(platform->reviewPrompt->requests, 0); // still waiting
    runTask(std::move(task));
    EXPECT_EQ(platform->reviewPrompt->requests, 1);
    EXPECT_EQ(pref("app_open_count").toLongLong(), 5);
    EXPECT_EQ(pref("review_request_count").toLongLong(), 1);
    EXPECT_EQ(pref("review_last_requested_at").toLongLong(), nowMs());
}

TEST_F(AppReviewServiceTest, RequestsAreNinetyWholeDaysApartAndThreeAtMost)
{
    platform->preferences->values.insert(QStringLiteral("app_open_count"), 10);
    ASSERT_TRUE(start());

    // One hour short of 90 days is refused; the hour added next makes exactly 90 * 24 hours, which
    // is enough.
    platform->clock->advance(89 * kDayMs + 23 * 60 * 60 * 1000);
    EXPECT_FALSE(start());
    platform->clock->advance(60 * 60 * 1000);
    EXPECT_TRUE(start());

    platform->clock->advance(90 * kDayMs);
    EXPECT_TRUE(start());
    // The spacing is long past, so only the limit of three can refuse. Refused starts are counted
    // too: 10 + 5 = 15.
    platform->clock->advance(400 * kDayMs);
    EXPECT_FALSE(start());
    EXPECT_EQ(platform->reviewPrompt->requests, 3);
    EXPECT_EQ(pref("app_open_count").toLongLong(), 15);
}

TEST_F(AppReviewServiceTest, NoRequestAfterTheUserWentToRate)
{
    platform->preferences->values.insert(QStringLiteral("app_open_count"), 10);
    runTask(service.markAsReviewed());
    runTask(service.openStoreListing());
    EXPECT_EQ(platform->reviewPrompt->storeListingsOpened, 1);
    EXPECT_FALSE(start());
}

TEST_F(AppReviewServiceTest, AnUnavailablePromptCountsOnlyTheStart)
{
    platform->reviewPrompt->available = false;
    // This start becomes the fifth, which would prompt if the prompt were available.
    platform->preferences->values.insert(QStringLiteral("app_open_count"), 4);
    EXPECT_FALSE(start());
    EXPECT_EQ(pref("app_open_count").toLongLong(), 5);
    EXPECT_FALSE(pref("review_request_count").isValid());
    EXPECT_FALSE(pref("review_last_requested_at").isValid());
}

TEST_F(AppReviewServiceTest, DamagedCountersCountAsAbsent)
{
    // Text that is no number reads as zero, so this start stores 0 + 1 = 1.
    platform->preferences->values.insert(QStringLiteral("app_open_count"), QStringLiteral("lots"));
    platform->preferences->values.insert(QStringLiteral("review_request_count"), QStringLiteral("x"));
    EXPECT_FALSE(start());
    EXPECT_EQ(pref("app_open_count").toLongLong(), 1);
}
