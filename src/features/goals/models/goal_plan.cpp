/*
 * Converts the server's analysis of a goal into typed fields and picks a category name by
 * language. GoalPlan::fromJson passes each object of the cut list to GoalCutSuggestion::fromJson,
 * which fills the map that nameFor searches later. Figures that may be unknown stay optional, so
 * an absent one is not mistaken for a real 0.
 */
#include "features/goals/models/goal_plan.h"

#include "features/goals/models/goal_fields.h"

using namespace GoalFields;

GoalCutSuggestion GoalCutSuggestion::fromJson(const QJsonObject& json)
{
    GoalCutSuggestion suggestion;
    const QJsonValue name = json.value("name");
    if (name.isObject()) {
        const QJsonObject names = name.toObject();
        for (auto it = names.begin(); it != names.end(); ++it)
            suggestion.name.insert(it.key(), toText(it.value()));
    } else {
        // A name that is not an object is stored under both fallback codes, so nameFor finds it
        // whatever language is asked for.
        const QString text = toText(name);
        suggestion.name.insert(QStringLiteral("fr"), text);
        suggestion.name.insert(QStringLiteral("en"), text);
    }
    suggestion.monthlyAverage = toDouble(json.value("monthlyAverage"));
    suggestion.suggestedCut = toDouble(json.value("suggestedCut"));
    return suggestion;
}

QString GoalCutSuggestion::nameFor(const QString& languageCode) const
{
    // The order sets the priority: with "fr" and "en" stored, "en" gives the English name and "de"
    // gives the French one.
    for (const QString& code : {languageCode, QStringLiteral("fr"), QStringLiteral("en")}) {
        if (const auto found = name.constFind(code); found != name.constEnd())
            return *found;
    }
    return {};
}

GoalPlan GoalPlan::fromJson(const QJsonObject& json)
{
    GoalPlan plan;
    plan.remaining = toDouble(json.value("remaining"));
    plan.monthlyNeeded = toDoubleOrNull(json.value("monthlyNeeded"));
    plan.capacityMonthly = toDoubleOrNull(json.value("capacityMonthly"));
    plan.committedMonthly = toDouble(json.value("committedMonthly"));
    plan.availableCapacity = toDoubleOrNull(json.value("availableCapacity"));
    plan.feasibility = goalFeasibilityFromApi(json.value("feasibility"));
    plan.paceMonthly = toDouble(json.value("paceMonthly"));
    plan.projectedDate = toDay(json.value("projectedDate"));
    plan.suggestedDeadline = toDay(json.value("suggestedDeadline"));
    plan.cutSuggestions = toList<GoalCutSuggestion>(json.value("cutSuggestions"), "cutSuggestions",
                                                    &GoalCutSuggestion::fromJson);
    return plan;
}
