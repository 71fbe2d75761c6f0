/*
 * Picks the steps for a layout, either the desktop list as it stands or the common steps filtered
 * and, on desktop, merged with their overrides.
 */
#include "features/tutorial/models/tutorial_tour.h"

QList<TutorialStep> TutorialTour::stepsFor(bool desktop) const
{
    if (desktop && desktopSteps)
        return *desktopSteps;
    QList<TutorialStep> result;
    for (const TutorialStep& step : steps) {
        if (!desktop) {
            if (!step.desktopOnly)
                result.append(step);
            continue;
        }
        if (step.mobileOnly)
            continue;
        // The desk fields and layout flags stay at their defaults, since their effect is already
        // merged in.
        TutorialStep desk;
        desk.title = step.deskTitle.value_or(step.title);
        desk.body = step.deskBody.value_or(step.body);
        desk.target = step.deskTarget.isEmpty() ? step.target : step.deskTarget;
        desk.padding = step.padding;
        desk.radius = step.radius;
        desk.circle = step.deskCircle.value_or(step.circle);
        result.append(desk);
    }
    return result;
}
