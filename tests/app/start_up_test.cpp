// The start-up sequence's notification steps, in their order: push messaging
// starts and gives its verdict before the local notices read the kept
// schedule; the sweep of local daily reminders runs after that schedule was
// armed (push is available here, so it leaves only the subscription reminder).
#include "app/start_up.h"
#include "core/providers/provider_container.h"
#include "core/services/local_notification_service.h"
#include "core/services/secure_storage_keys.h"
#include "support/platform_doubles.h"
#include "support/qt_printers.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTest>
#include <gtest/gtest.h>

namespace {
using Log = std::shared_ptr<QStringList>;

// Notes each permission read in the shared log, then answers with whatever status the test has
// set.
class LoggingPush : public FakePushMessaging {
  public:
    explicit LoggingPush(Log log) : m_log(std::move(log)) {}
    QCoro::Task<PushPermission> permissionStatus() override
    {
        m_log->append(QStringLiteral("push permission read"));
        co_return status;
    }

  private:
    Log m_log;
};

// Notes reads of the user id key and lets reads of other keys pass unlogged, so unrelated storage
// traffic cannot shift the first two entries.
class LoggingSecureStorage : public MemorySecureStorage {
  public:
    explicit LoggingSecureStorage(Log log) : m_log(std::move(log)) {}
    QCoro::Task<std::optional<QString>> read(const QString& key) override
    {
        if (key == SecureStorageKeys::kUserId)
            m_log->append(QStringLiteral("user id read"));
        // This override is no coroutine: it hands on the base class's task, so the entry is in the
        // log as soon as read is called.
        return MemorySecureStorage::read(key);
    }

  private:
    Log m_log;
};

QJsonObject kept(const char* kind, qint64 id, const char* due, const char* time)
{
    return {{"kind", kind}, {"id", id},    {"due", due},     {"time", time}, {"zone", "Indian/Antananarivo"},
            {"title", "R"}, {"body", "B"}, {"channel", "c"}, {"payload", ""}};
}
} // namespace

TEST(StartUpOrder, PushStartsInTheContainerThenLocalNoticesArmThenTheirSweepRuns)
{
    const TestPlatform doubles;
    // Both doubles append to this one list, which is what makes an order between push and storage
    // visible.
    const Log log = std::make_shared<QStringList>();
    auto push = std::make_shared<LoggingPush>(log);
    push->available = true;
    push->status = PushPermission::authorized;
    push->pushToken = QStringLiteral("device-token");
    auto storage = std::make_shared<LoggingSecureStorage>(log);
    storage->values.insert(SecureStorageKeys::kUserId, QStringLiteral("7"));
    // 17:00 UTC is 20:00 in Antananarivo (UTC+3), so the first record's instant and clock time
    // agree. The second has an empty time and is the one that must survive.
    const QJsonArray schedule{kept("reminder", 3, "2026-03-14T17:00:00.000Z", "20:00"),
                              kept("subscription", 200001, "2026-03-20T06:00:00.000Z", "")};
    // The suffix has to be the user id put into storage above, as the schedule is kept per user.
    doubles.preferences->values.insert(LocalNotificationService::kStoreKeyPrefix + QStringLiteral("7"),
                                       QString::fromUtf8(QJsonDocument(schedule).toJson()));

    ZelkHost host;
    host.platform = doubles.registry();
    // Set after the whole registry is assigned, since that assignment would overwrite both logging
    // doubles.
    host.platform.pushMessaging = push;
    host.platform.secureStorage = storage;
    ASSERT_EQ(StartUp::run(&host), 0);

    const std::shared_ptr<LocalNotificationService> scheduler = LocalNotificationService::instance();
    const auto onlySubscription = [&] {
        const QList<LocalNotificationService::Request> pending = scheduler->pending();
        return pending.size() == 1 &&
               pending.first().kind == LocalNotificationService::Kind::SubscriptionReminder;
    };
    // Polled because the steps may still be running when run returns. A sweep that came before the
    // arming would leave two requests pending, and the wait would run out.
    ASSERT_TRUE(QTest::qWaitFor(onlySubscription, 10000))
        << "the kept daily reminder was armed after the sweep";
    ASSERT_GE(log->size(), 2);
    // Later entries are left unchecked, so further reads of either kind do no harm.
    EXPECT_EQ(log->mid(0, 2),
              (QStringList{QStringLiteral("push permission read"), QStringLiteral("user id read")}));
    ProviderContainer::setCurrent(nullptr);
}
