// The reminder scheduler once push delivery proves available (the verdict is
// one per process, so it has this program to itself): the server's pushes
// carry the daily reminders, so none is kept on this computer any longer,
// while the subscription reminders stay local.
#include "core/services/firebase_messaging_service.h"
#include "core/services/local_notification_service.h"
#include "support/http_peer.h"
#include "support/platform_doubles.h"
#include "support/qt_printers.h"
#include "support/run_task.h"
#include "support/signed_in.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTest>
#include <gtest/gtest.h>

namespace {
QJsonObject kept(const char* kind, qint64 id, const char* due, const char* time)
{
    return {{"kind", kind},
            {"id", id},
            {"due", due},
            {"time", time},
            {"zone", "Indian/Antananarivo"},
            {"title", "Rappel"},
            {"body", "Texte"},
            {"channel", "c"},
            {"payload", QString::fromLatin1(kind) == u"reminder" ? "transaction_reminder" : ""}};
}

QList<LocalNotificationService::Kind> kinds(const LocalNotificationService& scheduler)
{
    QList<LocalNotificationService::Kind> list;
    for (const LocalNotificationService::Request& r : scheduler.pending())
        list.append(r.kind);
    return list;
}
} // namespace

TEST(RemindersWithPush, DailyRemindersAreLeftToPushAndSubscriptionRemindersStay)
{
    using Kind = LocalNotificationService::Kind;
    const std::shared_ptr<TestPlatform> platform = TestPlatform::install();
    HttpPeer peer;
    peer.on("POST", QStringLiteral("/push-notifications/register-token"), HttpPeer::json(200, "{}"));
    signInAt(peer.baseUrl(), QStringLiteral("tok"), QStringLiteral("7"));
    // A schedule kept by an earlier run, when push was not available.
    const QJsonArray schedule{kept("reminder", 3, "2026-03-14T17:00:00.000Z", "20:00"),
                              kept("subscription", 200001, "2026-03-20T06:00:00.000Z", "")};
    platform->preferences->values.insert(LocalNotificationService::kStoreKeyPrefix + QStringLiteral("7"),
                                         QString::fromUtf8(QJsonDocument(schedule).toJson()));
    const std::shared_ptr<LocalNotificationService> scheduler = LocalNotificationService::instance();
    runTask(scheduler->initialize());
    ASSERT_EQ(kinds(*scheduler), (QList<Kind>{Kind::DailyReminder, Kind::SubscriptionReminder}));

    platform->pushMessaging->available = true;
    platform->pushMessaging->status = PushPermission::authorized;
    platform->pushMessaging->pushToken = QStringLiteral("device-token");
    runTask(FirebaseMessagingService::instance().initialize());
    ASSERT_TRUE(runTask(FirebaseMessagingService::isPushAvailable()));

    // Start-up's sweep drops the daily reminder, and the kept schedule with it.
    runTask(scheduler->dropLocalRemindersIfPushAvailable());
    EXPECT_EQ(kinds(*scheduler), QList<Kind>{Kind::SubscriptionReminder});
    const QJsonArray stored =
        QJsonDocument::fromJson(platform->preferences->values
                                    .value(LocalNotificationService::kStoreKeyPrefix + QStringLiteral("7"))
                                    .toString()
                                    .toUtf8())
            .array();
    ASSERT_EQ(stored.size(), 1);
    EXPECT_EQ(stored.first()[QStringLiteral("kind")].toString(), QStringLiteral("subscription"));

    // Scheduling and re-aligning daily reminders leave them to push.
    Reminder daily;
    daily.id = 4;
    daily.userId = 7;
    daily.time = QStringLiteral("07:30");
    daily.timezone = QStringLiteral("Indian/Antananarivo");
    daily.isActive = true;
    runTask(scheduler->scheduleReminderNotification(daily));
    runTask(scheduler->syncReminders({daily}));
    EXPECT_EQ(kinds(*scheduler), QList<Kind>{Kind::SubscriptionReminder});
}
