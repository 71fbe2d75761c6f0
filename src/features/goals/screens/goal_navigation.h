#pragma once
// Where the goal views lead: a goal's page pushed over the current one, and
// the goal routes of the application's router. None of them waits.
#include <QString>
#include <QVariant>

// Pushes the goal's page as a page of its own (not through a location), under `routeName`.
void pushGoalDetailPage(qint64 goalId, const QString& routeName = QStringLiteral("goal-detail"));
// Pushes a location of the router ("/goals", "/goals/7", "/add-expense" with its extra).
void pushGoalLocation(const QString& location, const QVariant& extra = {});
