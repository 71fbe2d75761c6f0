#pragma once
// The server's analysis of one goal: what is left, the monthly effort, the
// user's capacity, the verdict, the pace and the cuts that would help.
#include "features/goals/models/goal_enums.h"

#include <QDate>
#include <QJsonObject>
#include <QList>
#include <QMap>
#include <QString>
#include <optional>

struct GoalCutSuggestion {
    // Language code -> category name.
    QMap<QString, QString> name;
    double monthlyAverage = 0;
    double suggestedCut = 0;

    static GoalCutSuggestion fromJson(const QJsonObject& json);
    // The name in `languageCode`, else the French one, else the English one, else "".
    QString nameFor(const QString& languageCode) const;
    bool operator==(const GoalCutSuggestion&) const = default;
};

struct GoalPlan {
    double remaining = 0;
    std::optional<double> monthlyNeeded;
    // Absent when the history is too short.
    std::optional<double> capacityMonthly;
    double committedMonthly = 0;
    std::optional<double> availableCapacity;
    GoalFeasibility feasibility = GoalFeasibility::Unknown;
    double paceMonthly = 0;
    std::optional<QDate> projectedDate;
    std::optional<QDate> suggestedDeadline;
    QList<GoalCutSuggestion> cutSuggestions;

    // Throws JsonFormatError when "cutSuggestions" is present and not a list.
    static GoalPlan fromJson(const QJsonObject& json);
    bool operator==(const GoalPlan&) const = default;
};
