#pragma once
// One card of a tour. A target is the object name of the control to spotlight
// (a tour key, "tuto-…"); without one the card stands alone in the middle.
#include "features/tutorial/models/l.h"

#include <optional>

struct TutorialStep {
    L title;
    L body;
    QString target = {};
    qreal padding = 8;
    qreal radius = 16;
    bool circle = false;
    bool mobileOnly = false;
    bool desktopOnly = false;
    QString deskTarget = {};
    std::optional<L> deskTitle = {};
    std::optional<L> deskBody = {};
    std::optional<bool> deskCircle = {};

    bool operator==(const TutorialStep&) const = default;
};
