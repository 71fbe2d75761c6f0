/*
 * Checks how the registry joins the tours and guides of its areas into one list and finds a tour
 * by id. Each area has one provider, and registering an area again replaces the one it had. The
 * registry is shared by the whole program, so the test first empties every area and then fills the
 * few it needs.
 */
#include "features/tutorial/services/tutorial_registry.h"

#include <gtest/gtest.h>

namespace {
TutorialTour named(const QString& id)
{
    return {id, {{.title = {id, id}, .body = {id, id}}}};
}
} // namespace

TEST(TutorialRegistry, ToursAreJoinedInAreaOrderAndFoundByExactId)
{
    // The catalogue's own areas are registered at load; this test supplies its own.
    for (int area = 0; area <= static_cast<int>(TourArea::setup); ++area)
        TutorialRegistry::registerTours(static_cast<TourArea>(area), [] { return QList<TutorialTour>{}; });
    // Registered first but listed last, since the order comes from the area and not from the
    // calls.
    TutorialRegistry::registerTours(TourArea::profile,
                                    [] { return QList<TutorialTour>{named(QStringLiteral("profile"))}; });
    TutorialRegistry::registerTours(TourArea::home, [] {
        return QList<TutorialTour>{named(QStringLiteral("home")), named(QStringLiteral("profile"))};
    });
    TutorialRegistry::registerTours(TourArea::setup, [] { return QList<TutorialTour>{}; });
    TutorialRegistry::registerTours(TourArea::assistant,
                                    [] { return QList<TutorialTour>{named(QStringLiteral("ask_zelk"))}; });

    QStringList ids;
    for (const TutorialTour& tour : allTutorialTours())
        ids.append(tour.id);
    // "profile" comes twice, once from the home area and once from its own: the joined list keeps
    // duplicates.
    EXPECT_EQ(ids, (QStringList{"home", "profile", "ask_zelk", "profile"}));
    EXPECT_EQ(tutorialTourById(QStringLiteral("ask_zelk"))->id, QStringLiteral("ask_zelk"));
    // Ids are case sensitive, so "Home" does not find "home".
    EXPECT_FALSE(tutorialTourById(QStringLiteral("Home")).has_value());
    // The lookup goes by tour id: the setup area exists but holds no tour.
    EXPECT_FALSE(tutorialTourById(QStringLiteral("setup")).has_value());

    for (int area = 0; area <= static_cast<int>(GuideArea::profile); ++area)
        TutorialRegistry::registerGuides(static_cast<GuideArea>(area), [] { return QList<HelpGuide>{}; });
    TutorialRegistry::registerGuides(GuideArea::home, [] {
        return QList<HelpGuide>{{.id = QStringLiteral("home"), .title = {}, .summary = {}, .sections = {}}};
    });
    TutorialRegistry::registerGuides(GuideArea::setup, [] {
        return QList<HelpGuide>{{.id = QStringLiteral("setup"), .title = {}, .summary = {}, .sections = {}}};
    });
    ASSERT_EQ(allHelpGuides().size(), 2);
    // Registered after home, yet first in the list: setup comes before home among the guide areas.
    EXPECT_EQ(allHelpGuides().first().id, QStringLiteral("setup"));
}
