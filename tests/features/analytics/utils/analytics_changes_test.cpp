/*
 * Checks the texts that compare one period's figures with another's: a signed percentage with a
 * good-or-bad flag, a category's trend, and a share of a total. Plain numbers go in and exact
 * texts come out, so the sign character, the space before the percent sign and the rounding are
 * all pinned. A comparison without a usable base gives an empty optional, not a text.
 */
#include "features/analytics/analytics_test_rows.h"
#include "features/analytics/utils/analytics_changes.h"
#include "support/qt_printers.h"

#include <gtest/gtest.h>

using namespace analytics_test;

namespace {
// The typographic minus U+2212, not the ASCII hyphen; a text built with "-" would not match.
const QString kMinus = QString(QChar(0x2212));

AnalyticsStats stats(double in, double out)
{
    AnalyticsStats s;
    s.moneyIn = in;
    s.moneyOut = out;
    return s;
}
} // namespace

TEST(AnalyticsChanges, ChangeOfAFigure)
{
    struct Case {
        double value, previous;
        bool higherIsBetter;
        std::optional<FigureChange> expected;
    };
    // Sign and flag follow the unrounded change: 99.7 against 100 is -0.3 %, which prints as a
    // minus and 0 and still counts as worse. An unchanged figure counts as good, even when lower
    // is better.
    const std::vector<Case> cases = {
        {100, 0, true, std::nullopt},
        {120, 100, true, FigureChange{"+20 %", true}},
        {80, 100, true, FigureChange{kMinus + "20 %", false}},
        {80, 100, false, FigureChange{kMinus + "20 %", true}},
        {100, 100, false, FigureChange{"+0 %", true}},
        {50, -100, true, FigureChange{"+150 %", true}}, // base is |previous net|
        {99.7, 100, true, FigureChange{kMinus + "0 %", false}},
        {9, 8, true, FigureChange{"+13 %", true}}, // 12.5: halves upward
        {1, 8, true, FigureChange{kMinus + "88 %", false}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.value) + " vs " + std::to_string(c.previous));
        EXPECT_EQ(analyticsChange(c.value, c.previous, c.higherIsBetter), c.expected);
    }
}

TEST(AnalyticsChanges, KeyFiguresAgainstTheComparisonPeriod)
{
    const KeyFigureChanges changes = KeyFigureChanges::of(stats(1000, 250), stats(500, 500));
    EXPECT_EQ(changes.moneyIn, (FigureChange{"+100 %", true}));
    EXPECT_EQ(changes.moneyOut, (FigureChange{kMinus + "50 %", true}));
    EXPECT_FALSE(changes.net); // previous net 0
    // A rate is compared by difference, in points: 75 % now against 0 % before.
    EXPECT_EQ(changes.savingsRate, (FigureChange{"+75 pts", true}));

    const KeyFigureChanges worse = KeyFigureChanges::of(stats(1000, 900), stats(1000, 750));
    // 10 % against 25 % is 15 points down, while net falls from 250 to 100, a relative change of
    // -60 %.
    EXPECT_EQ(worse.savingsRate, (FigureChange{kMinus + "15 pts", false}));
    EXPECT_EQ(worse.net, (FigureChange{kMinus + "60 %", false}));

    const KeyFigureChanges none = KeyFigureChanges::of(stats(0, 500), stats(0, 0));
    EXPECT_FALSE(none.moneyIn);
    EXPECT_FALSE(none.moneyOut);
    EXPECT_FALSE(none.net);
    EXPECT_FALSE(none.savingsRate);
}

TEST(AnalyticsChanges, CategoryTrend)
{
    EXPECT_EQ(analyticsTrend(100.0, false, 105), "+5 %");
    // About +0.48 %. The -0.8 % case below is flat too although it would round to -1 %, so
    // flatness is judged before rounding.
    EXPECT_EQ(analyticsTrend(104.5, false, 105), "flat");
    EXPECT_EQ(analyticsTrend(104.5, true, 105), "stable");
    EXPECT_EQ(analyticsTrend(100.0, false, 99.2), "flat");
    EXPECT_EQ(analyticsTrend(200.0, false, 50), kMinus + "75 %");
    EXPECT_EQ(analyticsTrend(std::nullopt, false, 105), "new");
    EXPECT_EQ(analyticsTrend(std::nullopt, true, 105), "nouveau");
    // A previous amount of zero reads like a missing one.
    EXPECT_EQ(analyticsTrend(0.0, false, 105), "new");

    const QList<CategoryTotal> previous = {{"Food", 100, {}}, {"Rent", 40, {}}};
    EXPECT_EQ(analyticsLineAmount(previous, "Rent"), 40);
    EXPECT_FALSE(analyticsLineAmount(previous, "Travel"));
}

TEST(AnalyticsChanges, SharesOfTheSideTotal)
{
    EXPECT_EQ(analyticsShareText(1, 3), "33 %");
    EXPECT_EQ(analyticsShareText(1, 8), "13 %"); // 12.5 rounds away from zero
    EXPECT_EQ(analyticsShareText(5, 0), "0 %");
    // A zero or negative total gives a share of 0 instead of a division.
    EXPECT_EQ(analyticsShareRatio(5, -1), 0);
    EXPECT_DOUBLE_EQ(analyticsShareRatio(1, 4), 0.25);
}
