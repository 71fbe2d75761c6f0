/*
 * Opens the language and onboarding screens on a small router with blank target pages and drives
 * them by mouse and by keyboard. Input reaches a screen, the screen changes its own state, and
 * only later steps touch what the tests read afterwards: the router's location, the language in
 * the current provider container and the stored preferences. The container has to be current
 * before a screen is built, and a screen has to be shown and its window active before focus can be
 * checked. Screens live in the test bodies, so they are gone before the fixture takes the
 * container away.
 */
#include "app/onboarding/language_selection_screen.h"
#include "app/onboarding/onboarding_page.h"
#include "app/onboarding/onboarding_screen.h"
#include "core/localization/localization_notifier.h"
#include "features/auth/widgets/entry_theme.h"
#include "support/keyboard_probe.h"
#include "support/platform_doubles.h"
#include "support/run_task.h"
#include "ui/kit/desk_focus_ring.h"
#include "ui/kit/desk_menu_popup.h"
#include "ui/navigation/router.h"
#include "ui/widgets/language_switcher.h"

#include <QApplication>
#include <QLabel>
#include <QMouseEvent>
#include <QPushButton>
#include <QTest>
#include <gtest/gtest.h>

namespace {
// The path doubles as the name, and the page is a bare QWidget: the tests compare
// router.location(), so the targets need no real screens behind them.
RouteDefinition route(const QString& path)
{
    RouteDefinition definition;
    definition.path = path;
    definition.name = path;
    definition.builder = [](const RouteMatch&, Router&) -> QWidget* { return new QWidget; };
    return definition;
}

// Each test gets a new fixture object. Its members are initialised before SetUp runs, so the
// platform double is already installed when the container is made current.
class StartScreens : public testing::Test {
  protected:
    void SetUp() override { ProviderContainer::setCurrent(std::make_shared<ProviderContainer>()); }
    void TearDown() override { ProviderContainer::setCurrent(nullptr); }

    std::shared_ptr<TestPlatform> platform = TestPlatform::install();
    // Besides the two screens' own paths, the table needs "/splash" and "/auth", the places the
    // screens are expected to leave for.
    Router router{{route("/splash"), route("/auth"), route("/onboarding"), route("/language-selection")},
                  QStringLiteral("/language-selection")};
};
} // namespace

TEST_F(StartScreens, TheLanguageChoiceTakesEffectOnlyOnContinue)
{
    LanguageSelectionScreen screen(router);
    screen.resize(480, 760);
    screen.show();
    // findChild goes by object name, so each card must keep a QLabel named cardName for this
    // lookup to resolve.
    const auto nameOf = [&](AppLanguage language) {
        return screen.card(language)->findChild<QLabel*>(QStringLiteral("cardName"))->text();
    };
    EXPECT_EQ(nameOf(AppLanguage::french), QStringLiteral("Français"));
    EXPECT_EQ(nameOf(AppLanguage::english), QStringLiteral("English"));
    EXPECT_FALSE(screen.continueButton()->isEnabled());
    // French is clicked first so that the second click has a selection to replace; a single click
    // could not show that the cards exclude each other.
    QTest::mouseClick(screen.card(AppLanguage::french), Qt::LeftButton);
    QTest::mouseClick(screen.card(AppLanguage::english), Qt::LeftButton);
    EXPECT_TRUE(screen.card(AppLanguage::english)->isChecked());
    EXPECT_FALSE(screen.card(AppLanguage::french)->isChecked()); // one selection
    EXPECT_TRUE(screen.continueButton()->isEnabled());
    // Still French until continue.
    EXPECT_EQ(screen.continueButton()->text(), QStringLiteral("Continuer"));
    // A click on a card may change neither the provider's language nor the store. The key must be
    // absent, not merely hold the old value.
    EXPECT_EQ(ProviderContainer::current().read(localizationProvider), AppLanguage::french);
    EXPECT_FALSE(platform->preferences->values.contains(LocalizationNotifier::kLanguageKey));

    QTest::mouseClick(screen.continueButton(), Qt::LeftButton);
    // Read straight after the click, with no wait in between: the button must already be disabled,
    // so a second click cannot start the change again.
    EXPECT_TRUE(screen.isBusy());
    EXPECT_FALSE(screen.continueButton()->isEnabled());
    // The wait runs the event loop until the route moves or 2000 ms have passed. The provider and
    // the stored code are read after it, so both must be in place by the time the route changes.
    EXPECT_TRUE(QTest::qWaitFor([&] { return router.location() == Router::kSplashLocation; }, 2000));
    EXPECT_EQ(ProviderContainer::current().read(localizationProvider), AppLanguage::english);
    EXPECT_EQ(platform->preferences->values.value(LocalizationNotifier::kLanguageKey).toString(), "en");
}

// A style sheet set on a parent also applies to its children in Qt. The screen is therefore placed
// under a widget with the entry sheet, and the colour each label ends up with is measured.
TEST_F(StartScreens, TheLanguageScreenWritesDarkOnItsWhiteInsideTheBlueEntryLayout)
{
    // The entry layout writes every label white; the language screen keeps its own white background.
    QWidget entry;
    entry.setStyleSheet(EntryTheme::onBlueStyleSheet());
    auto* screen = new LanguageSelectionScreen(router, &entry);
    entry.resize(480, 760);
    screen->resize(480, 760);
    entry.show();
    // Qt applies style sheet colours when a widget is polished, at the latest when it is first
    // shown, so the palettes are read after the window is up.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&entry));
    QStringList checked;
    for (QLabel* label : screen->findChildren<QLabel*>()) {
        // Labels inside the cards have another parent and are passed over; those with no text have
        // no colour to see.
        if (label->text().isEmpty() || label->parentWidget() != screen)
            continue;
        checked << label->text();
        // Lightness runs from 0 to 255, so a value under 128 lies in the dark half; white gives
        // 255 and fails. foregroundRole() names the role the label really paints its text with.
        EXPECT_LT(label->palette().color(label->foregroundRole()).lightness(), 128)
            << label->text().toStdString();
    }
    // Without the count the test would pass on an empty loop, having compared no colour at all.
    EXPECT_EQ(checked.size(), 2) << "the title and the subtitle";
    EXPECT_TRUE(checked.contains(QStringLiteral("Choisissez votre langue")));
}

// Covers both ways out: turning all the pages and pressing the last button, then pressing Skip on
// a new visit. The inner block destroys the first screen before the second is built on the same
// router.
TEST_F(StartScreens, OnboardingPagesLeadToSignIn)
{
    {
        router.go(QStringLiteral("/onboarding"));
        OnboardingScreen screen(router);
        screen.resize(480, 760);
        screen.show();
        EXPECT_TRUE(screen.page(0)->hasImage());
        EXPECT_EQ(screen.nextButton()->text(), QStringLiteral("Suivant"));
        QTest::mouseClick(screen.nextButton(), Qt::LeftButton);
        EXPECT_EQ(screen.currentIndex(), 1);
        // Turning a page changes the screen's own index and leaves the route alone.
        EXPECT_EQ(router.location(), QStringLiteral("/onboarding"));

        // A drag to the left turns the page; the label follows.
        QTest::mousePress(&screen, Qt::LeftButton, {}, QPoint(400, 300));
        // A move event names no button as its cause, so Qt::NoButton comes first and the held
        // Qt::LeftButton second. From x = 400 to x = 100 the drag covers 300 of the 480 pixels,
        // and sendEvent delivers it at once, ahead of the release.
        QMouseEvent move(QEvent::MouseMove, QPointF(100, 300), screen.mapToGlobal(QPointF(100, 300)),
                         Qt::NoButton, Qt::LeftButton, {});
        QApplication::sendEvent(&screen, &move);
        QTest::mouseRelease(&screen, Qt::LeftButton, {}, QPoint(100, 300));
        EXPECT_EQ(screen.currentIndex(), 2);
        EXPECT_EQ(screen.nextButton()->text(), QStringLiteral("Commencer"));

        // The switcher redraws the pages in the new language at once.
        EXPECT_TRUE(screen.languageSwitcher()->isVisible());
        runTask(
            ProviderContainer::current().notifier(localizationProvider)->setLanguage(AppLanguage::english));
        // Polled, so it does not matter whether the redraw comes during setLanguage or on a later
        // turn of the event loop.
        EXPECT_TRUE(QTest::qWaitFor(
            [&] { return screen.nextButton()->text() == QStringLiteral("Get Started"); }, 2000));
        EXPECT_EQ(screen.page(2)->title(), QStringLiteral("You're in good company"));
        EXPECT_EQ(screen.skipButton()->text(), QStringLiteral("Skip"));

        // On the last page the same button leaves for sign-in instead of turning. That it still
        // does so here shows that the language switch kept the page.
        QTest::mouseClick(screen.nextButton(), Qt::LeftButton);
        EXPECT_EQ(router.location(), QStringLiteral("/auth"));
    }
    router.go(QStringLiteral("/onboarding"));
    OnboardingScreen screen(router);
    screen.resize(480, 760);
    screen.show();
    // A synthetic click could reach a button that a user cannot see, so its visibility and height
    // are checked first.
    ASSERT_TRUE(screen.skipButton()->isVisible());
    EXPECT_GT(screen.skipButton()->height(), 0);
    QTest::mouseClick(screen.skipButton(), Qt::LeftButton);
    EXPECT_EQ(router.location(), QStringLiteral("/auth"));
}

// The keyboard alone: Next has the focus on opening, the Tab stops are the
// controls (never the picture behind them), Enter and the arrows turn pages.
TEST_F(StartScreens, TheKeyboardAloneTurnsTheOnboardingPages)
{
    router.go(QStringLiteral("/onboarding"));
    OnboardingScreen screen(router);
    DeskKeyboard::markScope(&screen, true); // as the router's view marks its pages
    screen.resize(480, 760);
    KeyboardProbe keys(&screen);
    screen.show();
    screen.activateWindow();
    // Qt gives keyboard focus to widgets of the active window, so activation is waited for before
    // any focus check.
    ASSERT_TRUE(QTest::qWaitForWindowActive(&screen));
    ASSERT_TRUE(keys.waitFocusOn(screen.nextButton())) << KeyboardProbe::focusName();

    const KeyboardProbe::Walk walk = keys.walkTabs(&screen);
    EXPECT_EQ(walk.report(), "");
    // The walk begins on Next, which is therefore not among its stops. The list comparison also
    // fixes the order: the language switcher, then Skip.
    const QList<QWidget*> others{screen.languageSwitcher(), screen.skipButton()};
    EXPECT_EQ(walk.stops, others) << walk.path();

    // The walk must end where it began, or Return would press some other control.
    ASSERT_TRUE(keys.waitFocusOn(screen.nextButton())) << KeyboardProbe::focusName();
    keys.press(Qt::Key_Return);
    EXPECT_EQ(screen.currentIndex(), 1);
    // Return has moved the index from 0 to 1; Right takes it to 2 and Left back to 1, all within
    // the same route.
    keys.press(Qt::Key_Right);
    EXPECT_EQ(screen.currentIndex(), 2);
    keys.press(Qt::Key_Left);
    EXPECT_EQ(screen.currentIndex(), 1);
    EXPECT_EQ(router.location(), QStringLiteral("/onboarding"));
}

// The first page of all shows where the keyboard starts: its first card has
// the ring before any key, even after a click elsewhere.
TEST_F(StartScreens, TheLanguageScreenShowsItsFirstFocus)
{
    QWidget elsewhere;
    elsewhere.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&elsewhere));
    KeyboardProbe keys(&elsewhere);
    // Makes the pointer the last input used before the screen opens, the case in which a ring tied
    // to key presses would be missing.
    QTest::mouseClick(&elsewhere, Qt::LeftButton);
    LanguageSelectionScreen screen(router);
    DeskKeyboard::markScope(&screen, true); // as the router's view marks its pages
    screen.resize(480, 760);
    screen.show();
    screen.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&screen));
    QPushButton* french = screen.card(AppLanguage::french);
    ASSERT_TRUE(keys.waitFocusOn(french)) << KeyboardProbe::focusName();
    // Holding the focus and showing the ring are separate conditions, so the ring gets a wait of
    // its own.
    EXPECT_TRUE(waitFor([&] { return DeskFocusRing::shows(french); }));
}

// The languages answer the arrows; Enter or Space picks one; Enter on the one
// picked continues, as the button would.
TEST_F(StartScreens, TheKeyboardPicksALanguageThenEnterContinues)
{
    LanguageSelectionScreen screen(router);
    DeskKeyboard::markScope(&screen, true); // as the router's view marks its pages
    screen.resize(480, 760);
    KeyboardProbe keys(&screen);
    screen.show();
    screen.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&screen));
    QPushButton* french = screen.card(AppLanguage::french);
    QPushButton* english = screen.card(AppLanguage::english);
    ASSERT_TRUE(keys.waitFocusOn(french)) << KeyboardProbe::focusName();
    const KeyboardProbe::Walk walk = keys.walkTabs(&screen);
    EXPECT_EQ(walk.report(), "");
    // With nothing selected the continue button is disabled, and Qt's Tab order passes over
    // disabled widgets. Starting from French, that leaves English as the one stop.
    EXPECT_EQ(walk.stops, QList<QWidget*>{english}) << "continue waits for a choice: " << walk.path();

    ASSERT_TRUE(keys.waitFocusOn(french)) << KeyboardProbe::focusName();
    keys.press(Qt::Key_Space);
    EXPECT_EQ(screen.selected(), AppLanguage::french);
    keys.press(Qt::Key_Down);
    EXPECT_EQ(KeyboardProbe::focus(), english);
    EXPECT_EQ(screen.selected(), AppLanguage::french) << "the arrows move, they do not pick";
    // English has the focus but French is still the selected one, so this Return picks English and
    // must not continue yet.
    keys.press(Qt::Key_Return);
    EXPECT_EQ(screen.selected(), AppLanguage::english);
    EXPECT_FALSE(screen.isBusy());
    EXPECT_EQ(KeyboardProbe::focus(), english);
    // Now the focused card is also the selected one, so the same key continues: the screen turns
    // busy and the route moves to splash.
    keys.press(Qt::Key_Return);
    EXPECT_TRUE(screen.isBusy());
    EXPECT_TRUE(QTest::qWaitFor([&] { return router.location() == Router::kSplashLocation; }, 2000));
    EXPECT_EQ(ProviderContainer::current().read(localizationProvider), AppLanguage::english);
}
