/*
 * Counts the starts in the preferences and asks for the store's review prompt when the count, the
 * earlier requests and the time since the last one allow it. The cheap checks on stored values
 * come first, then the delay, then the question whether a prompt is available. A request is
 * recorded before it is made. Errors on this path end the attempt silently in
 * checkAndRequestReview.
 */
#include "core/services/app_review_service.h"

#include "core/platform/clock.h"
#include "core/platform/platform_registry.h"
#include "core/platform/preferences_store.h"
#include "core/platform/review_prompt.h"

#include <QCoro/QCoroTimer>
#include <stdexcept>

namespace {
const QString kOpenCount = QStringLiteral("app_open_count");
const QString kLastRequestedAt = QStringLiteral("review_last_requested_at");
const QString kHasReviewed = QStringLiteral("has_reviewed_app");
const QString kRequestCount = QStringLiteral("review_request_count");
constexpr qint64 kDayMs = 24LL * 60 * 60 * 1000;

PreferencesStore& preferences()
{
    PreferencesStore* prefs = Platform::current().preferences.get();
    if (!prefs)
        throw std::runtime_error("no preferences store");
    return *prefs;
}

void store(const QString& key, const QVariant& value)
{
    // Written through at once; a failed sync throws, so no prompt is requested that could not be
    // recorded.
    preferences().setValue(key, value);
    if (!preferences().sync())
        throw std::runtime_error("the preferences could not be written");
}

qint64 nowMs()
{
    const Clock* clock = Platform::current().clock.get();
    if (!clock)
        throw std::runtime_error("no clock");
    return clock->now().toMSecsSinceEpoch();
}
} // namespace

AppReviewService::AppReviewService() : AppReviewService(Platform::current().reviewPrompt) {}

AppReviewService::AppReviewService(std::shared_ptr<ReviewPrompt> prompt,
                                   std::chrono::milliseconds promptDelay)
    : m_prompt(std::move(prompt)), m_promptDelay(promptDelay)
{
}

QCoro::Task<void> AppReviewService::checkAndRequestReview()
{
    try {
        co_await countStartAndRequest();
    } catch (...) {
        // The prompt is a courtesy: nothing the user does depends on it.
    }
}

QCoro::Task<void> AppReviewService::countStartAndRequest()
{
    // The start is stored before any check, so it counts even when no request follows. The fifth
    // start is the first that can lead to one.
    const qint64 starts = preferences().getInt(kOpenCount).value_or(0) + 1;
    store(kOpenCount, starts);

    const std::optional<qint64> lastRequestedAt = preferences().getInt(kLastRequestedAt);
    const bool hasReviewed = preferences().getBool(kHasReviewed).value_or(false);
    const qint64 requests = preferences().getInt(kRequestCount).value_or(0);
    if (hasReviewed || requests >= kMaximumRequests || starts < kMinimumStarts)
        co_return;
    // Whole days, rounded down: 89 days and 23 hours are still 89.
    if (lastRequestedAt && (nowMs() - *lastRequestedAt) / kDayMs < kDaysBetweenRequests)
        co_return;

    // The wait comes only after the limits have passed, so most starts that cannot prompt end
    // without it.
    co_await QCoro::sleepFor(m_promptDelay);
    if (!m_prompt)
        co_return;
    const bool promptAvailable = co_await m_prompt->isAvailable();
    if (!promptAvailable)
        co_return;
    // Both values are written before the request, so one that then fails still uses up one of the
    // three and starts the 90 days.
    store(kLastRequestedAt, nowMs());
    // Read again rather than reusing the earlier number, because the count may have changed during
    // the awaits.
    store(kRequestCount, preferences().getInt(kRequestCount).value_or(0) + 1);
    co_await m_prompt->requestReview();
}

QCoro::Task<void> AppReviewService::openStoreListing()
{
    try {
        if (m_prompt)
            co_await m_prompt->openStoreListing();
    } catch (...) {
    }
}

QCoro::Task<void> AppReviewService::markAsReviewed()
{
    preferences().setValue(kHasReviewed, true);
    preferences().sync();
    co_return;
}
