// Screens a new installation shows before sign-in: the splash view, the
// language choice and the three onboarding pages, in the frame's entry layout.
#include "app/desktop/desktop_frame.h"
#include "app/onboarding/language_selection_screen.h"
#include "app/onboarding/onboarding_page.h"
#include "app/onboarding/onboarding_screen.h"
#include "app/splash/splash_screen.h"
#include "screenshots/screenshot_app.h"
#include "screenshots/screenshot_registry.h"
#include "ui/navigation/router_provider.h"

#include <QLabel>
#include <QPushButton>
#include <gtest/gtest.h>

namespace {
// The literals are read as UTF-8, which keeps accents whole, as in "Vous êtes en bonne compagnie".
QString pick(const ScreenshotVariant& v, const char* french, const char* english)
{
    return QString::fromUtf8(v.french ? french : english);
}

// `page` counts from 0, so index 2 is the third page. The page is set directly on the screen,
// without pressing Next.
QWidget* onboardingAt(int page)
{
    QWidget* app = ScreenshotApp::at(QStringLiteral("/onboarding"));
    // If the screen isn't found, the app is still returned; checkOnboarding then reports it, for
    // the pages that use that check.
    if (auto* screen = app->findChild<OnboardingScreen*>())
        screen->setCurrentIndex(page);
    return app;
}

void checkOnboarding(QWidget* app, const ScreenshotVariant& v, int page, const char* french,
                     const char* english)
{
    auto* frame = app->findChild<DesktopFrame*>();
    // A fatal assertion returns from this helper, so the lines below never use a null pointer. It
    // also requires the helper to return void.
    ASSERT_TRUE(frame);
    EXPECT_EQ(frame->mode(), DesktopFrame::Mode::Entry);
    auto* screen = app->findChild<OnboardingScreen*>();
    ASSERT_TRUE(screen);
    EXPECT_TRUE(screen->isVisible());
    EXPECT_EQ(screen->currentIndex(), page);
    EXPECT_TRUE(screen->page(page)->hasImage());
    EXPECT_EQ(screen->page(page)->title(), pick(v, french, english));
    // Only the last page has its own wording: index 2 expects "Get Started" in English, index 0
    // expects "Next".
    EXPECT_EQ(screen->nextButton()->text(),
              page == 2 ? pick(v, "Commencer", "Get Started") : pick(v, "Suivant", "Next"));
}
} // namespace

// The route's own view; in the application the frame's placeholder covers it.
ZELK_SCREENSHOT(QStringLiteral("start-splash-view"), [](const ScreenshotVariant&) -> QWidget* {
    // The view is built alone, without ScreenshotApp, so it takes the router from the current
    // container itself.
    return new SplashScreen(*ProviderContainer::current().read(routerProvider));
});

ZELK_SCREENSHOT(
    QStringLiteral("start-language-selection"),
    [](const ScreenshotVariant&) { return ScreenshotApp::at(QStringLiteral("/language-selection")); },
    [](QWidget* app, const ScreenshotVariant& v) {
        auto* screen = app->findChild<LanguageSelectionScreen*>();
        ASSERT_TRUE(screen);
        EXPECT_TRUE(screen->isVisible());
        // The builder opens the route without choosing a language, and Continue must be disabled
        // in that state.
        EXPECT_FALSE(screen->continueButton()->isEnabled());
        EXPECT_EQ(screen->continueButton()->text(), pick(v, "Continuer", "Continue"));
        QStringList texts;
        for (const QLabel* label : screen->findChildren<QLabel*>())
            texts << label->text();
        // Both names are expected in both variants, because each language is written in its own
        // words whatever the interface language.
        EXPECT_TRUE(texts.contains(QStringLiteral("Français")));
        EXPECT_TRUE(texts.contains(QStringLiteral("English")));
    });

ZELK_SCREENSHOT(
    QStringLiteral("start-onboarding-1"), [](const ScreenshotVariant&) { return onboardingAt(0); },
    [](QWidget* app, const ScreenshotVariant& v) {
        checkOnboarding(app, v, 0, "Le stress financier s'arrête ici", "Money stress stops here");
    });

// This page is pictured without a check of its own; a wrong page here would show only in the
// image.
ZELK_SCREENSHOT(QStringLiteral("start-onboarding-2"),
                [](const ScreenshotVariant&) { return onboardingAt(1); });

ZELK_SCREENSHOT(
    QStringLiteral("start-onboarding-3"), [](const ScreenshotVariant&) { return onboardingAt(2); },
    [](QWidget* app, const ScreenshotVariant& v) {
        checkOnboarding(app, v, 2, "Vous êtes en bonne compagnie", "You're in good company");
    });
