#pragma once
// A repeat rule: once on a day, every n days, every n weeks on chosen weekdays
// or every n months on a day of the month, optionally until an end date. The
// start, time of day and time zone are not part of it: they come from the
// date-time handed to toApiJson and firstOccurrence.
#include <QDate>
#include <QDateTime>
#include <QJsonObject>
#include <QList>
#include <QString>
#include <optional>

enum class RecurrenceFrequency { once, daily, weekly, monthly };

// The wire form: "once", "daily", "weekly", "monthly".
QString recurrenceFrequencyName(RecurrenceFrequency frequency);
std::optional<RecurrenceFrequency> recurrenceFrequencyFromName(const QString& name);

class RecurrenceConfig {
  public:
    RecurrenceFrequency frequency = RecurrenceFrequency::daily;
    int interval = 1;
    QList<int> daysOfWeek; // 1 = Monday … 7 = Sunday, in the order given
    int dayOfMonth = 1;
    std::optional<QDate> endDate;

    // Daily, every day, on the date's weekday and day of month: where the repeat picker starts.
    static RecurrenceConfig initial(const QDate& date);
    // A one-time rule on that date.
    static RecurrenceConfig once(const QDate& date);

    struct Changes {
        std::optional<RecurrenceFrequency> frequency{};
        std::optional<int> interval{};
        std::optional<QList<int>> daysOfWeek{};
        std::optional<int> dayOfMonth{};
        std::optional<QDate> endDate{};
        bool clearEndDate = false; // wins over endDate
    };
    RecurrenceConfig copyWith(const Changes& changes) const;

    // The rule as the server takes it; the time, offset and start date are
    // those of `start` in its own time zone.
    QJsonObject toApiJson(const QDateTime& start, bool includeStartDate = true) const;
    // The rule in words: French for "fr", English otherwise, with " à "/" at "
    // and the time when one is given.
    QString describe(const QString& lang, const std::optional<QString>& time = std::nullopt) const;
    // The first run on or after the calendar day of `from` (in its time zone),
    // at its hour and minute; nothing when the rule never runs within its
    // search window or before its end date.
    std::optional<QDateTime> firstOccurrence(const QDateTime& from) const;
};
