#pragma once
// The sums that sit above the goal cards, in one currency: what is set aside,
// what is targeted, and the part of each target already covered, so that money
// beyond one goal's target neither shortens what is left for the others nor
// lifts their progress.
#include "features/goals/models/goal.h"

#include <QList>
#include <QString>

struct GoalTotals {
    double setAside = 0; // every allocated amount, beyond its target too
    double target = 0;
    double covered = 0; // each goal's allocated up to its target
    double left = 0;    // each goal's target less its allocated, where positive

    // Covered over targeted, within 0..1; 0 without a target.
    double progress() const;
};

// Over the goals whose currency is `currency`; the others are never converted.
GoalTotals goalTotals(const QList<Goal>& goals, const QString& currency);
