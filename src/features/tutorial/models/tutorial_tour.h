#pragma once
// A guided tour: its id names the per-user seen flag and is what replay
// requests carry; desktop steps, when given, replace the steps on desktop.
#include "features/tutorial/models/tutorial_step.h"

#include <QList>
#include <optional>

struct TutorialTour {
    QString id;
    QList<TutorialStep> steps;
    std::optional<QList<TutorialStep>> desktopSteps = {};

    // The steps to play in one layout: the desktop list unchanged, else the
    // steps adapted to the layout (desk overrides applied, other-layout steps dropped).
    QList<TutorialStep> stepsFor(bool desktop) const;
};
