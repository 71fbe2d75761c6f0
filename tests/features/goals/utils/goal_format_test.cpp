/*
 * Pins the text and the small calculations shown around a goal: amounts, percentages, dates,
 * relative deadlines, monthly need, a locally known feasibility, icons and error messages.
 * Functions that depend on the current day read it from the platform clock double, so a test sets
 * that clock before calling them. Most checks are tables of inputs and expected values, chosen at
 * the edges where a rule changes. The wording is checked in French and English.
 */
#include "core/network/http_error.h"
#include "features/goals/services/goal_api_exception.h"
#include "features/goals/utils/goal_format.h"
#include "support/platform_doubles.h"
#include "support/qt_printers.h"

#include <cmath>
#include <gtest/gtest.h>

namespace {
// Installs fresh platform doubles for each test, so a clock or zone changed by one does not leak
// into the next.
class GoalFormatTest : public testing::Test {
  protected:
    void setToday(const QDate& day)
    {
        // Ten in the morning lies well inside the day, and the clock's own zone is kept, so the
        // calendar date read back is the one that was asked for.
        platform->clock->current = QDateTime(day, QTime(10, 0), platform->clock->zone);
    }
    std::shared_ptr<TestPlatform> platform = TestPlatform::install();
};

// Sets just the two fields that the deadline and feasibility functions are tested on; the rest
// keep their defaults.
Goal goalWith(GoalStatus status, std::optional<QDate> deadline)
{
    Goal goal;
    goal.status = status;
    goal.deadline = deadline;
    return goal;
}
} // namespace

TEST_F(GoalFormatTest, NumbersFollowTheCurrencyRule)
{
    struct Case {
        double amount;
        const char* devise;
        const char* expected;
    };
    // Decimals appear when there is a fraction and then number two: 1234 stays whole while 1234.5
    // becomes 1 234.50, whatever the currency. The sign survives for amounts between -1 and 0, as
    // in -0.40, and NaN shows as 0 instead of reaching the screen.
    const Case cases[] = {
        {1234567, "MGA", "1 234 567"}, {1234.56, "MGA", "1 234.56"}, {1234.5, "EUR", "1 234.50"},
        {1234, "EUR", "1 234"},        {0.5, "MGA", "0.50"},         {276324.5, "MGA", "276 324.50"},
        {-1200, "MGA", "-1 200"},      {0.1, "USD", "0.10"},         {-0.4, "MGA", "-0.40"},
        {150000, "mga", "150 000"},    {-2.5, "mga", "-2.50"},       {1e9 + 0.25, "EUR", "1 000 000 000.25"},
        {std::nan(""), "MGA", "0"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.expected);
        EXPECT_EQ(formatGoalNumber(c.amount, c.devise), c.expected);
    }
    // The currency is printed as it was given; lower case is not corrected.
    EXPECT_EQ(formatGoalAmount(150000, "mga"), "150 000 mga");
}

TEST_F(GoalFormatTest, PercentsAreWholeRoundedDownAndBounded)
{
    struct Case {
        double progress;
        const char* expected;
    };
    // Rounding is downwards so that 100 % appears only once the target is reached: 0.999 gives 99
    // %. A plain floor of progress times 100 is not enough, because 0.29 and 0.57 also land just
    // below 29 and 57 in floating point. Whatever corrects that must stay small enough to leave
    // 0.0099 at 0 %. Values outside 0 to 1 are clamped, and NaN gives 0 %.
    const Case cases[] = {
        {0.666, "66 %"},       {0.999, "99 %"},
        {0.125, "12 %"},       {580000.0 / 1000000.0, "58 %"}, // 57.99… once multiplied in floating point
        {0.29, "29 %"},        {0.57, "57 %"},
        {0.0099, "0 %"},       {0.01, "1 %"},
        {1e-7, "0 %"},         {1.0, "100 %"},
        {1.2, "100 %"},        {-0.3, "0 %"},
        {std::nan(""), "0 %"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.progress);
        EXPECT_EQ(formatPercent(c.progress), c.expected);
    }
}

TEST_F(GoalFormatTest, MonthAndDayLabelsInBothLanguages)
{
    EXPECT_EQ(monthYear(QDate(2027, 3, 5), "fr"), "mars 2027");
    EXPECT_EQ(monthYear(QDate(2027, 3, 5), "en"), "March 2027");
    EXPECT_EQ(goalShortDate(QDate(2027, 3, 5), "fr"), "5 mars 2027");
    // A language other than French or English falls back to the English form.
    EXPECT_EQ(goalShortDate(QDate(2027, 3, 5), "de"), "Mar 5, 2027");
}

TEST_F(GoalFormatTest, RelativeDeadlinesCountCalendarDaysThenMonths)
{
    const QDate today(2026, 3, 14);
    setToday(today);
    struct Case {
        QDate date;
        const char* fr;
        const char* en;
    };
    // From 14 March, 30 days ahead is 13 April and still counted in days; 31 days ahead is 14
    // April, exactly one month. Years appear at whole multiples from 24 months on, so 12 months
    // stays in months, 24 becomes 2 years, 25 goes back to months and 36 becomes 3 years.
    const Case cases[] = {
        {today.addDays(-1), "échéance passée", "past due"},
        {today, "aujourd'hui", "today"},
        {today.addDays(1), "dans 1 jour", "in 1 day"},
        {today.addDays(2), "dans 2 jours", "in 2 days"},
        {today.addDays(30), "dans 30 jours", "in 30 days"},
        {today.addDays(31), "dans 1 mois", "in 1 month"},
        {today.addMonths(2), "dans 2 mois", "in 2 months"},
        {today.addMonths(12), "dans 12 mois", "in 12 months"},
        {today.addMonths(24), "dans 2 ans", "in 2 years"},
        {today.addMonths(25), "dans 25 mois", "in 25 months"},
        {today.addMonths(36), "dans 3 ans", "in 3 years"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.en);
        EXPECT_EQ(relativeDeadline(c.date, "fr"), c.fr);
        EXPECT_EQ(relativeDeadline(c.date, "en"), c.en);
    }
}

TEST_F(GoalFormatTest, TomorrowIsTheNextCalendarDayAcrossADaylightSavingChange)
{
    // The zone comes first because the date and time below is built from it.
    platform->clock->zone = QTimeZone("Europe/Paris");
    // The night of 28 to 29 March 2026 lasts 23 hours in Paris.
    platform->clock->current = QDateTime(QDate(2026, 3, 28), QTime(23, 30), platform->clock->zone);
    // At 23:30 the next day begins in half an hour, so dividing elapsed time by 24 hours would
    // give 0 days. The count has to come from the two calendar dates.
    EXPECT_EQ(relativeDeadline(QDate(2026, 3, 29), "en"), "in 1 day");
    EXPECT_EQ(relativeDeadline(QDate(2026, 3, 28), "en"), "today");
}

TEST_F(GoalFormatTest, MonthsUntilCountsWholeMonths)
{
    struct Case {
        QDate today;
        QDate date;
        int months;
    };
    // A month counts once its day of the month is reached: 15 January to 15 March is 2, to 14
    // March is 1. Likewise 31 January to 1 March is 1, although the month numbers differ by two. A
    // deadline today or later this month still counts as 1, which keeps it usable as a divisor,
    // and a past one gives 0.
    const Case cases[] = {
        {{2027, 1, 31}, {2027, 3, 1}, 1},     {{2027, 1, 15}, {2027, 3, 15}, 2},
        {{2027, 1, 15}, {2027, 3, 14}, 1},    {{2027, 1, 15}, {2027, 1, 20}, 1},
        {{2027, 1, 15}, {2027, 1, 15}, 1},    {{2027, 1, 15}, {2027, 1, 14}, 0},
        {{2026, 12, 31}, {2027, 12, 31}, 12},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.date.toString(Qt::ISODate).toStdString());
        setToday(c.today);
        EXPECT_EQ(monthsUntil(c.date), c.months);
    }
}

TEST_F(GoalFormatTest, MonthlyNeedAndLocalFeasibility)
{
    const QDate today(2026, 3, 14);
    setToday(today);
    // 600000 spread over 10 months is 60000 a month.
    EXPECT_EQ(monthlyNeededFor(today.addMonths(10), 600000), 60000);
    // There is no monthly figure without a deadline, with nothing left to reserve, or once the
    // deadline has passed. The result is then empty and not zero.
    EXPECT_FALSE(monthlyNeededFor(std::nullopt, 600000));
    EXPECT_FALSE(monthlyNeededFor(today.addMonths(10), 0));
    EXPECT_FALSE(monthlyNeededFor(today.addDays(-1), 600000));

    // The status is looked at before the date: an achieved goal stays achieved although its
    // deadline passed five days ago, and an archived one gets no verdict.
    EXPECT_EQ(localFeasibility(goalWith(GoalStatus::Achieved, today.addDays(-5))), GoalFeasibility::Achieved);
    EXPECT_FALSE(localFeasibility(goalWith(GoalStatus::Archived, std::nullopt)));
    EXPECT_EQ(localFeasibility(goalWith(GoalStatus::Active, std::nullopt)), GoalFeasibility::NoDeadline);
    EXPECT_EQ(localFeasibility(goalWith(GoalStatus::Active, today.addDays(-1))), GoalFeasibility::Overdue);
    // A deadline of today is not overdue yet. An active goal whose date has not passed gets no
    // local verdict.
    EXPECT_FALSE(localFeasibility(goalWith(GoalStatus::Active, today)));
}

TEST_F(GoalFormatTest, DeadlineLinesAddTheDistanceOnlyForActiveGoals)
{
    // The interval crosses the new year, so December to March must come out as 3 months and not as
    // a negative difference of month numbers.
    setToday(QDate(2026, 12, 14));
    const QDate march(2027, 3, 14);
    EXPECT_EQ(deadlineLine(goalWith(GoalStatus::Active, march), "en"), "March 2027 · in 3 months");
    EXPECT_EQ(deadlineLine(goalWith(GoalStatus::Achieved, march), "fr"), "mars 2027");
    EXPECT_EQ(deadlineLine(goalWith(GoalStatus::Archived, march), "en"), "March 2027");
    EXPECT_EQ(deadlineLine(goalWith(GoalStatus::Active, std::nullopt), "fr"), "Sans échéance");
    EXPECT_EQ(deadlineLine(goalWith(GoalStatus::Active, std::nullopt), "en"), "No deadline");
}

TEST_F(GoalFormatTest, IconKeysAndGlyphs)
{
    EXPECT_EQ(goalIconKeys().size(), 24);
    // Spaces around the key are ignored.
    EXPECT_EQ(goalIconData(QStringLiteral("  car "), GoalKind::Other), "directions_car");
    // This key is still drawn, yet normalizeGoalIconKey rejects it below: display accepts more
    // keys than the set offered for choosing.
    EXPECT_EQ(goalIconData(QStringLiteral("piggy_bank"), GoalKind::Other), "savings");
    // An unknown or missing key falls back to the icon of the goal's kind.
    EXPECT_EQ(goalIconData(QStringLiteral("unicorn"), GoalKind::Project), "rocket_launch");
    EXPECT_EQ(goalIconData(std::nullopt, GoalKind::Emergency), "health_and_safety");
    EXPECT_EQ(kindIcon(GoalKind::Purchase), "shopping_bag");
    // kindIconKey gives the key to store, while kindIcon above gives the glyph name to draw.
    EXPECT_EQ(kindIconKey(GoalKind::Other), "flag");
    EXPECT_EQ(normalizeGoalIconKey(QStringLiteral(" travel ")), QStringLiteral("travel"));
    EXPECT_FALSE(normalizeGoalIconKey(QStringLiteral("piggy_bank")));
    EXPECT_FALSE(normalizeGoalIconKey(std::nullopt));
    EXPECT_EQ(kindNameSuggestions(GoalKind::Emergency, "fr"),
              (QStringList{"Fonds d'urgence", "Santé", "3 mois de sécurité"}));
    EXPECT_EQ(kindNameSuggestions(GoalKind::Savings, "en").first(), "June 2027 savings");
}

TEST_F(GoalFormatTest, ErrorMessagesForKnownCodesElseTheMapper)
{
    EXPECT_EQ(goalErrorMessage(GoalApiException("GOAL_RELEASE_TOO_MUCH"), "fr"),
              "Vous ne pouvez pas libérer plus que ce qui est réservé dans ce portefeuille.");
    // The message can be asked for with the exception itself or with an exception_ptr to it, as a
    // caller has after catching an unknown type.
    EXPECT_EQ(goalErrorMessage(std::make_exception_ptr(GoalApiException("GOAL_NOT_ACTIVE")), "en"),
              "This goal is archived: reactivate it to reserve money for it.");
    // A goal code without a sentence of its own, like an unrelated exception, ends in the general
    // message, so the raw code is not shown to the user.
    EXPECT_EQ(goalErrorMessage(GoalApiException("GOAL_SOMETHING_NEW"), "en"),
              "Unable to reach Zelk right now.");
    EXPECT_EQ(goalErrorMessage(std::runtime_error("?"), "fr"), "Impossible de joindre Zelk pour le moment.");
    // A time-out is the mapper's own sentence, not the fallback.
    const QString timeout = goalErrorMessage(HttpError(HttpError::Kind::ReceiveTimeout), "en");
    EXPECT_NE(timeout, "Unable to reach Zelk right now.");
    EXPECT_FALSE(timeout.isEmpty());
}
