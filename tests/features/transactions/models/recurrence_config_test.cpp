/*
 * Checks recurrence rules as plain values: the JSON object they send, their French and English
 * wording, and the first moment at which they run. Two small builders make a rule and a zoned date
 * and time from a few numbers, so a test spells out only what differs from a daily rule in a
 * fixed-offset zone. The start moment is handed in by the tests; in the last one the platform
 * double also supplies the current day, which decides what counts as future. Runs are compared as
 * instants and by zone, because a run keeps the wall-clock time of its start.
 */
#include "features/transactions/models/recurrence_config.h"
#include "features/transactions/utils/recurrence_helpers.h"
#include "support/platform_doubles.h"
#include "support/qt_printers.h"

#include <QJsonArray>
#include <gtest/gtest.h>

namespace {
using F = RecurrenceFrequency;

// Default zone of at(), so expected offsets and times are the same on every date and do not depend
// on the zone of the machine.
const QTimeZone kTana("Indian/Antananarivo"); // UTC+3, no daylight saving

// Weekdays run from 1 for Monday to 7 for Sunday. The list is stored in the order given, so a test
// can hand in an unsorted one and check what the rule makes of it.
RecurrenceConfig rule(F frequency, int interval = 1, QList<int> days = {}, int dayOfMonth = 1,
                      std::optional<QDate> end = std::nullopt)
{
    RecurrenceConfig config;
    config.frequency = frequency;
    config.interval = interval;
    config.daysOfWeek = std::move(days);
    config.dayOfMonth = dayOfMonth;
    config.endDate = end;
    return config;
}

// The zone is the last parameter, so a test in another zone has to write out hour, minute and
// second as well.
QDateTime at(int y, int m, int d, int h = 0, int min = 0, int s = 0, const QTimeZone& zone = kTana)
{
    return QDateTime(QDate(y, m, d), QTime(h, min, s), zone);
}
} // namespace

// The input is in seconds east of UTC: 5 * 3600 + 45 * 60 = 20700 is 5 hours with 45 minutes left.
// The sign applies to the whole value, so -34200 gives -09:30; rounding the hours down first would
// give -10:30.
TEST(RecurrenceOffsetText, SignHoursAndMinutes)
{
    EXPECT_EQ(formatUtcOffset(0), "+00:00");
    EXPECT_EQ(formatUtcOffset(3 * 3600), "+03:00");
    EXPECT_EQ(formatUtcOffset(5 * 3600 + 45 * 60), "+05:45");
    EXPECT_EQ(formatUtcOffset(-(9 * 3600 + 30 * 60)), "-09:30");
    EXPECT_EQ(formatUtcOffset(14 * 3600 + 59), "+14:00"); // seconds are dropped
}

TEST(RecurrenceServerForm, DailyRuleCarriesTimeOffsetAndDates)
{
    // The start supplies time, offset and start date, the rule the rest. Comparing whole objects
    // also shows that a daily rule sends no daysOfWeek or dayOfMonth key and that a rule without
    // end sends an explicit null.
    const QJsonObject json = rule(F::daily).toApiJson(at(2025, 4, 10, 8, 30));
    const QJsonObject expected{{"frequency", "daily"},      {"interval", 1},
                               {"time", "08:30"},           {"timezone", "+03:00"},
                               {"startDate", "2025-04-10"}, {"endDate", QJsonValue()}};
    EXPECT_EQ(json, expected);
}

TEST(RecurrenceServerForm, KeysDependOnTheFrequency)
{
    const QDateTime start = at(2025, 4, 10, 8, 30);
    // The weekdays go in as 5, 1, 3 and must come out sorted, whatever order the rule holds.
    const QJsonObject weekly = rule(F::weekly, 1, {5, 1, 3}).toApiJson(start);
    EXPECT_EQ(weekly.value("daysOfWeek").toArray(), (QJsonArray{1, 3, 5}));
    EXPECT_FALSE(weekly.contains("dayOfMonth"));

    // The rule still holds the weekday list {2}. The frequency decides which keys are sent, so a
    // field left over from another frequency stays out.
    const QJsonObject monthly = rule(F::monthly, 2, {2}, 15, QDate(2025, 12, 31)).toApiJson(start);
    EXPECT_EQ(monthly.value("dayOfMonth").toInt(), 15);
    EXPECT_EQ(monthly.value("interval").toInt(), 2);
    EXPECT_FALSE(monthly.contains("daysOfWeek"));
    EXPECT_EQ(monthly.value("endDate").toString(), "2025-12-31");

    const QJsonObject daily = rule(F::daily, 3, {2}, 9).toApiJson(start);
    EXPECT_FALSE(daily.contains("daysOfWeek"));
    EXPECT_FALSE(daily.contains("dayOfMonth"));

    // A one-time rule sends a null endDate even though the rule holds 1 May 2025. The key is
    // asserted first because value() gives an undefined value for a missing key, and isNull() is
    // false for that.
    const QJsonObject once =
        RecurrenceConfig::once(QDate(2025, 4, 12)).copyWith({.endDate = QDate(2025, 5, 1)}).toApiJson(start);
    ASSERT_TRUE(once.contains("endDate"));
    EXPECT_TRUE(once.value("endDate").isNull());

    // Passing false leaves startDate out, while endDate is still sent although the rule has none.
    const QJsonObject edit = rule(F::daily).toApiJson(start, false);
    EXPECT_FALSE(edit.contains("startDate"));
    EXPECT_TRUE(edit.contains("endDate"));
}

// The offset belongs to the start moment and not to the zone alone: Paris is one hour ahead in
// January and two in July. Adak in July is at -10:00 plus one hour of summer time, which covers a
// negative offset.
TEST(RecurrenceServerForm, OffsetIsTheOneInForceAtTheStart)
{
    const QTimeZone paris("Europe/Paris");
    EXPECT_EQ(rule(F::daily).toApiJson(at(2025, 1, 15, 9, 0, 0, paris)).value("timezone"), "+01:00");
    EXPECT_EQ(rule(F::daily).toApiJson(at(2025, 7, 15, 9, 0, 0, paris)).value("timezone"), "+02:00");
    EXPECT_EQ(rule(F::daily).toApiJson(at(2025, 7, 15, 9, 0, 0, QTimeZone("America/Adak"))).value("timezone"),
              "-09:00");
}

TEST(RecurrenceValues, InitialOnceAndCopyWith)
{
    // 10 April 2025 is weekday 4, so initial() fills in both the weekday and the day of month.
    // Switching the frequency to weekly or monthly then gives a rule that matches the start day.
    const QDate thursday(2025, 4, 10);
    const RecurrenceConfig initial = RecurrenceConfig::initial(thursday);
    EXPECT_EQ(initial.frequency, F::daily);
    EXPECT_EQ(initial.interval, 1);
    EXPECT_EQ(initial.daysOfWeek, QList<int>{4});
    EXPECT_EQ(initial.dayOfMonth, 10);
    EXPECT_FALSE(initial.endDate);

    const RecurrenceConfig once = RecurrenceConfig::once(thursday);
    EXPECT_EQ(once.frequency, F::once);
    EXPECT_TRUE(once.daysOfWeek.isEmpty());
    EXPECT_EQ(once.dayOfMonth, 10);

    const RecurrenceConfig ended = initial.copyWith({.frequency = F::weekly, .endDate = QDate(2025, 6, 1)});
    EXPECT_EQ(ended.frequency, F::weekly);
    EXPECT_EQ(ended.endDate, QDate(2025, 6, 1));
    // An endDate left out of the changes means "keep", so 1 June survives a new interval. Removing
    // the end therefore needs its own flag, and the flag wins over an end date given in the same
    // call.
    EXPECT_EQ(ended.copyWith({.interval = 3}).endDate, QDate(2025, 6, 1));
    EXPECT_FALSE(ended.copyWith({.endDate = QDate(2026, 1, 1), .clearEndDate = true}).endDate);
}

TEST(RecurrenceDescription, BothLanguages)
{
    // With an interval of 1, weekday sets get short wordings: 1 to 5 is "Monday to Friday", 6 and
    // 7 the weekend, all seven "Every day". With an interval of 2 the same five days are listed
    // one by one, since the short form would hide the skipped week. The days are named in week
    // order even when the list is not sorted.
    const struct {
        RecurrenceConfig rule;
        // Text ready for display, added at the end of the sentence; nullopt gives a sentence
        // without time.
        std::optional<QString> time;
        const char* french;
        const char* english;
    } cases[] = {
        {rule(F::once), std::nullopt, "Une seule fois", "Once"},
        {rule(F::daily), std::nullopt, "Tous les jours", "Every day"},
        {rule(F::daily, 3), std::nullopt, "Tous les 3 jours", "Every 3 days"},
        {rule(F::daily), QStringLiteral("08:30"), "Tous les jours à 08:30", "Every day at 08:30"},
        {rule(F::weekly, 1, {5, 1, 3}), std::nullopt, "Chaque lundi, mercredi et vendredi",
         "Every Monday, Wednesday and Friday"},
        {rule(F::weekly, 1, {7}), std::nullopt, "Chaque dimanche", "Every Sunday"},
        {rule(F::weekly, 2, {2}), std::nullopt, "Toutes les 2 semaines : mardi", "Every 2 weeks on Tuesday"},
        {rule(F::weekly, 1, {5, 4, 3, 2, 1}), std::nullopt, "Du lundi au vendredi", "Monday to Friday"},
        {rule(F::weekly, 1, {7, 6}), std::nullopt, "Le week-end", "Every weekend"},
        {rule(F::weekly, 1, {1, 2, 3, 4, 5, 6, 7}), std::nullopt, "Tous les jours", "Every day"},
        {rule(F::weekly, 2, {1, 2, 3, 4, 5}), std::nullopt,
         "Toutes les 2 semaines : lundi, mardi, mercredi, jeudi et vendredi",
         "Every 2 weeks on Monday, Tuesday, Wednesday, Thursday and Friday"},
        {rule(F::monthly, 1, {}, 1), std::nullopt, "Le 1er de chaque mois", "On the 1st of every month"},
        {rule(F::monthly, 3, {}, 15), std::nullopt, "Le 15, tous les 3 mois", "On the 15th, every 3 months"},
        {rule(F::monthly, 1, {}, 31), QStringLiteral("18:00"), "Le 31 de chaque mois à 18:00",
         "On the 31st of every month at 18:00"},
    };
    for (const auto& c : cases) {
        // The expected texts are UTF-8 bytes, so they need decoding: read as Latin-1, the "à"
        // before the time would become two characters.
        EXPECT_EQ(c.rule.describe(QStringLiteral("fr"), c.time), QString::fromUtf8(c.french));
        EXPECT_EQ(c.rule.describe(QStringLiteral("en"), c.time), QString::fromUtf8(c.english));
        // A language without wording of its own falls back to English.
        EXPECT_EQ(c.rule.describe(QStringLiteral("de"), c.time), QString::fromUtf8(c.english));
    }
}

TEST(RecurrenceDescription, EnglishDaySuffixes)
{
    // The last digit picks the suffix except for 11 to 13: 21 gives 21st, but 11 gives 11th.
    const std::pair<int, const char*> cases[] = {{1, "1st"},   {2, "2nd"},   {3, "3rd"},   {4, "4th"},
                                                 {11, "11th"}, {12, "12th"}, {13, "13th"}, {21, "21st"},
                                                 {22, "22nd"}, {23, "23rd"}, {30, "30th"}, {31, "31st"}};
    for (const auto& [day, text] : cases)
        EXPECT_EQ(rule(F::monthly, 1, {}, day).describe(QStringLiteral("en")),
                  QStringLiteral("On the %1 of every month").arg(QLatin1String(text)));
}

TEST(RecurrenceFirstOccurrence, TableOfRulesAndStarts)
{
    // The 59 seconds matter: the expected run on the same day is 14:37:00, just before the start.
    // Days are compared, not instants, so that run does not count as passed.
    const QDateTime thursday = at(2025, 4, 10, 14, 37, 59);
    // Monthly on the 5th from 10 April: this month's day has passed, so the rule moves on by its
    // interval, to 5 May with 1 and 5 June with 2. Fortnightly weeks count from the week of the
    // start: Wednesday 2 April 2025 belongs to Monday 31 March, and 14 days later is 14 April.
    const struct {
        const char* name;
        // The end date is compared with the day after clamping: the 31st falls on 30 April, which
        // is past an end of 29 April. A one-time rule ignores its end, here 2020.
        RecurrenceConfig rule;
        // Gives the first day that may run, and also the time and the zone of the result.
        QDateTime from;
        // For the huge intervals the date comes from arithmetic: 1200000 months are 100000 years,
        // so 5 April 2025 leads to 5 April 102025.
        std::optional<QDateTime> expected;
    } cases[] = {
        {"once keeps the day, drops the seconds", rule(F::once, 1, {}, 1, QDate(2020, 1, 1)), thursday,
         at(2025, 4, 10, 14, 37)},
        {"daily starts on the day", rule(F::daily), thursday, at(2025, 4, 10, 14, 37)},
        {"every third day starts on the day", rule(F::daily, 3), thursday, at(2025, 4, 10, 14, 37)},
        {"monthly on the 5th", rule(F::monthly, 1, {}, 5), thursday, at(2025, 5, 5, 14, 37)},
        {"every second month on the 5th", rule(F::monthly, 2, {}, 5), thursday, at(2025, 6, 5, 14, 37)},
        {"the 31st falls on the 30th of April", rule(F::monthly, 1, {}, 31), thursday,
         at(2025, 4, 30, 14, 37)},
        {"the 31st falls on the 29th of a leap February", rule(F::monthly, 1, {}, 31), at(2024, 2, 10, 9, 0),
         at(2024, 2, 29, 9, 0)},
        {"the 30th falls on the 28th of a common February", rule(F::monthly, 1, {}, 30),
         at(2025, 2, 10, 9, 0), at(2025, 2, 28, 9, 0)},
        {"the 29th of a leap February itself", rule(F::monthly, 1, {}, 29), at(2028, 2, 29, 7, 5),
         at(2028, 2, 29, 7, 5)},
        {"past the month's day goes to the next month", rule(F::monthly, 1, {}, 5), at(2025, 12, 6, 10, 0),
         at(2026, 1, 5, 10, 0)},
        {"weekly on the weekend", rule(F::weekly, 1, {7, 6}), thursday, at(2025, 4, 12, 14, 37)},
        {"weekly on the start's own weekday", rule(F::weekly, 1, {4}), thursday, at(2025, 4, 10, 14, 37)},
        {"fortnightly Monday skips the next week", rule(F::weekly, 2, {1}), at(2025, 4, 2, 14, 37, 59),
         at(2025, 4, 14, 14, 37)},
        {"fortnightly Monday across the new year", rule(F::weekly, 2, {1}), at(2025, 12, 31, 6, 0),
         at(2026, 1, 12, 6, 0)},
        {"the end day itself may run", rule(F::monthly, 1, {}, 5, QDate(2025, 5, 5)), thursday,
         at(2025, 5, 5, 14, 37)},
        {"an end before the next run gives nothing", rule(F::monthly, 1, {}, 31, QDate(2025, 4, 29)),
         thursday, std::nullopt},
        {"an end before the start gives nothing", rule(F::daily, 1, {}, 1, QDate(2025, 4, 9)), thursday,
         std::nullopt},
        {"weekly without weekdays never runs", rule(F::weekly, 1, {}), thursday, std::nullopt},
        {"a day of month that no month has never runs", rule(F::monthly, 1, {}, 0), thursday, std::nullopt},
        {"an interval of 0 counts as 1", rule(F::daily, 0), thursday, at(2025, 4, 10, 14, 37)},
        // Huge intervals answer at once instead of walking day by day.
        {"weekly without weekdays, huge interval", rule(F::weekly, 2147483647, {}), thursday, std::nullopt},
        {"weekly on a passed weekday, huge interval", rule(F::weekly, 1000000, {1}), thursday,
         at(2025, 4, 7, 14, 37).addDays(7LL * 1000000)},
        {"weekly, huge interval, a day left this week", rule(F::weekly, 2147483647, {1, 6}), thursday,
         at(2025, 4, 12, 14, 37)},
        {"monthly, huge interval, the day passed", rule(F::monthly, 1200000, {}, 5), thursday,
         at(102025, 4, 5, 14, 37)},
        {"monthly, huge interval, an end date", rule(F::monthly, 2147483647, {}, 5, QDate(2030, 1, 1)),
         thursday, std::nullopt},
    };
    for (const auto& c : cases) {
        const std::optional<QDateTime> found = c.rule.firstOccurrence(c.from);
        // Presence is compared first and values only when both exist, so a mismatch is reported by
        // name and the loop goes on without reading an empty optional.
        EXPECT_EQ(found.has_value(), c.expected.has_value()) << c.name;
        if (found && c.expected) {
            EXPECT_EQ(*found, *c.expected) << c.name << ": " << found->toString(Qt::ISODate).toStdString();
            // QDateTime values are equal when they name the same instant, so the zone needs a
            // check of its own.
            EXPECT_EQ(found->timeZone(), c.from.timeZone()) << c.name;
        }
    }
}

TEST(RecurrenceFirstOccurrence, DaylightSavingKeepsTheWallClockTime)
{
    const QTimeZone paris("Europe/Paris");
    // Saturday 29 March 2025; the clocks go forward that night.
    const QDateTime from = at(2025, 3, 29, 8, 15, 0, paris);
    // Monday is two days and one clock change later. Adding 48 hours would give 09:15; the run has
    // to stay at 08:15, now 7200 seconds ahead of UTC.
    const auto monday = rule(F::weekly, 1, {1}).firstOccurrence(from);
    ASSERT_TRUE(monday);
    EXPECT_EQ(monday->date(), QDate(2025, 3, 31));
    EXPECT_EQ(monday->time(), QTime(8, 15));
    EXPECT_EQ(monday->offsetFromUtc(), 7200);
    // The start is now the day of the switch itself. An interval of 2 does not delay the first
    // run, which is still on that day.
    const auto everySecondDay = rule(F::daily, 2).firstOccurrence(from.addDays(1));
    ASSERT_TRUE(everySecondDay);
    EXPECT_EQ(everySecondDay->date(), QDate(2025, 3, 30));

    // 02:30 does not exist on 30 March in Paris: the run moves to 03:30.
    const auto inTheGap = rule(F::weekly, 1, {7}).firstOccurrence(at(2025, 3, 29, 2, 30, 0, paris));
    ASSERT_TRUE(inTheGap);
    ASSERT_TRUE(inTheGap->isValid());
    // With the winter offset 02:30 is 01:30 UTC, and that instant reads 03:30 in summer time.
    EXPECT_EQ(*inTheGap, at(2025, 3, 30, 3, 30, 0, paris));
}

TEST(EffectiveRecurrence, FutureDayBecomesAOneTimeRule)
{
    // Has to come before the calls below, which take today's date from the installed clock.
    const auto platform = TestPlatform::install(); // now: 14 March 2026 10:00 in Antananarivo
    const RecurrenceConfig given = rule(F::weekly, 1, {2});
    // A given rule keeps its frequency; the day of the start matters when no rule is given.
    EXPECT_EQ(effectiveRecurrence(given, at(2026, 3, 14, 12, 0))->frequency, F::weekly);

    // Even 23:59:59, hours after the clock's 10:00, is still today, so no rule is made.
    for (const QTime time : {QTime(0, 0), QTime(9, 0), QTime(23, 59, 59)})
        EXPECT_FALSE(effectiveRecurrence(std::nullopt, QDateTime(QDate(2026, 3, 14), time, kTana)));

    // Midnight is the earliest moment of tomorrow and already enough for a one-time rule, whose
    // day of month comes from the date.
    const auto tomorrow = effectiveRecurrence(std::nullopt, at(2026, 3, 15, 0, 0));
    ASSERT_TRUE(tomorrow);
    EXPECT_EQ(tomorrow->frequency, F::once);
    EXPECT_EQ(tomorrow->dayOfMonth, 15);

    // 22:00 UTC on the 14th is already the 15th in the clock's zone.
    EXPECT_TRUE(isFutureDay(QDateTime(QDate(2026, 3, 14), QTime(22, 0), QTimeZone::utc())));
    EXPECT_FALSE(isFutureDay(at(2026, 3, 13, 23, 0)));
}
