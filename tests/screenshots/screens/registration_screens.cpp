// Sign-up in the entry panel: each wizard step, the code page and the
// assistant's presentation, the welcome screen, profile completion, and the
// avatar request. The reference lists are samples, without a server.
#include "core/platform/crash_hooks.h"
#include "core/providers/reference_list_providers.h"
#include "features/auth/screens/complete_profile_screen.h"
#include "features/auth/screens/registration_wizard/country_step_screen.h"
#include "features/auth/screens/registration_wizard/details_step_screen.h"
#include "features/auth/screens/registration_wizard/email_step_screen.h"
#include "features/auth/screens/registration_wizard/goals_step_screen.h"
#include "features/auth/screens/registration_wizard/otp_verification_screen.h"
#include "features/auth/screens/registration_wizard/registration_wizard_screen.h"
#include "features/auth/screens/registration_wizard/zelk_ai_intro_screen.h"
#include "features/auth/screens/welcome_screen.h"
#include "features/auth/widgets/choice_card.h"
#include "features/auth/widgets/entry_button.h"
#include "features/auth/widgets/entry_theme.h"
#include "features/profile/screens/avatar_required_screen.h"
#include "screenshots/checks/markup_check.h"
#include "screenshots/screenshot_app.h"
#include "screenshots/screenshot_registry.h"
#include "ui/navigation/router.h"
#include "ui/navigation/router_provider.h"

#include <QJsonObject>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <gtest/gtest.h>

namespace {
// A server row: its fields, created on a fixed day, active.
QJsonObject row(QJsonObject fields)
{
    // insert() replaces a key that is already there, so a date or status given by the caller would
    // be overwritten. The fields are a copy, and the caller's object stays unchanged.
    fields.insert(QStringLiteral("dateCreation"), QStringLiteral("2025-01-01T00:00:00.000Z"));
    fields.insert(QStringLiteral("status"), QStringLiteral("active"));
    return fields;
}

// A text in both languages, from which the app picks by its own locale. The bytes are decoded as
// UTF-8 for the accents.
QJsonObject labels(const char* fr, const char* en)
{
    return {{QStringLiteral("fr"), QString::fromUtf8(fr)}, {QStringLiteral("en"), QString::fromUtf8(en)}};
}

// Like the two makers below, goes through fromJson() with a complete row, so the samples are
// parsed as server data would be.
Country country(qint64 id, const char* name, const char* code)
{
    return Country::fromJson(row({{"id", id}, {"name", QString::fromUtf8(name)}, {"code", code}}));
}

GoalsMoney goal(qint64 id, const char* fr, const char* en)
{
    return GoalsMoney::fromJson(row({{"id", id}, {"value", labels(fr, en)}}));
}

HearAbout hearAbout(qint64 id, const char* code, const char* fr, const char* en)
{
    return HearAbout::fromJson(row({{"id", id}, {"code", code}, {"value", labels(fr, en)}}));
}

// Replaces the three reference lists that the sign-up steps read. Call it before the app is built,
// or a step may ask the real provider first. The lists are made anew each time a provider runs.
void sampleLists()
{
    ProviderContainer& c = ProviderContainer::current();
    c.overrideWith(countriesProvider, [](Ref&) -> QCoro::Task<QList<Country>> {
        co_return QList<Country>{country(1, "Madagascar", "MG"), country(2, "France", "FR"),
                                 country(3, "Sénégal", "SN")};
    });
    c.overrideWith(goalsOptionsProvider, [](Ref&) -> QCoro::Task<QList<GoalsMoney>> {
        co_return QList<GoalsMoney>{goal(1, "Suivre mes dépenses", "Track my spending"),
                                    goal(2, "Épargner davantage", "Save more"),
                                    goal(3, "Tenir un budget", "Stick to a budget")};
    });
    // Seven entries on purpose, one of which the details step leaves out; its check counts the six
    // that remain.
    c.overrideWith(hearAboutOptionsProvider, [](Ref&) -> QCoro::Task<QList<HearAbout>> {
        co_return QList<HearAbout>{hearAbout(1, "friends_family", "Amis ou famille", "Friends or family"),
                                   hearAbout(2, "instagram", "Instagram", "Instagram"),
                                   hearAbout(3, "tiktok", "TikTok", "TikTok"),
                                   hearAbout(4, "facebook", "Facebook", "Facebook"),
                                   hearAbout(5, "search", "Moteur de recherche", "Search engine"),
                                   hearAbout(6, "app_store", "App Store", "App Store"),
                                   hearAbout(7, "play_store", "Google Play", "Google Play")};
    });
}

// The application at "/auth" with the wizard pushed over it, at `step`.
QWidget* wizardAt(int step)
{
    // The lists have to be in place before the app and the wizard start reading them.
    sampleLists();
    QWidget* app = ScreenshotApp::at(QStringLiteral("/auth"));
    const auto router = ProviderContainer::current().read(routerProvider);
    // The router is a parameter and not a capture. Parameters are copied into the coroutine's
    // frame, while captures live in the lambda object, which is gone at the end of this statement
    // although the coroutine is still suspended.
    startDetached([](std::shared_ptr<Router> r) -> QCoro::Task<void> {
        const PageBuilder page = [](const RouteMatch&, Router& rr) -> QWidget* {
            return new RegistrationWizardScreen(rr);
        };
        const QString unnamed;
        // Resumes when the pushed page is done, which does not happen during a shot; that is why
        // the coroutine is detached. The name is a local of the frame, so it stays valid for the
        // whole wait.
        co_await r->pushPage(unnamed, page);
    }(router));
    // Filled in by the condition below once the page exists. If it stays null after 2 seconds, the
    // loop is skipped and the app is returned on the sign-in screen, where the entry's own check
    // fails.
    RegistrationWizardScreen* wizard = nullptr;
    (void)QTest::qWaitFor([&] { return (wizard = app->findChild<RegistrationWizardScreen*>()) != nullptr; },
                          2000);
    // Step 0 stays on the email, 1 leads to the country, 2 to the goals and 3 to the details. The
    // wizard is moved directly, so the earlier steps need no input.
    for (int index = 0; wizard && index < step; ++index)
        wizard->nextStep();
    return app;
}

// `builder`'s page pushed over the sign-in screen.
QWidget* pushedOverSignIn(PageBuilder builder)
{
    QWidget* app = ScreenshotApp::at(QStringLiteral("/auth"));
    const auto router = ProviderContainer::current().read(routerProvider);
    // The router and the builder are handed over as parameters for the same reason as in
    // wizardAt(): the frame must own them after this statement ends.
    startDetached([](std::shared_ptr<Router> r, PageBuilder b) -> QCoro::Task<void> {
        const QString unnamed;
        co_await r->pushPage(unnamed, b);
    }(router, std::move(builder)));
    (void)QTest::qWaitFor([&] { return router->pages().size() == 2 && router->pages().last().widget; }, 2000);
    return app;
}

// Gives the visible page of a type, or null. Several may exist in the tree, some hidden; if more
// than one is visible, the last found wins. isVisible() also requires the ancestors to be shown,
// so the app window must be on screen by the time of the check.
template <typename Page> Page* shown(QWidget* app)
{
    Page* page = nullptr;
    for (Page* candidate : app->findChildren<Page*>())
        if (candidate->isVisible())
            page = candidate;
    return page;
}

// Checks that the page is on screen and that the EntryTheme found inside it is set for the blue
// background. It returns void because ASSERT_NE requires it.
template <typename Page> void expectOnBlue(QWidget* app)
{
    Page* page = shown<Page>(app);
    ASSERT_NE(page, nullptr);
    // The word template is needed since the type of the page depends on the parameter; without it
    // the angle bracket would be read as a comparison.
    EXPECT_TRUE(page->template findChild<EntryTheme*>()->isOnBlue());
}
} // namespace

ZELK_SCREENSHOT(
    QStringLiteral("signup-email"),
    [](const ScreenshotVariant&) {
        QWidget* app = wizardAt(0);
        // A filled address is what the check relies on when it expects the next button to be
        // enabled.
        if (auto* step = app->findChild<EmailStepScreen*>())
            step->emailField()->setText(QStringLiteral("ana.lima@zelk.test"));
        return app;
    },
    [](QWidget* app, const ScreenshotVariant&) {
        expectOnBlue<EmailStepScreen>(app);
        EXPECT_TRUE(shown<EmailStepScreen>(app)->nextButton()->isEnabled());
    });

ZELK_SCREENSHOT(
    QStringLiteral("signup-code"),
    [](const ScreenshotVariant&) {
        QWidget* app = pushedOverSignIn([](const RouteMatch&, Router&) -> QWidget* {
            return new OtpVerificationScreen(QStringLiteral("ana.lima@zelk.test"));
        });
        // The page can be searched for at once because pushedOverSignIn() has already waited for
        // its widget.
        if (auto* otp = app->findChild<OtpVerificationScreen*>()) {
            // Two digits are an incomplete code, and verify() is called directly to bring up the
            // error. The message is the one that asks for the code, so a short code is answered
            // with a request to enter it.
            otp->codeField()->setText(QStringLiteral("12"));
            otp->verify();
        }
        return app;
    },
    [](QWidget* app, const ScreenshotVariant& v) {
        expectOnBlue<OtpVerificationScreen>(app);
        EXPECT_EQ(shown<OtpVerificationScreen>(app)->errorText(),
                  v.french ? QStringLiteral("Veuillez entrer le code de vérification")
                           : QStringLiteral("Please enter the verification code"));
    });

ZELK_SCREENSHOT(
    QStringLiteral("signup-assistant"),
    [](const ScreenshotVariant&) {
        // The callback given to the page does nothing, so the presentation stays in place for the
        // picture.
        return pushedOverSignIn(
            [](const RouteMatch&, Router&) -> QWidget* { return new ZelkAiIntroScreen([] {}); });
    },
    [](QWidget* app, const ScreenshotVariant& v) {
        expectOnBlue<ZelkAiIntroScreen>(app);
        EXPECT_EQ(shown<ZelkAiIntroScreen>(app)->title(),
                  v.french ? QStringLiteral("Je suis Zelk AI") : QStringLiteral("I'm Zelk AI"));
    });

ZELK_SCREENSHOT(
    QStringLiteral("signup-country"),
    [](const ScreenshotVariant&) {
        QWidget* app = wizardAt(1);
        // The country is chosen through the step itself, with the same id, name and code as in
        // sampleLists(), so the choice corresponds to an entry of the list.
        if (auto* step = app->findChild<CountryStepScreen*>())
            step->choose(country(2, "France", "FR"));
        return app;
    },
    [](QWidget* app, const ScreenshotVariant&) {
        expectOnBlue<CountryStepScreen>(app);
        EXPECT_NE(shown<CountryStepScreen>(app)->countryField(), nullptr);
    });

ZELK_SCREENSHOT(
    QStringLiteral("signup-goals"),
    [](const ScreenshotVariant&) {
        QWidget* app = wizardAt(2);
        // Makes a choice so that the picture shows a selected card beside the others.
        if (auto* step = app->findChild<GoalsStepScreen*>())
            step->choose(2);
        return app;
    },
    [](QWidget* app, const ScreenshotVariant&) {
        expectOnBlue<GoalsStepScreen>(app);
        // One card for each goal in sampleLists().
        EXPECT_EQ(shown<GoalsStepScreen>(app)->cards().size(), 3);
    });

ZELK_SCREENSHOT(
    QStringLiteral("signup-details-name"),
    [](const ScreenshotVariant&) {
        QWidget* app = wizardAt(3);
        // The confirmation is one letter short of the password, which brings up the mismatch text
        // without moving on to the next tab.
        if (auto* step = app->findChild<DetailsStepScreen*>()) {
            step->firstNameField()->setText(QStringLiteral("Ana"));
            step->passwordField()->setText(QStringLiteral("strong-pass"));
            step->confirmationField()->setText(QStringLiteral("strong-pas"));
        }
        return app;
    },
    [](QWidget* app, const ScreenshotVariant& v) {
        expectOnBlue<DetailsStepScreen>(app);
        EXPECT_EQ(shown<DetailsStepScreen>(app)->mismatchText(),
                  v.french ? QStringLiteral("Les mots de passe ne correspondent pas")
                           : QStringLiteral("Passwords do not match"));
    });

ZELK_SCREENSHOT(
    QStringLiteral("signup-details-hear-about"),
    [](const ScreenshotVariant&) {
        QWidget* app = wizardAt(3);
        if (auto* step = app->findChild<DetailsStepScreen*>()) {
            // The passwords must match here, or handleNext() would not reach the second tab. The
            // choice comes after it because the cards belong to that tab. The first name is left
            // blank, which does not hold the step back.
            step->passwordField()->setText(QStringLiteral("strong-pass"));
            step->confirmationField()->setText(QStringLiteral("strong-pass"));
            step->handleNext();
            step->choose(2);
        }
        return app;
    },
    [](QWidget* app, const ScreenshotVariant&) {
        expectOnBlue<DetailsStepScreen>(app);
        DetailsStepScreen* step = shown<DetailsStepScreen>(app);
        // Tab 1 is the second one, so this shows that handleNext() went through.
        EXPECT_EQ(step->tabIndex(), 1);
        // Google Play is not listed on this platform.
        EXPECT_EQ(step->cards().size(), 6);
    });

ZELK_SCREENSHOT(
    QStringLiteral("signup-welcome"),
    [](const ScreenshotVariant&) {
        QWidget* app = ScreenshotApp::at(QStringLiteral("/auth"));
        // These values travel with the navigation, and the welcome screen takes the name for its
        // greeting from them.
        const QVariantMap extra{{QStringLiteral("firstName"), OutsideMarkup::kName},
                                {QStringLiteral("userId"), 12},
                                {QStringLiteral("email"), QStringLiteral("ana@zelk.test")},
                                {QStringLiteral("isNewUser"), true}};
        ProviderContainer::current().read(routerProvider)->go(QStringLiteral("/welcome"), extra);
        return app;
    },
    [](QWidget* app, const ScreenshotVariant& v) {
        WelcomeScreen* welcome = shown<WelcomeScreen>(app);
        ASSERT_NE(welcome, nullptr);
        // The same constant goes in as the first name and is expected back unchanged in the
        // greeting, so escaping or altering the name would fail here.
        EXPECT_EQ(welcome->greeting(),
                  (v.french ? QStringLiteral("Bienvenue, %1!") : QStringLiteral("Welcome, %1!"))
                      .arg(OutsideMarkup::kName));
    });

ZELK_SCREENSHOT(
    QStringLiteral("complete-profile"),
    [](const ScreenshotVariant&) {
        // The profile is completed starting with the country, so the lists are needed here as
        // well, before the app is built.
        sampleLists();
        QWidget* app = ScreenshotApp::at(QStringLiteral("/auth"));
        ProviderContainer::current()
            .read(routerProvider)
            ->go(QStringLiteral("/complete-profile"),
                 QVariantMap{{QStringLiteral("userId"), 2},
                             {QStringLiteral("email"), QStringLiteral("bo@zelk.test")},
                             {QStringLiteral("firstName"), QStringLiteral("Bo")}});
        // Runs the event loop for a moment so that the navigation and the list providers can
        // finish before the picture. There is no condition behind this wait; the check finds out
        // whether the screen is there.
        QTest::qWait(20);
        return app;
    },
    [](QWidget* app, const ScreenshotVariant&) {
        CompleteProfileScreen* screen = shown<CompleteProfileScreen>(app);
        ASSERT_NE(screen, nullptr);
        // With the id, the email and the first name given, the first thing asked must be the
        // country.
        EXPECT_NE(qobject_cast<CountryStepScreen*>(screen->currentStepWidget()), nullptr);
    });

ZELK_SCREENSHOT(
    QStringLiteral("avatar-required"),
    [](const ScreenshotVariant&) { return new AvatarRequiredScreen([] {}, [] {}); },
    [](QWidget* app, const ScreenshotVariant&) {
        // A cast is used because findChild() searches the descendants and would not find the root
        // itself.
        auto* screen = qobject_cast<AvatarRequiredScreen*>(app);
        ASSERT_NE(screen, nullptr);
        EXPECT_TRUE(screen->laterButton()->isEnabled());
    });
