/*
 * Translates the goal enums to and from the server's words. One table per enum serves both
 * directions: match looks up the word and wireOf looks up the value, so the two cannot drift
 * apart. Reading never fails, since an unmatched value takes the fallback chosen by the calling
 * function.
 */
#include "features/goals/models/goal_enums.h"

#include <array>
#include <utility>

namespace {
template <typename E, std::size_t N>
E match(const std::array<std::pair<E, const char*>, N>& table, const QJsonValue& value, E fallback)
{
    if (!value.isString())
        return fallback;
    const QString text = value.toString();
    for (const auto& [entry, wire] : table) {
        // The comparison is exact and case-sensitive: "Archived" does not match "archived" and
        // ends as the fallback, Active.
        if (text == QLatin1String(wire))
            return entry;
    }
    return fallback;
}

template <typename E, std::size_t N>
QString wireOf(const std::array<std::pair<E, const char*>, N>& table, E value)
{
    for (const auto& [entry, wire] : table) {
        if (entry == value)
            return QString::fromLatin1(wire);
    }
    // A value without a row gives an empty string, so a new enum value needs its row in the table.
    return {};
}

// The size is part of the type and must follow the rows: a row too many does not compile, while a
// row too few leaves an entry with a null word that match and wireOf would walk over.
constexpr std::array<std::pair<GoalKind, const char*>, 5> kKinds{{
    {GoalKind::Savings, "savings"},
    {GoalKind::Purchase, "purchase"},
    {GoalKind::Project, "project"},
    {GoalKind::Emergency, "emergency"},
    {GoalKind::Other, "other"},
}};

constexpr std::array<std::pair<GoalStatus, const char*>, 3> kStatuses{{
    {GoalStatus::Active, "active"},
    {GoalStatus::Achieved, "achieved"},
    {GoalStatus::Archived, "archived"},
}};

constexpr std::array<std::pair<GoalFeasibility, const char*>, 7> kFeasibilities{{
    {GoalFeasibility::Achieved, "achieved"},
    {GoalFeasibility::OnTrack, "on_track"},
    {GoalFeasibility::Tight, "tight"},
    {GoalFeasibility::Unrealistic, "unrealistic"},
    {GoalFeasibility::NoDeadline, "no_deadline"},
    {GoalFeasibility::Overdue, "overdue"},
    {GoalFeasibility::Unknown, "unknown"},
}};
} // namespace

QString apiValue(GoalKind kind)
{
    return wireOf(kKinds, kind);
}
QString apiValue(GoalStatus status)
{
    return wireOf(kStatuses, status);
}
QString apiValue(GoalFeasibility feasibility)
{
    return wireOf(kFeasibilities, feasibility);
}

GoalKind goalKindFromApi(const QJsonValue& value)
{
    return match(kKinds, value, GoalKind::Other);
}
GoalStatus goalStatusFromApi(const QJsonValue& value)
{
    return match(kStatuses, value, GoalStatus::Active);
}
GoalFeasibility goalFeasibilityFromApi(const QJsonValue& value)
{
    // Unknown is both the fallback and a word of its own, so the result does not tell a sent
    // "unknown" from an unreadable value.
    return match(kFeasibilities, value, GoalFeasibility::Unknown);
}

const QList<GoalKind>& allGoalKinds()
{
    // This list is separate from kKinds, so a new kind must be added to both. It is static because
    // a reference is returned, which must outlive the call.
    static const QList<GoalKind> kinds{GoalKind::Savings, GoalKind::Purchase, GoalKind::Project,
                                       GoalKind::Emergency, GoalKind::Other};
    return kinds;
}
