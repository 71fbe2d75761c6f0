/*
 * Checks how goals in one currency are summed into money set aside, money left and overall
 * progress. Money above a goal's target counts as set aside but does not help the other goals.
 */
#include "features/goals/utils/goal_format.h"
#include "features/goals/utils/goal_totals.h"
#include "support/qt_printers.h"

#include <gtest/gtest.h>

namespace {
Goal goal(double target, double allocated, const QString& devise = QStringLiteral("MGA"))
{
    Goal g;
    g.devise = devise;
    g.targetAmount = target;
    g.allocated = allocated;
    return g;
}
} // namespace

TEST(GoalTotals, MoneyBeyondOneTargetNeitherShortensNorLiftsTheOthers)
{
    struct Case {
        const char* name;
        QList<Goal> goals;
        double setAside;
        double left;
        const char* percent;
    };
    // In the first row 150000 is set aside, but 100000 of it counts towards the 2100000 targeted:
    // 4.76 %, shown as 4 %. The amount left is the second goal's full 2000000, not 1950000.
    const Case cases[] = {
        {"over one target beside a new goal",
         {goal(100000, 150000), goal(2000000, 0)},
         150000,
         2000000,
         "4 %"},
        {"one goal over its target", {goal(100000, 150000)}, 150000, 0, "100 %"},
        {"a decimal ratio", {goal(1000000, 580000)}, 580000, 420000, "58 %"},
        {"halfway on two", {goal(1000, 500), goal(3000, 1500)}, 2000, 2000, "50 %"},
        {"other currencies left out",
         {goal(1000, 290), goal(50, 50, QStringLiteral("EUR"))},
         290,
         710,
         "29 %"},
        {"nothing set aside", {goal(5000, 0)}, 0, 5000, "0 %"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Goals in another currency are skipped, so the 50 EUR add nothing to the MGA sums.
        const GoalTotals totals = goalTotals(c.goals, QStringLiteral("MGA"));
        EXPECT_DOUBLE_EQ(totals.setAside, c.setAside);
        EXPECT_DOUBLE_EQ(totals.left, c.left);
        EXPECT_EQ(formatPercent(totals.progress()), c.percent);
    }
}

TEST(GoalTotals, NoTargetGivesNoProgress)
{
    // Without a target the ratio would divide by zero; progress is then 0, even with 100 set
    // aside.
    EXPECT_DOUBLE_EQ(goalTotals({}, QStringLiteral("MGA")).progress(), 0);
    EXPECT_DOUBLE_EQ(goalTotals({goal(0, 100)}, QStringLiteral("MGA")).progress(), 0);
}
