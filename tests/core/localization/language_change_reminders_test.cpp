/*
 * Follows a language change from the notifier through the reminders request to the notification
 * scheduler. A local HTTP peer plays the server, and a recording scheduler shows which reminders
 * arrive. The same notifier is switched three times: signed out, signed in with a good answer, and
 * signed in with a server error.
 */
#include "core/localization/localization_notifier.h"
#include "core/services/reminder_notifications.h"
#include "support/http_peer.h"
#include "support/platform_doubles.h"
#include "support/qt_printers.h"
#include "support/run_task.h"
#include "support/signed_in.h"

#include <gtest/gtest.h>

namespace {
// Records syncReminders and turns the other operations into no-ops.
class RecordingSync : public ReminderNotifications {
  public:
    QCoro::Task<void> scheduleReminderNotification(Reminder) override { co_return; }
    QCoro::Task<void> cancelReminderNotification(qint64) override { co_return; }
    QCoro::Task<void> cancelAllReminderNotifications() override { co_return; }
    QCoro::Task<void> syncReminders(QList<Reminder> reminders) override
    {
        QStringList times;
        for (const Reminder& r : reminders)
            times.append(r.time);
        // One entry per call, with its times joined by commas, so the list's length counts the
        // syncs. A call without reminders would still add an empty string.
        synced.append(times.join(u','));
        co_return;
    }
    QStringList synced;
};
} // namespace

TEST(LanguageChangeReminders, SignedInTheServersRemindersAreScheduledAgain)
{
    const auto platform = TestPlatform::install();
    HttpPeer peer;
    pointAt(peer.baseUrl());
    ProviderContainer::setCurrent(std::make_shared<ProviderContainer>());
    const auto scheduler = std::make_shared<RecordingSync>();
    ReminderNotifications::install(scheduler);
    // The two answers are served in turn: the first request gets the reminder, the second gets the
    // 500.
    peer.on(
        "GET", "/reminders",
        {HttpPeer::json(200, R"([{"id": 1, "userId": 5, "time": "07:30", "timezone": "UTC", "isActive": true,
                                      "createdAt": "2026-03-14T05:00:00Z"}])"),
         HttpPeer::json(500, "{}")});

    const auto language = ProviderContainer::current().notifier(localizationProvider);
    runTask(language->setLanguage(AppLanguage::english)); // signed out: nothing asked
    EXPECT_TRUE(peer.requests().isEmpty());

    // A stored access token is what makes the notifier treat the user as signed in.
    platform->secureStorage->values.insert(QStringLiteral("access_token"), QStringLiteral("tok"));
    runTask(language->setLanguage(AppLanguage::french));
    EXPECT_EQ(scheduler->synced, QStringList{"07:30"});
    // A failed read changes nothing on the device, and the language is set all the same.
    runTask(language->setLanguage(AppLanguage::english));
    // Still one entry: the 500 led to no sync at all, not to a sync with an empty list.
    EXPECT_EQ(scheduler->synced, QStringList{"07:30"});
    EXPECT_EQ(language->state(), AppLanguage::english);

    // The installed scheduler is shared by the whole process, so it is taken out before other
    // tests run.
    ReminderNotifications::install(nullptr);
    ProviderContainer::setCurrent(std::make_shared<ProviderContainer>());
}
