/*
 * Makes changed copies of the goals state and derives lists and sums from its goals. The lists by
 * status share one filter and one sort, and reservedByDevise builds on current(), while byId and
 * reservedByWallet scan the stored list directly. Nothing derived is kept, so each call reflects
 * the goals as they are and pays for its own scan.
 */
#include "features/goals/providers/goals_state.h"

#include <algorithm>

namespace {
// Strict weak order: equal deadlines, or equal progress without one, compare equal.
bool goalOrder(const Goal& a, const Goal& b)
{
    if (a.deadline && b.deadline)
        return *a.deadline < *b.deadline;
    // When just one goal has a deadline, it comes first.
    if (a.deadline != b.deadline)
        return a.deadline.has_value();
    // Without deadlines the more advanced goal leads: 0.8 comes before 0.3.
    return a.progress > b.progress;
}

QList<Goal> sortedWithStatus(const QList<Goal>& goals, GoalStatus status)
{
    QList<Goal> result;
    for (const Goal& goal : goals) {
        if (goal.status == status)
            result.append(goal);
    }
    // Goals that compare equal keep their order from the stored list.
    std::stable_sort(result.begin(), result.end(), goalOrder);
    return result;
}
} // namespace

GoalsState GoalsState::copyWith(const GoalsStateChanges& changes) const
{
    // An unset change keeps the old value, so a copy cannot return lastFetched to none.
    GoalsState next = *this;
    if (changes.goals)
        next.goals = *changes.goals;
    if (changes.hasLoaded)
        next.hasLoaded = *changes.hasLoaded;
    if (changes.isRefreshing)
        next.isRefreshing = *changes.isRefreshing;
    if (changes.lastFetched)
        next.lastFetched = changes.lastFetched;
    if (changes.error)
        next.error = changes.error;
    // Needed because a null error above means no change; coming last, it also wins over an error
    // given in the same call.
    if (changes.clearError)
        next.error = nullptr;
    return next;
}

QList<Goal> GoalsState::active() const
{
    return sortedWithStatus(goals, GoalStatus::Active);
}
QList<Goal> GoalsState::achieved() const
{
    return sortedWithStatus(goals, GoalStatus::Achieved);
}
QList<Goal> GoalsState::archived() const
{
    return sortedWithStatus(goals, GoalStatus::Archived);
}
QList<Goal> GoalsState::current() const
{
    // Each part is sorted on its own, so an achieved goal follows the active ones even if its
    // deadline is earlier.
    return active() + achieved();
}

std::optional<Goal> GoalsState::byId(qint64 id) const
{
    for (const Goal& goal : goals) {
        if (goal.id == id)
            return goal;
    }
    return std::nullopt;
}

QHash<qint64, double> GoalsState::reservedByWallet() const
{
    QHash<qint64, double> reserved;
    for (const Goal& goal : goals) {
        if (goal.status == GoalStatus::Archived)
            continue;
        // A wallet's sum starts at 0 on first access: two goals holding 100 and 50 in it give 150.
        for (const GoalAllocation& allocation : goal.heldAllocations())
            reserved[allocation.walletId] += allocation.amount;
    }
    return reserved;
}

QList<QPair<QString, double>> GoalsState::reservedByDevise() const
{
    // A list rather than a hash keeps each devise in the order in which current() first meets it.
    QList<QPair<QString, double>> sums;
    for (const Goal& goal : current()) {
        auto entry = std::find_if(sums.begin(), sums.end(), [&](const QPair<QString, double>& sum) {
            return sum.first == goal.devise;
        });
        if (entry == sums.end())
            sums.append({goal.devise, goal.allocated});
        else
            entry->second += goal.allocated;
    }
    return sums;
}
