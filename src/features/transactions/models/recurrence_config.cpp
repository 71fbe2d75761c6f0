/*
 * Turns a repeat rule into the JSON sent to the server, a sentence in French or English, and the
 * date-time of its first run. The rule is a plain value that checks nothing itself, so the helpers
 * skip weekdays outside 1-7 and the day reckoning counts an interval below 1 as 1. firstOccurrence
 * takes the day from firstRunDay, holds it against the end date, then lets atTimeOf put the hour
 * and minute on it. describe takes its sentence from baseDescription and adds the time. No
 * function changes a rule in place; copyWith and the factories return new values.
 */
#include "features/transactions/models/recurrence_config.h"

#include "features/transactions/utils/recurrence_helpers.h"

#include <QJsonArray>
#include <QStringList>
#include <QTimeZone>
#include <algorithm>
#include <array>
#include <cstdlib>
#include <limits>

namespace {
// Must stay in the order of RecurrenceFrequency: the enum value is the index here, and both name
// functions cast between the two.
constexpr std::array<const char*, 4> kFrequencyNames = {"once", "daily", "weekly", "monthly"};

// Index 0 is Monday, so weekday n is found at n - 1. The lists are built on first use and then
// shared, which is why a reference can be returned.
const QStringList& weekdayNames(bool french)
{
    static const QStringList fr = {QStringLiteral("lundi"),    QStringLiteral("mardi"),
                                   QStringLiteral("mercredi"), QStringLiteral("jeudi"),
                                   QStringLiteral("vendredi"), QStringLiteral("samedi"),
                                   QStringLiteral("dimanche")};
    static const QStringList en = {QStringLiteral("Monday"),    QStringLiteral("Tuesday"),
                                   QStringLiteral("Wednesday"), QStringLiteral("Thursday"),
                                   QStringLiteral("Friday"),    QStringLiteral("Saturday"),
                                   QStringLiteral("Sunday")};
    return french ? fr : en;
}

// Works on its own copy, so the rule keeps its weekdays in the order given.
QList<int> sorted(QList<int> days)
{
    std::sort(days.begin(), days.end());
    return days;
}

// "lundi, mercredi et vendredi" / "Monday, Wednesday and Friday"; values
// outside 1-7 have no name and are left out.
QString joinDays(const QList<int>& days, bool french)
{
    QStringList names;
    for (const int day : days) {
        if (day >= 1 && day <= 7)
            names.append(weekdayNames(french).at(day - 1));
    }
    // With no names left, value(0) gives an empty string where at(0) would be out of range; a
    // single name needs no joining word.
    if (names.size() < 2)
        return names.value(0);
    const QString last = names.takeLast();
    return names.join(QStringLiteral(", ")) + (french ? QStringLiteral(" et ") : QStringLiteral(" and ")) +
           last;
}

QString dayOfMonthText(int day, bool french)
{
    if (french)
        return day == 1 ? QStringLiteral("1er") : QString::number(day);
    // English endings follow the last digit, except that 11, 12 and 13 take "th": 21 gives "21st",
    // 12 gives "12th", 23 gives "23rd".
    const int lastTwo = std::abs(day) % 100;
    const char* suffix = "th";
    if (lastTwo < 11 || lastTwo > 13) {
        switch (std::abs(day) % 10) {
        case 1:
            suffix = "st";
            break;
        case 2:
            suffix = "nd";
            break;
        case 3:
            suffix = "rd";
            break;
        default:
            break;
        }
    }
    return QString::number(day) + QLatin1String(suffix);
}

QString baseDescription(const RecurrenceConfig& rule, bool french)
{
    const int n = rule.interval;
    switch (rule.frequency) {
    case RecurrenceFrequency::once:
        return french ? QStringLiteral("Une seule fois") : QStringLiteral("Once");
    case RecurrenceFrequency::daily:
        if (n == 1)
            return french ? QStringLiteral("Tous les jours") : QStringLiteral("Every day");
        return french ? QStringLiteral("Tous les %1 jours").arg(n) : QStringLiteral("Every %1 days").arg(n);
    case RecurrenceFrequency::weekly: {
        // Sorted first because the shortcuts below compare whole lists: {7, 6} must equal {6, 7}
        // to read as the weekend.
        const QList<int> days = sorted(rule.daysOfWeek);
        const QString names = joinDays(days, french);
        // Tested before the shortcuts, since "Every weekend" would hide the interval. Every second
        // week on 6 and 7 reads "Every 2 weeks on Saturday and Sunday".
        if (n > 1) {
            return french ? QStringLiteral("Toutes les %1 semaines : ").arg(n) + names
                          : QStringLiteral("Every %1 weeks on ").arg(n) + names;
        }
        if (days == QList<int>{1, 2, 3, 4, 5, 6, 7})
            return french ? QStringLiteral("Tous les jours") : QStringLiteral("Every day");
        if (days == QList<int>{1, 2, 3, 4, 5})
            return french ? QStringLiteral("Du lundi au vendredi") : QStringLiteral("Monday to Friday");
        if (days == QList<int>{6, 7})
            return french ? QStringLiteral("Le week-end") : QStringLiteral("Every weekend");
        return (french ? QStringLiteral("Chaque ") : QStringLiteral("Every ")) + names;
    }
    case RecurrenceFrequency::monthly: {
        const QString day = dayOfMonthText(rule.dayOfMonth, french);
        if (n == 1) {
            return french ? QStringLiteral("Le %1 de chaque mois").arg(day)
                          : QStringLiteral("On the %1 of every month").arg(day);
        }
        return french ? QStringLiteral("Le %1, tous les %2 mois").arg(day).arg(n)
                      : QStringLiteral("On the %1, every %2 months").arg(day).arg(n);
    }
    }
    return {};
}

// dayOfWeek counts Monday as 1, so a Thursday (4) moves back 3 days and a Monday stays where it
// is.
QDate mondayOf(const QDate& day)
{
    return day.addDays(1 - day.dayOfWeek());
}

// The first day from `anchor` on that the rule runs (an interval below 1
// counts as 1). Reckoned, not searched day by day: a rule with a huge
// interval must not hold the caller, and no answer lies further than the
// longest period the rule spans.
std::optional<QDate> firstRunDay(const RecurrenceConfig& rule, const QDate& anchor)
{
    const int interval = std::max(rule.interval, 1);
    switch (rule.frequency) {
    // Both run on the start day itself; the interval only spaces the runs after it.
    case RecurrenceFrequency::once:
    case RecurrenceFrequency::daily:
        return anchor;
    case RecurrenceFrequency::weekly: {
        // A day left in the start's week, else the first day of the week `interval` weeks on.
        std::optional<int> first;
        std::optional<int> thisWeek;
        // One pass in whatever order the days come: `first` ends as the smallest valid weekday,
        // `thisWeek` as the smallest one not before the anchor's. From a Wednesday (3) with {5,
        // 1}, they end as 1 and 5, so the run is that Friday, two days on.
        for (const int day : rule.daysOfWeek) {
            if (day < 1 || day > 7)
                continue;
            first = std::min(first.value_or(day), day);
            if (day >= anchor.dayOfWeek())
                thisWeek = std::min(thisWeek.value_or(day), day);
        }
        if (thisWeek)
            return anchor.addDays(*thisWeek - anchor.dayOfWeek());
        // Without a single valid weekday the rule can never run.
        if (!first)
            return std::nullopt;
        // From a Wednesday with only Monday chosen and an interval of 2, this is the Monday 14
        // days after the Monday of the start's week. The product is taken in 64 bits because 7
        // times the interval no longer fits an int from 306783379 on.
        return mondayOf(anchor).addDays(7 * qint64(interval) + *first - 1);
    }
    case RecurrenceFrequency::monthly: {
        // The rule's day in the start's month when not passed, else `interval` months on;
        // a short month runs on its last day.
        if (rule.dayOfMonth < 1)
            return std::nullopt;
        // Day 31 gives 30 April in April and the 28th or 29th in February; the rule's own day is
        // left as it is, so a longer month gets the 31st again.
        const auto dayIn = [&](const QDate& month) {
            return QDate(month.year(), month.month(), std::min(rule.dayOfMonth, month.daysInMonth()));
        };
        if (const QDate day = dayIn(QDate(anchor.year(), anchor.month(), 1)); day >= anchor)
            return day;
        // Counted in 64 bits: QDate::addMonths overflows on a huge interval.
        const qint64 months = qint64(anchor.year()) * 12 + (anchor.month() - 1) + interval;
        if (months / 12 > std::numeric_limits<int>::max())
            return std::nullopt;
        // The month count is zero-based, hence the + 1. From 10 December 2025 with day 5 and
        // interval 1 it is 2025 * 12 + 11 + 1 = 24312, which splits into year 2026 and month 1,
        // giving 5 January 2026.
        const QDate later(int(months / 12), int(months % 12) + 1, 1);
        if (!later.isValid())
            return std::nullopt;
        return dayIn(later);
    }
    }
    return std::nullopt;
}

// The day at the hour and minute of `from`, in its time zone. A wall time
// that a daylight-saving gap skips is moved forward by the gap (02:30 becomes
// 03:30), instead of giving an invalid date-time.
QDateTime atTimeOf(const QDate& day, const QDateTime& from)
{
    // Seconds and milliseconds are dropped, as they are in the "HH:mm" that toApiJson writes.
    const QTime time(from.time().hour(), from.time().minute());
    QDateTime result = from;
    result.setDate(day);
    result.setTime(time);
    if (result.isValid())
        return result;
    // The wall time is read as if it were UTC, then shifted by the offset in force a day earlier,
    // before the gap. Going from +01:00 to +02:00, 02:30 becomes 01:30 UTC, which the zone shows
    // as 03:30.
    const QDateTime asUtc(day, time, QTimeZone::utc());
    const QTimeZone zone = from.timeZone();
    const QDateTime instant = asUtc.addSecs(-zone.offsetFromUtc(asUtc.addDays(-1)));
    // Keeps a local date-time local, so the result has the same time spec as `from` in that case.
    return from.timeSpec() == Qt::LocalTime ? instant.toLocalTime() : instant.toTimeZone(zone);
}
} // namespace

QString recurrenceFrequencyName(RecurrenceFrequency frequency)
{
    return QString::fromLatin1(kFrequencyNames.at(static_cast<size_t>(frequency)));
}

// The match is exact and case-sensitive; any other text gives nothing, which
// RecurringTransaction::recurrence turns into an exception.
std::optional<RecurrenceFrequency> recurrenceFrequencyFromName(const QString& name)
{
    for (size_t i = 0; i < kFrequencyNames.size(); ++i) {
        if (name == QLatin1String(kFrequencyNames[i]))
            return static_cast<RecurrenceFrequency>(i);
    }
    return std::nullopt;
}

// The weekday and day of month are filled in although a daily rule ignores them, so switching the
// frequency with copyWith already fits the date: 10 April 2025 gives {4} and 10.
RecurrenceConfig RecurrenceConfig::initial(const QDate& date)
{
    RecurrenceConfig rule;
    rule.frequency = RecurrenceFrequency::daily;
    rule.daysOfWeek = {date.dayOfWeek()};
    rule.dayOfMonth = date.day();
    return rule;
}

RecurrenceConfig RecurrenceConfig::once(const QDate& date)
{
    RecurrenceConfig rule;
    rule.frequency = RecurrenceFrequency::once;
    rule.dayOfMonth = date.day();
    return rule;
}

// An unset field keeps the current value, while an empty weekday list counts as set and replaces
// it. An unset endDate therefore cannot mean "remove", which is what clearEndDate is for.
RecurrenceConfig RecurrenceConfig::copyWith(const Changes& changes) const
{
    RecurrenceConfig copy = *this;
    if (changes.frequency)
        copy.frequency = *changes.frequency;
    if (changes.interval)
        copy.interval = *changes.interval;
    if (changes.daysOfWeek)
        copy.daysOfWeek = *changes.daysOfWeek;
    if (changes.dayOfMonth)
        copy.dayOfMonth = *changes.dayOfMonth;
    if (changes.clearEndDate)
        copy.endDate.reset();
    else if (changes.endDate)
        copy.endDate = changes.endDate;
    return copy;
}

QJsonObject RecurrenceConfig::toApiJson(const QDateTime& start, bool includeStartDate) const
{
    QJsonObject json;
    json.insert(QStringLiteral("frequency"), recurrenceFrequencyName(frequency));
    json.insert(QStringLiteral("interval"), interval);
    // The weekdays and the day of month are sent only for the frequency that uses them, even when
    // the rule holds both.
    if (frequency == RecurrenceFrequency::weekly) {
        QJsonArray days;
        for (const int day : sorted(daysOfWeek))
            days.append(day);
        json.insert(QStringLiteral("daysOfWeek"), days);
    }
    if (frequency == RecurrenceFrequency::monthly)
        json.insert(QStringLiteral("dayOfMonth"), dayOfMonth);
    json.insert(QStringLiteral("time"), start.time().toString(QStringLiteral("HH:mm")));
    json.insert(QStringLiteral("timezone"), formatUtcOffset(start.offsetFromUtc()));
    if (includeStartDate)
        json.insert(QStringLiteral("startDate"), start.date().toString(Qt::ISODate));
    // The endDate key is written in every case, as null when there is no end or the rule runs
    // once.
    const bool sendsEnd = endDate && frequency != RecurrenceFrequency::once;
    json.insert(QStringLiteral("endDate"),
                sendsEnd ? QJsonValue(endDate->toString(Qt::ISODate)) : QJsonValue());
    return json;
}

QString RecurrenceConfig::describe(const QString& lang, const std::optional<QString>& time) const
{
    const bool french = lang == u"fr";
    QString text = baseDescription(*this, french);
    if (time)
        text += (french ? QStringLiteral(" à ") : QStringLiteral(" at ")) + *time;
    return text;
}

std::optional<QDateTime> RecurrenceConfig::firstOccurrence(const QDateTime& from) const
{
    const QDate anchor = from.date();
    // A one-time rule returns before the end date is looked at, so a leftover end date cannot
    // cancel it.
    if (frequency == RecurrenceFrequency::once)
        return atTimeOf(anchor, from);
    const std::optional<QDate> day = firstRunDay(*this, anchor);
    // The end date is inclusive: a first run on the end date itself still counts.
    if (!day || (endDate && *endDate < *day))
        return std::nullopt;
    return atTimeOf(*day, from);
}
