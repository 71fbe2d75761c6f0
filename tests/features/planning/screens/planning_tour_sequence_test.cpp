// The planning tab's tour sequence: the planning tour, then the section's
// tour; a skipped planning tour does not start the next one at once.
#include "features/planning/screens/planning_screen.h"
#include "features/tutorial/services/tutorial_service.h"
#include "features/tutorial/widgets/tutorial_overlay.h"
#include "support/platform_doubles.h"
#include "support/signed_in.h"
#include "ui/kit/desktop_layout.h"
#include "ui/navigation/selected_bottom_nav_index_provider.h"
#include "ui/theme/motion.h"
#include "ui/widgets/modal_layer.h"

#include <QTest>
#include <QTimer>
#include <QVBoxLayout>
#include <gtest/gtest.h>

namespace {
// Plays real tours on a real tab, with a timer in the place of the user. The order of the tours is
// read from `played`.
class PlanningTourSequence : public testing::Test {
  protected:
    void SetUp() override
    {
        Motion::setReduced(true);
        signInToStandIn();
        ProviderContainer::setCurrent(std::make_shared<ProviderContainer>());
        // Selects the planning tab's slot before the tab is built, so that the tab opens as the
        // selected one.
        ProviderContainer::current().notifier(selectedBottomNavIndexProvider)->set(3);
        window.resize(1200, 860);
        (new DesktopLayout(&window))->set(true, false);
        (new QVBoxLayout(&window))->setContentsMargins(0, 0, 0, 0);
    }
    void TearDown() override
    {
        // The tab goes while the container is still current. Left to its parent window, it would
        // be destroyed only after this method.
        delete tab;
        ProviderContainer::setCurrent(nullptr);
        Motion::setReduced(false);
    }

    // Opens the tab with a player that plays each tour for real (one step) and
    // ends the planning tour by `planningEnd` (a skip or its last step).
    void openTab(bool skipPlanning)
    {
        tab = new PlanningScreen;
        tab->setTourPlayer([this, skipPlanning](QWidget* context, QString id) -> QCoro::Task<void> {
            // Noted before the overlay shows, so the list tells which tours started, not which
            // ones ended.
            played.append(id);
            TutorialTour tour{id, {{.title = {QStringLiteral("Titre"), QStringLiteral("Title")},
                                    .body = {QStringLiteral("Texte"), QStringLiteral("Text")}}}};
            // The timer must be set before the tour is awaited, since that wait lasts until the
            // overlay ends. It fires 50 ms later, when the overlay is open.
            QTimer::singleShot(50, &window, [this, id, skipPlanning] {
                for (ModalLayer* layer : ModalLayer::openOn(&window)) {
                    // The condition covers both tests: only the planning tour is closed, and only
                    // when asked. With a single step, `next` ends a tour as played.
                    if (auto* overlay = qobject_cast<TutorialOverlay*>(layer))
                        skipPlanning && id == u"planning" ? overlay->close() : overlay->next();
                }
            });
            co_await TutorialService::instance().show(context, std::move(tour));
        });
        window.layout()->addWidget(tab);
        window.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    }

    // Declared first, so the platform doubles are installed before the window is made.
    std::shared_ptr<TestPlatform> platform = TestPlatform::install();
    QWidget window;
    PlanningScreen* tab = nullptr;
    QStringList played;
};
} // namespace

TEST_F(PlanningTourSequence, ThePlanningTourPlayedToItsEndLeadsToTheSectionsTour)
{
    openTab(false);
    // The count alone would be reached as soon as the second tour starts, so the end of the
    // sequence is awaited too.
    ASSERT_TRUE(QTest::qWaitFor([&] { return played.size() == 2 && !tab->toursRunning(); }, 15000));
    EXPECT_EQ(played, QStringList({"planning", "budget"}));
}

TEST_F(PlanningTourSequence, ASkippedPlanningTourDoesNotStartTheSectionsTourAtOnce)
{
    openTab(true);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !played.isEmpty() && !tab->toursRunning(); }, 15000));
    // Gives a section tour that wrongly follows the time to appear.
    QTest::qWait(300);
    EXPECT_EQ(played, QStringList({"planning"}));
    // The skipped tour must leave no overlay behind.
    EXPECT_TRUE(ModalLayer::openOn(&window).isEmpty());
}
