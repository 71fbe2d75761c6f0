/*
 * Keeps one list-building function per area and calls them in enum order whenever tours or guides
 * are asked for, so a new registration is seen by the next call.
 */
#include "features/tutorial/services/tutorial_registry.h"

#include <array>

namespace {
// The last enumerator plus one: setup is 10, so there are 11 slots. An enumerator added after it
// must be named here, or its index would fall outside the array.
constexpr std::size_t kTourAreas = static_cast<std::size_t>(TourArea::setup) + 1;
constexpr std::size_t kGuideAreas = static_cast<std::size_t>(GuideArea::profile) + 1;

// Function-local: registrations run during static initialisation of other files.
std::array<std::function<QList<TutorialTour>()>, kTourAreas>& tourAreas()
{
    static std::array<std::function<QList<TutorialTour>()>, kTourAreas> areas;
    return areas;
}

std::array<std::function<QList<HelpGuide>()>, kGuideAreas>& guideAreas()
{
    static std::array<std::function<QList<HelpGuide>()>, kGuideAreas> areas;
    return areas;
}

template <typename T, typename Areas> QList<T> joined(const Areas& areas)
{
    QList<T> all;
    for (const auto& area : areas) {
        // An area with nothing registered holds an empty function, and calling that would throw.
        if (area)
            all.append(area());
    }
    return all;
}
} // namespace

bool TutorialRegistry::registerTours(TourArea area, std::function<QList<TutorialTour>()> tours)
{
    tourAreas()[static_cast<std::size_t>(area)] = std::move(tours);
    return true;
}

bool TutorialRegistry::registerGuides(GuideArea area, std::function<QList<HelpGuide>()> guides)
{
    guideAreas()[static_cast<std::size_t>(area)] = std::move(guides);
    return true;
}

QList<TutorialTour> allTutorialTours()
{
    return joined<TutorialTour>(tourAreas());
}

std::optional<TutorialTour> tutorialTourById(const QString& id)
{
    for (const TutorialTour& tour : allTutorialTours()) {
        if (tour.id == id)
            return tour;
    }
    return std::nullopt;
}

QList<HelpGuide> allHelpGuides()
{
    return joined<HelpGuide>(guideAreas());
}
