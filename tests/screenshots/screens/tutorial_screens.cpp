// The tour overlay over the main view: a step on a sidebar entry (card on its
// right) and a later step on the toolbar bell (card under it).
#include "app/desktop/desktop_frame.h"
#include "app/desktop/toolbar.h"
#include "features/home/screens/home_screen.h"
#include "features/tutorial/desk_tutorial_keys.h"
#include "features/tutorial/widgets/tutorial_card.h"
#include "features/tutorial/widgets/tutorial_overlay.h"
#include "screenshots/screenshot_app.h"
#include "screenshots/screenshot_registry.h"
#include "support/signed_in.h"

#include <QTest>
#include <gtest/gtest.h>

namespace {
// Titles and bodies are pairs, French first and English second. The first two steps point at a
// widget by its key; the last has no target and stands for a step without a spotlight. The length
// of this list is the 3 in the counter that checkStep() expects.
QList<TutorialStep> sampleSteps()
{
    return {
        {.title = {QStringLiteral("Votre accueil"), QStringLiteral("Your home")},
         .body = {QStringLiteral("Touchez l'accueil pour revenir à vos soldes et au mois en cours."),
                  QStringLiteral("Tap home to come back to your balances and the current month.")},
         .target = DeskTutorialKeys::navHome,
         .padding = 4,
         .radius = 12},
        {.title = {QStringLiteral("Notifications"), QStringLiteral("Notifications")},
         .body = {QStringLiteral("Touchez la cloche pour lire vos alertes de budget et vos rappels."),
                  QStringLiteral("Tap the bell to read your budget alerts and reminders.")},
         .target = DeskTutorialKeys::toolbarBell,
         .padding = 6,
         .radius = 14,
         .circle = true},
        {.title = {QStringLiteral("C'est parti"), QStringLiteral("You're all set")},
         .body = {QStringLiteral("Revoyez ce guide à tout moment depuis l'aide."),
                  QStringLiteral("Replay this tour at any time from the help center.")}},
    };
}

// The main view of the stand-in server's demo user, laid out with their home, with the tour settled on
// step `index`.
QWidget* homeWithTour(int index)
{
    signInToStandIn();
    QWidget* app = ScreenshotApp::at(QStringLiteral("/"));
    app->resize(1280, 820);
    app->show();
    EXPECT_TRUE(QTest::qWaitForWindowExposed(app));
    // The tour needs its targets in their final place. The wait ends once the home shows its
    // dashboard and the toolbar has the user's first name, that is, once the signed-in data has
    // reached both.
    EXPECT_TRUE(QTest::qWaitFor(
        [app] {
            const auto* home = app->findChild<HomeScreen*>();
            const auto* frame = app->findChild<DesktopFrame*>();
            return home && home->content() == HomeScreen::Content::dashboard && frame &&
                   !frame->toolbar()->state().firstName.isEmpty();
        },
        10000));
    QWidget* anchor = app->findChild<QWidget*>(DeskTutorialKeys::navHome);
    TutorialOverlay* overlay = TutorialOverlay::open(anchor ? anchor : app, sampleSteps(), true);
    // The loop settles on each step before it leaves it. For index 1 it waits for step 0, calls
    // next(), then waits for step 1; for index 0 it only waits, so the opening movement is also
    // over when the picture is taken.
    for (int i = 0; i <= index; ++i) {
        if (i > 0)
            overlay->next();
        EXPECT_TRUE(QTest::qWaitFor([&] { return !overlay->isMoving() && overlay->index() == i; }, 5000));
    }
    return app;
}

// Made for the first two steps only: it expects a spotlight and a "Next" button.
void checkStep(QWidget* app, const ScreenshotVariant& v, int index, const QString& titleFr,
               const QString& titleEn)
{
    auto* overlay = app->findChild<TutorialOverlay*>();
    ASSERT_NE(overlay, nullptr);
    EXPECT_TRUE(overlay->spotlight().has_value());
    // Steps are counted from 0 in the code and from 1 on the card, so index 0 reads "1 / 3".
    EXPECT_EQ(overlay->card()->counterText(), QStringLiteral("%1 / 3").arg(index + 1));
    EXPECT_EQ(overlay->card()->titleText(), v.french ? titleFr : titleEn);
    // The sample bodies say "Touchez" and "Tap", while the card must speak of a mouse: "Tap home
    // to come back" has to reach the screen beginning with "Click ".
    EXPECT_TRUE(overlay->card()->bodyText().startsWith(v.french ? QStringLiteral("Cliquez sur ")
                                                                : QStringLiteral("Click ")));
    EXPECT_EQ(overlay->card()->nextLabel(), v.french ? QStringLiteral("Suivant") : QStringLiteral("Next"));
}
} // namespace

ZELK_SCREENSHOT(
    QStringLiteral("tutorial-overlay-sidebar"), [](const ScreenshotVariant&) { return homeWithTour(0); },
    [](QWidget* app, const ScreenshotVariant& v) {
        checkStep(app, v, 0, QStringLiteral("Votre accueil"), QStringLiteral("Your home"));
        auto* overlay = app->findChild<TutorialOverlay*>();
        // A sidebar entry: the card stands on its right.
        EXPECT_GE(overlay->card()->geometry().left(), overlay->spotlight()->right());
    });

ZELK_SCREENSHOT(
    QStringLiteral("tutorial-overlay-toolbar"), [](const ScreenshotVariant&) { return homeWithTour(1); },
    [](QWidget* app, const ScreenshotVariant& v) {
        checkStep(app, v, 1, QStringLiteral("Notifications"), QStringLiteral("Notifications"));
        auto* overlay = app->findChild<TutorialOverlay*>();
        // The bell sits in the toolbar at the top, so its card goes below the spotlight. Being the
        // second step, it also has one to go back to.
        EXPECT_GE(overlay->card()->geometry().top(), overlay->spotlight()->bottom());
        EXPECT_TRUE(overlay->card()->hasPrevious());
    });
