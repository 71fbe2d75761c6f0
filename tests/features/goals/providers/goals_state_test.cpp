/*
 * Checks the views that the goals state derives from its list, with no container and no server.
 * Small builders make goals with only the fields that count here. The tests then cover the
 * grouping and order by status, the sums of reserved money by wallet and by currency, and the
 * rules for copying a state with changes.
 */
#include "features/goals/providers/goals_state.h"
#include "support/qt_printers.h"

#include <gtest/gtest.h>

namespace {
// Without a deadline or progress, a goal gets none and 0, the values that place it last among the
// active ones.
Goal goal(qint64 id, GoalStatus status, std::optional<QDate> deadline = std::nullopt, double progress = 0)
{
    Goal g;
    g.id = id;
    g.status = status;
    g.deadline = deadline;
    g.progress = progress;
    return g;
}

Goal withMoney(Goal g, const QString& devise, double allocated, QList<GoalAllocation> allocations = {})
{
    g.devise = devise;
    g.allocated = allocated;
    g.allocations = std::move(allocations);
    return g;
}

QList<qint64> ids(const QList<Goal>& goals)
{
    QList<qint64> result;
    for (const Goal& g : goals)
        result.append(g.id);
    return result;
}
} // namespace

TEST(GoalsState, ActiveGoalsComeByDeadlineThenByProgress)
{
    GoalsState state;
    // Out of order on purpose. Goals with a deadline come first, the nearest in front: 4, then 2.
    // Those without follow by progress, the highest in front: 1 with 0.9, then 3 with 0.2.
    state.goals = {goal(1, GoalStatus::Active, std::nullopt, 0.9),
                   goal(2, GoalStatus::Active, QDate(2027, 6, 1)),
                   goal(3, GoalStatus::Active, std::nullopt, 0.2),
                   goal(4, GoalStatus::Active, QDate(2026, 12, 31)),
                   goal(5, GoalStatus::Achieved),
                   goal(6, GoalStatus::Archived)};
    EXPECT_EQ(ids(state.active()), (QList<qint64>{4, 2, 1, 3}));
    EXPECT_EQ(ids(state.achieved()), QList<qint64>{5});
    EXPECT_EQ(ids(state.archived()), QList<qint64>{6});
    EXPECT_EQ(ids(state.current()), (QList<qint64>{4, 2, 1, 3, 5}));
    EXPECT_EQ(state.byId(6)->status, GoalStatus::Archived);
    EXPECT_FALSE(state.byId(7));
}

TEST(GoalsState, ReservedMoneyLeavesOutArchivedGoalsAndEmptyAllocations)
{
    GoalsState state;
    state.goals = {
        withMoney(goal(1, GoalStatus::Active), "MGA", 100, {{3, "Cash", {}, 100}, {4, "Bank", {}, 0}}),
        withMoney(goal(2, GoalStatus::Achieved), "EUR", 50, {{3, "Cash", {}, 50}}),
        withMoney(goal(3, GoalStatus::Archived), "USD", 70, {{3, "Cash", {}, 70}}),
        withMoney(goal(4, GoalStatus::Active), "EUR", 25.5),
    };
    // Wallet 3 holds 100 + 50 = 150, as the 70 of the archived goal do not count. Wallet 4 holds 0
    // for its goal and gets no entry.
    const QHash<qint64, double> byWallet = state.reservedByWallet();
    EXPECT_EQ(byWallet.value(3), 150);
    EXPECT_FALSE(byWallet.contains(4));
    // Order of first appearance in current(): active goals first.
    const QList<QPair<QString, double>> expected{{"MGA", 100}, {"EUR", 75.5}};
    // These sums use each goal's `allocated`, not its list: goal 4 has no allocations and still
    // adds its 25.5 to the 50 in EUR. USD belongs to the archived goal only and is absent.
    EXPECT_EQ(state.reservedByDevise(), expected);
}

TEST(GoalsState, CopyWithKeepsWhatIsNotGivenAndClearErrorWins)
{
    GoalsState state;
    state.lastFetched = QDateTime(QDate(2026, 1, 1), QTime(8, 0));
    const GoalsState failed =
        state.copyWith({.hasLoaded = true, .error = std::make_exception_ptr(std::runtime_error("x"))});
    EXPECT_TRUE(failed.error);
    EXPECT_EQ(failed.lastFetched, state.lastFetched);
    // Leaving `error` out means keeping the old one, so a flag of its own is needed to remove it.
    // The flag wins over an error given in the same call.
    const GoalsState cleared = failed.copyWith({.isRefreshing = true,
                                                .error = std::make_exception_ptr(std::runtime_error("y")),
                                                .clearError = true});
    EXPECT_FALSE(cleared.error);
    EXPECT_TRUE(cleared.hasLoaded);
    EXPECT_TRUE(cleared.isRefreshing);
}
