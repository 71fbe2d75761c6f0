#pragma once
// The colours a goal is drawn in, wherever it shows: its kind's colour, and
// its accent (gold once achieved).
#include "features/goals/models/goal.h"

#include <QColor>

// Gold for an achieved goal, else its kind's colour (archived goals keep theirs).
QColor goalAccent(const Goal& goal);
QColor goalKindColor(GoalKind kind);
