#pragma once
// Keeps the scheduled subscription reminders equal to the current
// subscriptions: one reminder at 09:00 local time on the next payment day of
// each subscription that is not late or inactive, while reminders are on.
// Runs never overlap: a request that arrives while one is scheduling waits,
// and a newer request replaces a waiting one, so the pending reminders always
// end as the list of the latest request.
#include "features/subscriptions/models/detected_subscription.h"

#include <QCoro/QCoroTask>
#include <QDateTime>
#include <QList>
#include <QString>
#include <optional>

struct SubscriptionReminder {
    int id = 0;
    QString title;
    QString body;
    QDateTime at;
};

class SubscriptionReminderService {
  public:
    // Brings the scheduled reminders in line; completes once its run is over
    // (or was replaced by a newer one). Never fails.
    static QCoro::Task<void> sync(QList<DetectedSubscription> subscriptions, bool remindersEnabled,
                                  QString language);
    // Forgets the signature and cancels every pending subscription reminder.
    static QCoro::Task<void> cancelAll();

    // The reminders a sync would schedule at `now`, in list order, with their
    // identifiers; and the signature of that request.
    static QList<SubscriptionReminder> remindersDue(const QList<DetectedSubscription>& subscriptions,
                                                    bool remindersEnabled, const QString& language,
                                                    const QDateTime& now);
    static QString signature(const QList<DetectedSubscription>& subscriptions, bool remindersEnabled,
                             const QString& language, const QDateTime& now);

    // The signature of the reminders last requested, if any.
    static std::optional<QString> currentSignature();
};
