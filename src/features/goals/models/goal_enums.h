#pragma once
// The three enumerations of the goal records, with the texts the server
// writes for them. A wire value matches only by exact, case-sensitive text;
// anything else reads as the enumeration's fallback.
#include <QJsonValue>
#include <QList>
#include <QString>

enum class GoalKind { Savings, Purchase, Project, Emergency, Other };
enum class GoalStatus { Active, Achieved, Archived };
enum class GoalFeasibility { Achieved, OnTrack, Tight, Unrealistic, NoDeadline, Overdue, Unknown };

QString apiValue(GoalKind kind);
QString apiValue(GoalStatus status);
QString apiValue(GoalFeasibility feasibility);

// Fallbacks: Other, Active, Unknown.
GoalKind goalKindFromApi(const QJsonValue& value);
GoalStatus goalStatusFromApi(const QJsonValue& value);
GoalFeasibility goalFeasibilityFromApi(const QJsonValue& value);

// In declaration order; tables indexed by kind follow it.
const QList<GoalKind>& allGoalKinds();
