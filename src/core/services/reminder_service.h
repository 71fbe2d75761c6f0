#pragma once
// The REST client of the user's daily reminders (/reminders), through the
// plain authenticated request functions (bearer token, session expiry, 30 s
// for each request). The server knows the user from the token. Refusals throw
// AppException with the server's message or a fixed English text; transport
// failures and bodies of the wrong shape fail as they come.
#include "core/models/reminder.h"

#include <QCoro/QCoroTask>
#include <QList>

class ReminderService {
  public:
    // The user's reminders in the server's order; any status but 200 fails
    // with "Failed to load reminders: " and the status.
    QCoro::Task<QList<Reminder>> getReminders() const;
    // A new active reminder at `time` ("HH:mm") in the IANA zone `timezone`.
    QCoro::Task<Reminder> createReminder(QString time, QString timezone) const;
    QCoro::Task<Reminder> updateReminder(qint64 id, bool isActive) const;
    QCoro::Task<void> deleteReminder(qint64 id) const;

    // API_URL followed by `path`.
    static QUrl url(const QString& path);
};
