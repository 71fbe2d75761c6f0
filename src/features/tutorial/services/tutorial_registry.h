#pragma once
// The catalogue of tours and help guides, gathered area by area in a fixed
// order. Each area of the catalogue registers its own list once at start-up
// (a file-scope registration), so the lists are read afresh on every call.
#include "features/tutorial/models/help_guide.h"
#include "features/tutorial/models/tutorial_tour.h"

#include <QList>
#include <functional>
#include <optional>

// In the order the lists are joined.
enum class TourArea {
    home,
    transactions,
    assistant,
    planning,
    budget,
    wallets,
    analytics,
    subscriptions,
    goals,
    profile,
    setup
};
enum class GuideArea {
    setup,
    home,
    transactions,
    wallets,
    planning,
    budget,
    goals,
    subscriptions,
    assistant,
    analytics,
    profile
};

namespace TutorialRegistry {
// Returns true, for use in a file-scope initialiser; a later registration of an area replaces it.
bool registerTours(TourArea area, std::function<QList<TutorialTour>()> tours);
bool registerGuides(GuideArea area, std::function<QList<HelpGuide>()> guides);
} // namespace TutorialRegistry

QList<TutorialTour> allTutorialTours();
// The first tour with exactly this id.
std::optional<TutorialTour> tutorialTourById(const QString& id);
QList<HelpGuide> allHelpGuides();
