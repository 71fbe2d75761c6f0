#pragma once
// The process-wide scheduler of the notices that this computer raises by
// itself: the daily transaction reminders (when push delivery is not
// available) and the subscription reminders. Requests are keyed by kind and
// identifier, kept per user in the preferences store so that a restart arms
// them again, and fired by a timer while the application runs. The timer
// wakes at least once a minute and compares with the clock, so a suspend, a
// resume or a change of the clock delays a notice by a minute at most.
//
// A notice whose time passed while the application was closed is not shown
// late: a daily reminder waits for its next time, a one-off reminder is dropped.
#include "core/platform/desktop_notifications.h"
#include "core/services/reminder_notifications.h"
#include "core/services/subscription_reminder_notifications.h"

#include <QDateTime>
#include <QMap>
#include <QTimer>
#include <chrono>
#include <optional>

class LocalNotificationService : public ReminderNotifications, public SubscriptionReminderNotifications {
  public:
    enum class Kind { DailyReminder, SubscriptionReminder };

    struct Request {
        Kind kind = Kind::DailyReminder;
        qint64 id = 0;
        // The next time it fires.
        QDateTime due;
        // Daily requests: the time of day and the IANA zone in which they repeat.
        QTime timeOfDay;
        QString zone;
        QString title;
        QString body;
        QString channel;
        QString payload;

        bool operator==(const Request&) const = default;
    };

    static constexpr qint64 kReminderBaseId = 100000;
    static inline const QString kReminderPayload = QStringLiteral("transaction_reminder");
    static inline const QString kReminderChannel = QStringLiteral("transaction_reminders");
    static inline const QString kSubscriptionChannel = QStringLiteral("subscription_reminders");
    static inline const QString kStoreKeyPrefix = QStringLiteral("local_notifications_");
    static constexpr std::chrono::milliseconds kLongestWait{60000};

    static std::shared_ptr<LocalNotificationService> instance();
    // The facility of the whole process, its tap callback set once; null when the platform has none.
    static DesktopNotifications* facility();
    // Asks the system for leave to show notices; the answer is not used.
    static QCoro::Task<void> requestPermissions();

    LocalNotificationService();

    // Arms the requests kept for the signed-in user. Repeated calls do nothing.
    QCoro::Task<void> initialize();
    // Cancels the daily reminders once push delivery proves available.
    QCoro::Task<void> dropLocalRemindersIfPushAvailable();

    QCoro::Task<void> scheduleReminderNotification(Reminder reminder) override;
    QCoro::Task<void> cancelReminderNotification(qint64 reminderId) override;
    QCoro::Task<void> cancelAllReminderNotifications() override;
    QCoro::Task<void> syncReminders(QList<Reminder> reminders) override;

    // Pending requests, by kind then identifier.
    QList<Request> pending() const;
    // Shows every request whose time has come and moves the daily ones on; the timer calls it.
    void fireDue();
    // When the timer wakes next; none while nothing is pending.
    std::optional<std::chrono::milliseconds> nextWake() const;
    // Forgets every request, in memory and in the store of the user it was kept for.
    void clear();

  protected:
    QCoro::Task<void> schedule(SubscriptionReminderRequest request) override;
    QCoro::Task<void> cancelAll() override;

  private:
    using Key = std::pair<int, qint64>;
    static Key keyOf(Kind kind, qint64 id) { return {static_cast<int>(kind), id}; }

    // Dropped when the session changed since `session` was read.
    QCoro::Task<void> put(Request request, quint64 session);
    QCoro::Task<void> persist();
    void remove(Kind kind, qint64 id);
    void load(qint64 userId);
    void arm();

    QMap<Key, Request> m_requests;
    // The user whose requests these are; none until the session store was read.
    std::optional<qint64> m_userId;
    bool m_initialized = false;
    QTimer m_timer;
};
