// Profile completion against the stand-in server: a user without country or
// goal signs in, answers the three steps and reaches home with the profile
// updated on the server; back on the first step goes home without sending.
#include "core/localization/localization_notifier.h"
#include "core/localization/text_tables.h"
#include "core/services/auth_storage_service.h"
#include "core/services/local_notification_service.h"
#include "core/services/session_generation.h"
#include "features/auth/providers/registration_form_provider.h"
#include "features/auth/screens/auth_entry_screen.h"
#include "features/auth/screens/complete_profile_screen.h"
#include "features/auth/screens/registration_wizard/country_step_screen.h"
#include "features/auth/screens/registration_wizard/details_step_screen.h"
#include "features/auth/screens/registration_wizard/goals_step_screen.h"
#include "features/auth/support/entry_app.h"
#include "features/auth/widgets/choice_card.h"
#include "features/auth/widgets/entry_button.h"
#include "features/auth/widgets/entry_fields.h"
#include "support/qt_printers.h"
#include "support/run_task.h"

#include <QPushButton>

namespace {
const QString kOtherMail = QStringLiteral("other@zelk.test");
const QString kOtherPassword = QStringLiteral("other-user-2026");

// The helpers take a test from the sign-in screen to a chosen point of the flow by real mouse
// clicks. Each gives null when the screen it waits for does not appear, so a test asserts on the
// result before it uses it.
class ProfileCompletion : public EntryApp {
  protected:
    // Types the account's mail and password, clicks sign-in and waits for the profile screen,
    // which opens because this account has no country or goal yet.
    CompleteProfileScreen* signInWithoutProfile()
    {
        AuthEntryScreen* signIn = top<AuthEntryScreen>();
        if (!signIn)
            return nullptr;
        type(signIn->emailField(), kOtherMail);
        type(signIn->passwordField(), kOtherPassword);
        QTest::mouseClick(signIn->signInButton(), Qt::LeftButton);
        return top<CompleteProfileScreen>();
    }
    template <typename Step> Step* step(CompleteProfileScreen* screen)
    {
        // Every poll overwrites this pointer, and qobject_cast gives null for a step of another
        // type. After a timeout it is therefore null, which is why the result of waitFor can be
        // dropped.
        Step* shown = nullptr;
        (void)waitFor([&] {
            shown = qobject_cast<Step*>(screen->currentStepWidget());
            return shown != nullptr;
        });
        return shown;
    }
    // Country, details and goal answered; the goals step shown with its first goal chosen.
    GoalsStepScreen* reachGoals(CompleteProfileScreen* screen)
    {
        CountryStepScreen* country = step<CountryStepScreen>(screen);
        // The step widget can be shown before its country field exists, so the field is waited for
        // separately.
        if (!country || !waitFor([&] { return country->countryField() != nullptr; }))
            return nullptr;
        // Sets the country directly, without opening the list. Its id 1 is what the failed-send
        // test later reads back from the server.
        country->choose(Country::fromJson({{"id", 1},
                                           {"name", "Madagascar"},
                                           {"code", "MG"},
                                           {"dateCreation", "2025-01-01T00:00:00.000Z"},
                                           {"status", "active"}}));
        QTest::mouseClick(country->nextButton(), Qt::LeftButton);
        DetailsStepScreen* details = step<DetailsStepScreen>(screen);
        if (!details)
            return nullptr;
        // The details step has two tabs: the first click moves from tab 0 to tab 1, the second
        // leaves the step. Nothing is typed, because the names were filled in from the account.
        QTest::mouseClick(details->nextButton(), Qt::LeftButton);
        QTest::mouseClick(details->nextButton(), Qt::LeftButton);
        GoalsStepScreen* goals = step<GoalsStepScreen>(screen);
        // Clicking before the cards are there would index an empty list, so all four are waited
        // for.
        if (!goals || !waitFor([&] { return goals->cards().size() == 4; }))
            return nullptr;
        QTest::mouseClick(goals->cards().at(0), Qt::LeftButton);
        return goals;
    }
    // Asks the server itself, with the access token the app stored at sign-in, so the tests check
    // what was really saved and not the app's own copy. It needs a signed-in user.
    QJsonObject serverUser()
    {
        const std::optional<QString> token = runTask(AuthStorageService().getAccessToken());
        return server.call("GET", QStringLiteral("/auth/user/2"), {}, token.value_or(QString()))
            .json()
            .object();
    }
};
} // namespace

TEST_F(ProfileCompletion, AUserWithoutCountryAnswersAndReachesHomeWithTheProfileUpdated)
{
    // An unfinished registration of someone else left answers in the form.
    ProviderContainer::current().notifier(registrationFormProvider)->updateHearAboutZelk(5);
    CompleteProfileScreen* screen = signInWithoutProfile();
    ASSERT_NE(screen, nullptr);
    EXPECT_EQ(router->location(), QStringLiteral("/complete-profile"));
    // Read once the profile screen is up: by then the form holds the mail and names of the
    // signed-in account, and the answer 5 set before sign-in has been cleared.
    const RegistrationFormState seeded = ProviderContainer::current().read(registrationFormProvider);
    EXPECT_EQ(seeded.email, kOtherMail);
    EXPECT_EQ(seeded.firstName, QStringLiteral("Other"));
    EXPECT_EQ(seeded.lastName, QStringLiteral("User"));
    EXPECT_EQ(seeded.hearAboutZelk, std::nullopt);

    CountryStepScreen* country = step<CountryStepScreen>(screen);
    ASSERT_NE(country, nullptr);
    ASSERT_TRUE(waitFor([&] { return country->countryField() != nullptr; }));
    QTest::mouseClick(country->countryField(), Qt::LeftButton);
    QList<QPushButton*> rows;
    ASSERT_TRUE(waitFor([&] {
        // The rows are searched from the whole app, not from the country step, and only exist once
        // the click has opened the list.
        rows = app->findChildren<QPushButton*>(QStringLiteral("countryRow"));
        return rows.size() == 5;
    }));
    // The third row, index 2, is the country with id 3, the value expected from the server at the
    // end.
    QTest::mouseClick(rows.at(2), Qt::LeftButton);
    // The choice must have reached the step before Next is clicked, or there would be no country
    // to go on with.
    ASSERT_TRUE(waitFor([&] { return country->chosen().has_value(); }));
    QTest::mouseClick(country->nextButton(), Qt::LeftButton);

    // The details step shows the seeded first name and no password fields.
    DetailsStepScreen* details = step<DetailsStepScreen>(screen);
    ASSERT_NE(details, nullptr);
    EXPECT_EQ(details->firstNameField()->text(), QStringLiteral("Other"));
    EXPECT_EQ(details->passwordField(), nullptr);
    QTest::mouseClick(details->nextButton(), Qt::LeftButton);
    // The first click only changes the tab; the second one, below, goes on to the goals.
    EXPECT_EQ(details->tabIndex(), 1);
    QTest::mouseClick(details->nextButton(), Qt::LeftButton);

    GoalsStepScreen* goals = step<GoalsStepScreen>(screen);
    ASSERT_NE(goals, nullptr);
    ASSERT_TRUE(waitFor([&] { return goals->cards().size() == 4; }));
    // The fourth card, index 3, stands for goal 4, which the server must return as goalsMoney.
    QTest::mouseClick(goals->cards().at(3), Qt::LeftButton);
    QTest::mouseClick(goals->nextButton(), Qt::LeftButton);

    // Home is reached after the profile was sent, so the server is read only from here on.
    ASSERT_TRUE(waitFor([&] { return router->location() == QStringLiteral("/"); }));
    const QJsonObject user = serverUser();
    EXPECT_EQ(user.value("country").toInt(), 3);
    EXPECT_EQ(user.value("goalsMoney").toInt(), 4);
    // Nobody's earlier answer was sent for this user.
    EXPECT_TRUE(user.value("hearAboutZelk").isNull());
    // Completing the profile leaves the stored user id as sign-in set it.
    EXPECT_EQ(runTask(AuthStorageService().getUserId()), 2);
}

TEST_F(ProfileCompletion, BackOnTheFirstStepGoesHomeWithoutSending)
{
    CompleteProfileScreen* screen = signInWithoutProfile();
    ASSERT_NE(screen, nullptr);
    CountryStepScreen* country = step<CountryStepScreen>(screen);
    ASSERT_NE(country, nullptr);
    QTest::mouseClick(country->backButton(), Qt::LeftButton);
    ASSERT_TRUE(waitFor([&] { return router->location() == QStringLiteral("/"); }));
    // isNull() is true for an explicit JSON null but not for a missing key, so an empty or failed
    // reply would not pass as "nothing was sent".
    EXPECT_TRUE(serverUser().value("country").isNull());
}

TEST_F(ProfileCompletion, TheTitleFollowsASwitchOfLanguage)
{
    CompleteProfileScreen* screen = signInWithoutProfile();
    ASSERT_NE(screen, nullptr);
    auto* bar = screen->findChild<EntryTopBar*>();
    ASSERT_NE(bar, nullptr);
    // The app starts in French; the first argument of zelkText picks French when true and English
    // when false.
    EXPECT_EQ(bar->title(), zelkText(true, QStringLiteral("complete_your_profile")));
    runTask(ProviderContainer::current().notifier(localizationProvider)->setLanguage(AppLanguage::english));
    // The same bar is polled after the switch, so the title has to change in place, without the
    // screen being opened again.
    EXPECT_TRUE(waitFor([&] {
        return bar->title() == zelkText(false, QStringLiteral("complete_your_profile"));
    })) << bar->title().toStdString();
}

TEST_F(ProfileCompletion, AFailedSendStaysOnTheGoalsStepWithItsChoice)
{
    CompleteProfileScreen* screen = signInWithoutProfile();
    ASSERT_NE(screen, nullptr);
    GoalsStepScreen* goals = reachGoals(screen);
    ASSERT_NE(goals, nullptr);
    // Scripted only now, just before the send. It answers a single request: the second click below
    // gets the server's normal reply and succeeds.
    server.script({{"method", "PUT"},
                   {"path", "/auth/complete-profile"},
                   {"status", 400},
                   {"body", R"({"statusCode":400,"message":"Invalid profile data"})"}});
    QTest::mouseClick(goals->nextButton(), Qt::LeftButton);
    // Both conditions are needed: the message and the end of the busy state may not come at the
    // same moment, and the checks below need both.
    ASSERT_TRUE(waitFor([&] { return !snackText().isEmpty() && !screen->isBusy(); }));
    // The user sees the app's general error text, not the server's "Invalid profile data".
    EXPECT_EQ(snackText(), zelkText(true, QStringLiteral("error_occurred")));
    // Steps count from 0, so 2 is the goals step, and goal 1 is the card reachGoals() clicked.
    EXPECT_EQ(screen->currentStep(), 2);
    EXPECT_EQ(goals->chosenId(), 1);
    EXPECT_TRUE(goals->nextButton()->isEnabled());
    EXPECT_EQ(router->location(), QStringLiteral("/complete-profile"));

    // Next again sends again.
    QTest::mouseClick(goals->nextButton(), Qt::LeftButton);
    ASSERT_TRUE(waitFor([&] { return router->location() == QStringLiteral("/"); }));
    // Country 1 comes from reachGoals(), so the answers survived the refused send.
    EXPECT_EQ(serverUser().value("country").toInt(), 1);
}

TEST_F(ProfileCompletion, CompletingKeepsTheSessionItsRemindersAndRegistersNoPushToken)
{
    CompleteProfileScreen* screen = signInWithoutProfile();
    ASSERT_NE(screen, nullptr);
    // The user keeps a daily reminder on this computer (push is unavailable here).
    const std::shared_ptr<LocalNotificationService> scheduler = LocalNotificationService::instance();
    Reminder daily;
    daily.id = 41;
    // The reminder belongs to the signed-in user, id 2.
    daily.userId = 2;
    daily.time = QStringLiteral("20:30");
    daily.timezone = QStringLiteral("Indian/Antananarivo");
    daily.isActive = true;
    runTask(scheduler->scheduleReminderNotification(daily));
    ASSERT_EQ(scheduler->pending().size(), 1);
    // Taken after sign-in, so that any change seen later comes from completing the profile.
    const quint64 generation = SessionGeneration::current();
    // A session start would ask the push layer for the device's token.
    const int tokenRequests = platform->pushMessaging->tokenRequests;

    GoalsStepScreen* goals = reachGoals(screen);
    ASSERT_NE(goals, nullptr);
    QTest::mouseClick(goals->nextButton(), Qt::LeftButton);
    ASSERT_TRUE(waitFor([&] { return router->location() == QStringLiteral("/"); }));

    EXPECT_EQ(SessionGeneration::current(), generation) << "the same session goes on";
    // An assertion that stops the test, since first() must not be called on an empty list.
    ASSERT_EQ(scheduler->pending().size(), 1);
    EXPECT_EQ(scheduler->pending().first().id, 41);
    EXPECT_EQ(scheduler->pending().first().timeOfDay, QTime(20, 30));
    EXPECT_EQ(platform->pushMessaging->tokenRequests, tokenRequests) << "no push registration";
}
