// Sign-up against the stand-in server: from the sign-in screen through the
// e-mail code, the assistant's presentation, country, goal and details to
// "/welcome" and on to "/setup"; an address already registered, a wrong code,
// resend, the password rules, the back rule and the registration failures.
#include "app/router/placeholder_page.h"
#include "core/localization/text_tables.h"
#include "core/services/auth_storage_service.h"
#include "features/auth/providers/registration_form_provider.h"
#include "features/auth/screens/auth_entry_screen.h"
#include "features/auth/screens/registration_wizard/country_step_screen.h"
#include "features/auth/screens/registration_wizard/details_step_screen.h"
#include "features/auth/screens/registration_wizard/email_step_screen.h"
#include "features/auth/screens/registration_wizard/goals_step_screen.h"
#include "features/auth/screens/registration_wizard/otp_verification_screen.h"
#include "features/auth/screens/registration_wizard/registration_wizard_screen.h"
#include "features/auth/screens/registration_wizard/zelk_ai_intro_screen.h"
#include "features/auth/screens/welcome_screen.h"
#include "features/auth/support/entry_app.h"
#include "features/auth/widgets/choice_card.h"
#include "features/auth/widgets/entry_button.h"
#include "features/auth/widgets/entry_fields.h"
#include "features/auth/widgets/load_error_retry.h"
#include "support/keyboard_probe.h"
#include "support/qt_printers.h"
#include "support/run_task.h"
#include "ui/widgets/app_back_button.h"
#include "ui/widgets/paste_code_button.h"
#include "ui/widgets/zelk_sheet.h"

#include <QAction>
#include <QClipboard>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace {
// Looks the key up in the French table (the `true` argument), so an expectation made with it
// checks which message is shown and not its wording. Where the wording itself matters, the tests
// below compare with a literal French sentence instead.
QString fr(const char* key)
{
    return zelkText(true, QString::fromLatin1(key));
}

// Each helper takes the wizard from one known point to the next, so they must be called in order:
// openWizard, passEmailStep, answerSteps, chooseHearAboutAndSend. Helpers that use ASSERT_ return
// void, because a fatal assertion leaves only the function it stands in. Their callers must
// therefore wrap them in ASSERT_NO_FATAL_FAILURE or check HasFatalFailure, or the test would run
// on from the wrong page.
class SignUp : public EntryApp {
  protected:
    // Goes through the sign-in screen's own button rather than building the wizard directly, so
    // the page stack is the one a person gets. Returns null when the sign-in screen or the wizard
    // is not on top; callers assert on that before using the pointer.
    RegistrationWizardScreen* openWizard()
    {
        AuthEntryScreen* signIn = top<AuthEntryScreen>();
        if (!signIn)
            return nullptr;
        QTest::mouseClick(signIn->findChild<QPushButton*>(QStringLiteral("signupButton")), Qt::LeftButton);
        return top<RegistrationWizardScreen>();
    }
    // Reads the code from the server's test mailbox, so call it only once the code has been asked
    // for. The address goes into the query unescaped, so test addresses must keep to characters
    // that need no escaping, which rules out '+' and '&'. An answer without a code gives an empty
    // string, not a failure.
    QString signupCode(const QString& mail) const
    {
        return server.call("GET", QStringLiteral("/__test/mailbox?kind=signup&mail=") + mail)
            .json()
            .object()
            .value(QStringLiteral("code"))
            .toString();
    }
    // Types the address and presses next; the code page once it is shown.
    OtpVerificationScreen* askCode(RegistrationWizardScreen* wizard, const QString& mail)
    {
        type(wizard->emailStep()->emailField(), mail);
        QTest::mouseClick(wizard->emailStep()->nextButton(), Qt::LeftButton);
        return top<OtpVerificationScreen>();
    }
    // The e-mail step done: the code typed, the presentation passed.
    void passEmailStep(RegistrationWizardScreen* wizard, const QString& mail)
    {
        // Expects the wizard on step 0 and leaves it on step 1. No Next is pressed on the code
        // page: the sixth digit starts the verification by itself, and a click here would come on
        // top of it.
        OtpVerificationScreen* otp = askCode(wizard, mail);
        ASSERT_NE(otp, nullptr);
        QTest::keyClicks(otp->codeField(), signupCode(mail));
        ZelkAiIntroScreen* intro = top<ZelkAiIntroScreen>();
        ASSERT_NE(intro, nullptr);
        QTest::mouseClick(intro->nextButton(), Qt::LeftButton);
        // The step is polled because the presentation has to close before the wizard is usable
        // again, and that need not be finished when the click returns.
        ASSERT_TRUE(waitFor([&] { return wizard->currentStep() == 1; }));
    }
    // The size check turns a list that is too short into a failed ASSERT_TRUE at the caller;
    // `QList::at` with an index out of range would bring down the whole test program. Index 1, for
    // example, needs at least two cards.
    static bool clickCard(const QList<ChoiceCard*>& cards, int index)
    {
        if (cards.size() <= index)
            return false;
        QTest::mouseClick(cards.at(index), Qt::LeftButton);
        return true;
    }
    // Country, goal and details; the registration is sent at the end.
    void answerSteps(RegistrationWizardScreen* wizard, const QString& password, const QString& confirmation)
    {
        CountryStepScreen* country = wizard->countryStep();
        // The field is null until the list of countries has loaded, so it must be waited for
        // before anything is read from it or clicked.
        ASSERT_TRUE(waitFor([&] { return country->countryField() != nullptr; }));
        EXPECT_FALSE(country->nextButton()->isEnabled());
        QTest::mouseClick(country->countryField(), Qt::LeftButton);
        QList<QPushButton*> rows;
        // The rows are looked up from the app, not from the step, so they are found wherever the
        // picker is attached. The lambda refills `rows` at each poll, and the list used afterwards
        // is the one that satisfied the wait: all five countries, not a picker still being filled.
        ASSERT_TRUE(waitFor([&] {
            rows = app->findChildren<QPushButton*>(QStringLiteral("countryRow"));
            return rows.size() == 5;
        }));
        // Row 1 is France, whose id on the server is 2. That id is what the form and the stored
        // user are compared with later.
        QTest::mouseClick(rows.at(1), Qt::LeftButton);
        ASSERT_TRUE(waitFor([&] { return country->chosen().has_value(); }));
        EXPECT_EQ(country->chosen()->name, QStringLiteral("France"));
        QTest::mouseClick(country->nextButton(), Qt::LeftButton);
        // Asserted without waiting: Next on this step has to move the wizard within the click
        // itself.
        ASSERT_EQ(wizard->currentStep(), 2);

        GoalsStepScreen* goals = wizard->goalsStep();
        ASSERT_TRUE(waitFor([&] { return goals->cards().size() == 4; }));
        EXPECT_FALSE(goals->nextButton()->isEnabled());
        // The second of the four goals, index 1, is saved as `goalsMoney` 2: the ids start at 1
        // while the cards start at 0.
        ASSERT_TRUE(clickCard(goals->cards(), 1));
        QTest::mouseClick(goals->nextButton(), Qt::LeftButton);
        ASSERT_EQ(wizard->currentStep(), 3);

        DetailsStepScreen* details = wizard->detailsStep();
        type(details->firstNameField(), QStringLiteral("Ana"));
        type(details->passwordField(), password);
        type(details->confirmationField(), confirmation);
        QTest::mouseClick(details->nextButton(), Qt::LeftButton);
    }
    // The wizard opened, every step answered up to the how-did-you-hear tab.
    RegistrationWizardScreen* reachHearAboutTab(const QString& mail)
    {
        RegistrationWizardScreen* wizard = openWizard();
        EXPECT_NE(wizard, nullptr);
        if (!wizard)
            return nullptr;
        passEmailStep(wizard, mail);
        // A fatal failure inside passEmailStep has only ended that helper. Without this check
        // answerSteps would go on against a wizard still on the e-mail step and bury the first
        // failure under others.
        if (HasFatalFailure())
            return wizard;
        answerSteps(wizard, QStringLiteral("strong-pass"), QStringLiteral("strong-pass"));
        return wizard;
    }
    // The list of `step` could not load: its card says so, and its button loads it again.
    void retryListOf(QWidget* step)
    {
        LoadErrorRetry* card = nullptr;
        ASSERT_TRUE(waitFor([&] {
            card = step->findChild<LoadErrorRetry*>();
            return card && card->isVisible();
        }));
        EXPECT_EQ(card->message(), fr("could_not_load_the_list_check_your_internet"));
        QTest::mouseClick(card->retryButton(), Qt::LeftButton);
    }
    // Needs the details already on their second tab, index 1, and asserts it at once, so a name
    // tab that refused to go on is caught here. The first card, index 0, is saved as
    // `hearAboutZelk` 1. What follows the click differs between tests, so the outcome is left to
    // the caller.
    void chooseHearAboutAndSend(DetailsStepScreen* details)
    {
        ASSERT_EQ(details->tabIndex(), 1);
        ASSERT_TRUE(waitFor([&] { return !details->cards().isEmpty(); }));
        ASSERT_TRUE(clickCard(details->cards(), 0));
        QTest::mouseClick(details->nextButton(), Qt::LeftButton);
    }
};
} // namespace

TEST_F(SignUp, ANewPersonSignsUpFromTheSignInScreenToWelcomeThenSetup)
{
    const QString mail = QStringLiteral("ana.new@zelk.test");
    RegistrationWizardScreen* wizard = openWizard();
    ASSERT_NE(wizard, nullptr);
    // The route stays "/auth": the wizard is a page over the sign-in screen.
    EXPECT_EQ(router->location(), QStringLiteral("/auth"));
    EXPECT_EQ(wizard->currentStep(), 0);
    EXPECT_FALSE(wizard->emailStep()->nextButton()->isEnabled());

    ASSERT_NO_FATAL_FAILURE(passEmailStep(wizard, mail));
    // The address reaches the form only after the presentation has been passed; leaving the
    // presentation with its back arrow keeps it empty, as a later test checks.
    EXPECT_EQ(ProviderContainer::current().read(registrationFormProvider).email, mail);
    ASSERT_NO_FATAL_FAILURE(
        answerSteps(wizard, QStringLiteral("strong-pass"), QStringLiteral("strong-pass")));
    ASSERT_NO_FATAL_FAILURE(chooseHearAboutAndSend(wizard->detailsStep()));

    WelcomeScreen* welcome = top<WelcomeScreen>();
    ASSERT_NE(welcome, nullptr);
    EXPECT_EQ(router->location(), QStringLiteral("/welcome"));
    // A single page means the wizard and the sign-in screen are gone from under the welcome page,
    // so going back cannot reopen a finished sign-up.
    EXPECT_EQ(router->pages().size(), 1);
    EXPECT_EQ(welcome->greeting(), QStringLiteral("Bienvenue, Ana!"));
    // The form is empty again; the new session is stored.
    EXPECT_EQ(ProviderContainer::current().read(registrationFormProvider), RegistrationFormState{});
    // A new AuthStorageService is made for each read, so the values come from what was stored and
    // not from an object the sign-up kept in memory.
    const std::optional<qint64> userId = runTask(AuthStorageService().getUserId());
    ASSERT_TRUE(userId);
    const std::optional<QString> token = runTask(AuthStorageService().getAccessToken());
    ASSERT_TRUE(token && !token->isEmpty());
    // The server holds every answer, for the user of the token.
    const QJsonObject user =
        server.call("GET", QStringLiteral("/auth/user/%1").arg(*userId), {}, *token).json().object();
    EXPECT_EQ(user.value("mail").toString(), mail);
    EXPECT_EQ(user.value("firstName").toString(), QStringLiteral("Ana"));
    // These three numbers are server ids, not positions: country row 1 gives 2, goal card 1 gives
    // 2 and answer card 0 gives 1.
    EXPECT_EQ(user.value("country").toInt(), 2);
    EXPECT_EQ(user.value("goalsMoney").toInt(), 2);
    EXPECT_EQ(user.value("hearAboutZelk").toInt(), 1);

    QTest::mouseClick(welcome->notNowButton(), Qt::LeftButton);
    // Checked straight after the click and before any wait, as the busy state is gone once
    // "/setup" is reached. While it lasts the other button is disabled too, so the two answers
    // cannot both be sent.
    EXPECT_TRUE(welcome->isBusy());
    EXPECT_FALSE(welcome->rememberButton()->isEnabled());
    ASSERT_TRUE(waitFor([&] { return router->location() == QStringLiteral("/setup"); }));
}

// Repeats the steps of answerSteps by hand because each list needs its retry between arriving on
// the step and using it.
TEST_F(SignUp, EachListThatCouldNotLoadIsRetriedFromItsCard)
{
    // Three failures: the first load and its two retries.
    for (const char* path : {"/auth/countries", "/auth/goals-options", "/auth/hear-about-options"})
        server.script({{"method", "GET"}, {"path", path}, {"status", 500}, {"times", 3}});
    RegistrationWizardScreen* wizard = openWizard();
    ASSERT_NE(wizard, nullptr);
    ASSERT_NO_FATAL_FAILURE(passEmailStep(wizard, QStringLiteral("lea.retry@zelk.test")));

    CountryStepScreen* country = wizard->countryStep();
    ASSERT_NO_FATAL_FAILURE(retryListOf(country));
    ASSERT_TRUE(waitFor([&] { return country->countryField() != nullptr; }));
    QTest::mouseClick(country->countryField(), Qt::LeftButton);
    QList<QPushButton*> rows;
    ASSERT_TRUE(waitFor([&] {
        rows = app->findChildren<QPushButton*>(QStringLiteral("countryRow"));
        return rows.size() == 5;
    }));
    QTest::mouseClick(rows.at(1), Qt::LeftButton);
    ASSERT_TRUE(waitFor([&] { return country->chosen().has_value(); }));
    QTest::mouseClick(country->nextButton(), Qt::LeftButton);
    ASSERT_EQ(wizard->currentStep(), 2);

    GoalsStepScreen* goals = wizard->goalsStep();
    ASSERT_NO_FATAL_FAILURE(retryListOf(goals));
    ASSERT_TRUE(waitFor([&] { return goals->cards().size() == 4; }));
    ASSERT_TRUE(clickCard(goals->cards(), 1));
    QTest::mouseClick(goals->nextButton(), Qt::LeftButton);
    ASSERT_EQ(wizard->currentStep(), 3);

    DetailsStepScreen* details = wizard->detailsStep();
    type(details->firstNameField(), QStringLiteral("Lea"));
    type(details->passwordField(), QStringLiteral("strong-pass"));
    type(details->confirmationField(), QStringLiteral("strong-pass"));
    QTest::mouseClick(details->nextButton(), Qt::LeftButton);
    ASSERT_EQ(details->tabIndex(), 1);
    // The third list belongs to the second tab, so its card is looked for only once that tab is
    // open. chooseHearAboutAndSend then waits for the reloaded answers.
    ASSERT_NO_FATAL_FAILURE(retryListOf(details));
    ASSERT_NO_FATAL_FAILURE(chooseHearAboutAndSend(details));
    EXPECT_NE(top<WelcomeScreen>(), nullptr);
}

// The address belongs to an account the server already has, so the refusal is the server's own and
// nothing is scripted.
TEST_F(SignUp, AnAddressAlreadyRegisteredIsSaidUnderTheField)
{
    RegistrationWizardScreen* wizard = openWizard();
    ASSERT_NE(wizard, nullptr);
    EmailStepScreen* step = wizard->emailStep();
    type(step->emailField(), QStringLiteral("demo@zelk.test"));
    QTest::mouseClick(step->nextButton(), Qt::LeftButton);
    ASSERT_TRUE(waitFor([&] { return !step->serverMessage().isEmpty(); }));
    EXPECT_EQ(step->serverMessage(), fr("email_already_registered"));
    EXPECT_FALSE(step->isLoading());
    EXPECT_EQ(wizard->currentStep(), 0);
    EXPECT_EQ(top<RegistrationWizardScreen>(), wizard);
    // Editing the address clears the message.
    QTest::keyClicks(step->emailField(), QStringLiteral("m"));
    EXPECT_TRUE(step->serverMessage().isEmpty());
}

TEST_F(SignUp, AWrongCodeIsRefusedThenTheRightOneGoesOn)
{
    const QString mail = QStringLiteral("bo.code@zelk.test");
    RegistrationWizardScreen* wizard = openWizard();
    ASSERT_NE(wizard, nullptr);
    OtpVerificationScreen* otp = askCode(wizard, mail);
    ASSERT_NE(otp, nullptr);
    const QString code = signupCode(mail);
    ASSERT_EQ(code.size(), 6);
    QString wrong = code;
    // Changes only the first digit: a code starting with 1 gets a 2 there, any other gets a 1. For
    // example 123456 becomes 223456 and 734561 becomes 134561. The result keeps six digits, so it
    // is sent, and can never equal the real code.
    wrong[0] = code[0] == u'1' ? u'2' : u'1';

    // Fewer than six digits: no request, a message.
    QTest::keyClicks(otp->codeField(), QStringLiteral("12"));
    EXPECT_FALSE(otp->nextButton()->isEnabled());
    // Next is disabled with two digits, but Enter still answers with the reason, so a keyboard
    // user is not left without a reply.
    QTest::keyClick(otp->codeField(), Qt::Key_Return);
    EXPECT_EQ(otp->errorText(), fr("please_enter_otp"));

    // The sixth digit verifies on its own; the refusal names the resend button.
    type(otp->codeField(), wrong);
    ASSERT_TRUE(waitFor([&] { return !otp->errorText().isEmpty() && !otp->isLoading(); }));
    EXPECT_EQ(otp->errorText(), QStringLiteral("Ce code a expiré ou a été mal saisi trop de fois. "
                                               "Demandez un nouveau code avec « Renvoyer »."));
    EXPECT_EQ(top<OtpVerificationScreen>(), otp);

    // One refusal must not use up the code: the same one, typed correctly, still verifies.
    type(otp->codeField(), code);
    ZelkAiIntroScreen* intro = top<ZelkAiIntroScreen>();
    ASSERT_NE(intro, nullptr);
    // Leaving the presentation stores nothing; the wizard stays on the e-mail step.
    QTest::mouseClick(intro->findChild<AppBackButton*>(), Qt::LeftButton);
    ASSERT_EQ(top<RegistrationWizardScreen>(), wizard);
    EXPECT_EQ(wizard->currentStep(), 0);
    EXPECT_EQ(ProviderContainer::current().read(registrationFormProvider).email, std::nullopt);
}

TEST_F(SignUp, ResendSendsANewCodeThatVerifies)
{
    const QString mail = QStringLiteral("cy.resend@zelk.test");
    RegistrationWizardScreen* wizard = openWizard();
    ASSERT_NE(wizard, nullptr);
    OtpVerificationScreen* otp = askCode(wizard, mail);
    ASSERT_NE(otp, nullptr);
    QTest::mouseClick(otp->resendButton(), Qt::LeftButton);
    ASSERT_TRUE(waitFor([&] { return snackText() == fr("otp_sent"); }));
    EXPECT_FALSE(otp->isLoading());
    EXPECT_TRUE(otp->resendButton()->isEnabled());
    // The mailbox is read only after the snack has confirmed the resend; read earlier, it could
    // still give the first code.
    QTest::keyClicks(otp->codeField(), signupCode(mail));
    EXPECT_NE(top<ZelkAiIntroScreen>(), nullptr);
}

namespace {
// How a check, a verification or a resend that fails reads, whatever the screen.
struct FailedAnswer {
    const char* what;
    QJsonObject rule; // the scripted answer, without method and path
    const char* message;
};

// Works on a copy, so the shared constants stay usable for other paths. `replace` matters most
// after kLost: if the client gives up before the fifth drop, those left over would otherwise
// answer the next case on the same path.
QJsonObject scriptedAnswer(const FailedAnswer& answer, const char* path)
{
    QJsonObject rule = answer.rule;
    rule.insert(QStringLiteral("method"), QStringLiteral("POST"));
    rule.insert(QStringLiteral("path"), QString::fromLatin1(path));
    rule.insert(QStringLiteral("replace"), true); // what an earlier answer left is gone
    return rule;
}

// Qt sends a request again on a connection closed before any answer: each attempt is dropped.
const QJsonObject kLost{{"drop", true}, {"times", 5}};
const QJsonObject kServerError{{"status", 500},
                               {"body", R"({"statusCode":500,"message":"Internal server error"})"}};
const QJsonObject kTooMany{{"status", 429},
                           {"body", R"({"statusCode":429,"message":"Too many attempts","retryAfter":120})"}};
// The server's `retryAfter` is in seconds and the message in minutes: 120 / 60 gives the "2 min"
// here. Change one and the other must follow.
const char* const kTooManyText = "Trop de tentatives. Réessayez dans 2 min.";
} // namespace

TEST_F(SignUp, ACheckOfTheAddressThatFailsSaysWhyUnderTheFieldAndCanBeTriedAgain)
{
    // The lost connection must not come last: unused drops would also hit the final try, which has
    // to succeed.
    const FailedAnswer answers[] = {{"connection lost", kLost, "network_error"},
                                    {"server error", kServerError, "network_error"},
                                    {"too many attempts", kTooMany, nullptr}};
    RegistrationWizardScreen* wizard = openWizard();
    ASSERT_NE(wizard, nullptr);
    EmailStepScreen* step = wizard->emailStep();
    type(step->emailField(), QStringLiteral("eve.fails@zelk.test"));
    for (const FailedAnswer& answer : answers) {
        server.script(scriptedAnswer(answer, "/auth/check-email"));
        QTest::mouseClick(step->nextButton(), Qt::LeftButton);
        // The message of the round before may still be set, so a text alone proves nothing.
        // Waiting for the loading to end as well keeps the wait from passing while the new request
        // runs.
        ASSERT_TRUE(waitFor([&] { return !step->serverMessage().isEmpty() && !step->isLoading(); }))
            << answer.what;
        EXPECT_EQ(step->serverMessage(),
                  answer.message ? fr(answer.message) : QString::fromUtf8(kTooManyText))
            << answer.what;
        EXPECT_TRUE(step->nextButton()->isEnabled()) << answer.what;
        EXPECT_EQ(top<RegistrationWizardScreen>(), wizard) << answer.what;
    }
    // Tried again, the address goes through to its code.
    QTest::mouseClick(step->nextButton(), Qt::LeftButton);
    EXPECT_NE(top<OtpVerificationScreen>(), nullptr);
}

TEST_F(SignUp, AVerificationOrAResendThatFailsSaysWhyThenAPastedCodeVerifiesAtOnce)
{
    const QString mail = QStringLiteral("flo.fails@zelk.test");
    RegistrationWizardScreen* wizard = openWizard();
    ASSERT_NE(wizard, nullptr);
    OtpVerificationScreen* otp = askCode(wizard, mail);
    ASSERT_NE(otp, nullptr);
    // The path decides what is done in the loop: "/auth/verify-otp" types a code,
    // "/auth/check-email" presses resend, since a resend posts to the same path as the first
    // check. The same lost connection or server error reads differently for the two actions, while
    // too many attempts reads the same.
    const struct {
        const char* path;
        FailedAnswer answer;
    } failures[] = {
        {"/auth/verify-otp", {"verify: connection lost", kLost, "network_error"}},
        {"/auth/verify-otp", {"verify: server error", kServerError, "network_error"}},
        {"/auth/verify-otp", {"verify: too many attempts", kTooMany, nullptr}},
        {"/auth/check-email", {"resend: connection lost", kLost, "failed_resend_otp"}},
        {"/auth/check-email", {"resend: server error", kServerError, "failed_resend_otp"}},
        {"/auth/check-email", {"resend: too many attempts", kTooMany, nullptr}},
    };
    int attempt = 0;
    for (const auto& failure : failures) {
        server.script(scriptedAnswer(failure.answer, failure.path));
        if (QString::fromLatin1(failure.path).endsWith(u"verify-otp"))
            type(otp->codeField(), QStringLiteral("10000%1").arg(attempt++)); // a new sixth digit verifies
        else
            QTest::mouseClick(otp->resendButton(), Qt::LeftButton);
        ASSERT_TRUE(waitFor([&] { return !otp->errorText().isEmpty() && !otp->isLoading(); }))
            << failure.answer.what;
        EXPECT_EQ(otp->errorText(),
                  failure.answer.message ? fr(failure.answer.message) : QString::fromUtf8(kTooManyText))
            << failure.answer.what;
        // A failed resend must not also announce that a code was sent.
        EXPECT_NE(snackText(), fr("otp_sent")) << failure.answer.what;
        EXPECT_TRUE(otp->resendButton()->isEnabled()) << failure.answer.what;
        EXPECT_EQ(top<OtpVerificationScreen>(), otp) << failure.answer.what;
    }

    // Pasting the e-mailed code, as a mail shows it, verifies without Next.
    const QString code = signupCode(mail);
    ASSERT_EQ(code.size(), 6);
    // A code 123456 is put on the clipboard as "Votre code : 123 456". The paste button has to
    // pass over the words and join the two halves, or the field would not get its six digits.
    QGuiApplication::clipboard()->setText(QStringLiteral("Votre code : ") + code.left(3) + u' ' +
                                          code.mid(3));
    QTest::mouseClick(otp->pasteButton(), Qt::LeftButton);
    EXPECT_NE(top<ZelkAiIntroScreen>(), nullptr);
}

TEST_F(SignUp, ResendForAnAddressRegisteredMeanwhileSaysSo)
{
    RegistrationWizardScreen* wizard = openWizard();
    ASSERT_NE(wizard, nullptr);
    OtpVerificationScreen* otp = askCode(wizard, QStringLiteral("dee.taken@zelk.test"));
    ASSERT_NE(otp, nullptr);
    // Scripted only after the code page is open: set earlier, the 409 would meet the first check
    // of the address and the page would never appear.
    server.script({{"method", "POST"},
                   {"path", "/auth/check-email"},
                   {"status", 409},
                   {"body", R"({"statusCode":409,"message":"Email already exists"})"}});
    QTest::mouseClick(otp->resendButton(), Qt::LeftButton);
    ASSERT_TRUE(waitFor([&] { return !otp->errorText().isEmpty(); }));
    // A 409 on resend gets its own message instead of the general "failed_resend_otp", because
    // trying again would not help with a taken address.
    EXPECT_EQ(otp->errorText(), fr("email_already_registered"));
    EXPECT_NE(snackText(), fr("otp_sent"));
}

// The details step's eyes show what a click does: open while the password is
// hidden, crossed while it shows (the sign-in's shows the field's state instead).
TEST_F(SignUp, TheDetailsEyesShowOpenWhileThePasswordIsHidden)
{
    RegistrationWizardScreen* wizard = openWizard();
    ASSERT_NE(wizard, nullptr);
    // nextStep() moves on without asking for answers, so three calls lead from step 0 to the
    // details with an empty form. That is enough for tests that send nothing.
    for (int step = 0; step < 3; ++step)
        wizard->nextStep();
    DetailsStepScreen* details = wizard->detailsStep();
    for (QLineEdit* field : {details->passwordField(), details->confirmationField()}) {
        SCOPED_TRACE(field->objectName().toStdString());
        // The action is found by name, the field's object name followed by "Eye", so renaming a
        // field in the screen also changes what is looked up here.
        auto* eye = field->findChild<QAction*>(field->objectName() + QStringLiteral("Eye"));
        ASSERT_NE(eye, nullptr);
        EXPECT_EQ(field->echoMode(), QLineEdit::Password);
        EXPECT_EQ(eye->property("eyeIcon").toString(), QStringLiteral("visibility"));
        eye->trigger();
        EXPECT_EQ(field->echoMode(), QLineEdit::Normal);
        EXPECT_EQ(eye->property("eyeIcon").toString(), QStringLiteral("visibility_off"));
    }
    // This field has not been touched, so its password is hidden, yet it shows the crossed eye:
    // the opposite of the details step in the same state. It is created without a parent, so the
    // test deletes it itself.
    auto* signInEye = EntryFields::passwordField(QStringLiteral("signIn"));
    EXPECT_EQ(signInEye->findChild<QAction*>()->property("eyeIcon").toString(),
              QStringLiteral("visibility_off"));
    delete signInEye;
}

TEST_F(SignUp, PasswordsTooShortOrNotMatchingStayOnTheNameTab)
{
    RegistrationWizardScreen* wizard = openWizard();
    ASSERT_NE(wizard, nullptr);
    for (int step = 0; step < 3; ++step)
        wizard->nextStep();
    DetailsStepScreen* details = wizard->detailsStep();
    ASSERT_EQ(wizard->currentStepWidget(), details);

    // Seven characters, one below the minimum, and the same in both fields, so the length is the
    // only rule that can refuse them. No first name is typed in this test, and the second tab
    // still opens at the end: the name does not hold the step back.
    type(details->passwordField(), QStringLiteral("1234567"));
    type(details->confirmationField(), QStringLiteral("1234567"));
    EXPECT_TRUE(details->mismatchText().isEmpty());
    QTest::mouseClick(details->nextButton(), Qt::LeftButton);
    EXPECT_EQ(snackText(), fr("password_min_8"));
    EXPECT_EQ(details->tabIndex(), 0);

    // Now the length is right and only the last character differs, so the refusal can come from
    // the comparison alone.
    type(details->passwordField(), QStringLiteral("12345678"));
    type(details->confirmationField(), QStringLiteral("12345679"));
    // The mismatch follows the typing.
    EXPECT_EQ(details->mismatchText(), fr("passwords_do_not_match"));
    QTest::mouseClick(details->nextButton(), Qt::LeftButton);
    EXPECT_EQ(snackText(), fr("passwords_do_not_match"));
    EXPECT_EQ(details->tabIndex(), 0);

    // Backspace takes off the 9 and the 8 makes both fields "12345678". Editing with keys, rather
    // than replacing the text, checks that the mismatch also clears in the middle of typing.
    QTest::keyClick(details->confirmationField(), Qt::Key_Backspace);
    QTest::keyClicks(details->confirmationField(), QStringLiteral("8"));
    EXPECT_TRUE(details->mismatchText().isEmpty());
    QTest::mouseClick(details->nextButton(), Qt::LeftButton);
    EXPECT_EQ(details->tabIndex(), 1);
    // Back on the second tab returns to the name tab; on the name tab it is the wizard's back.
    QTest::mouseClick(details->backButton(), Qt::LeftButton);
    EXPECT_EQ(details->tabIndex(), 0);
    QTest::mouseClick(details->backButton(), Qt::LeftButton);
    EXPECT_EQ(wizard->currentStep(), 2);
}

TEST_F(SignUp, BackArrowsGoToThePreviousStepAndCloseOnlyAtTheFirst)
{
    RegistrationWizardScreen* wizard = openWizard();
    ASSERT_NE(wizard, nullptr);
    // Two steps forward from 0 give the goals, step 2. Each arrow is then looked up inside its own
    // step, because every step has one and a search from the wizard could return that of a hidden
    // step.
    wizard->nextStep();
    wizard->nextStep();
    QTest::mouseClick(wizard->goalsStep()->findChild<AppBackButton*>(), Qt::LeftButton);
    EXPECT_EQ(wizard->currentStep(), 1);
    EXPECT_EQ(top<RegistrationWizardScreen>(), wizard);
    QTest::mouseClick(wizard->countryStep()->findChild<AppBackButton*>(), Qt::LeftButton);
    EXPECT_EQ(wizard->currentStep(), 0);
    QTest::mouseClick(wizard->emailStep()->findChild<AppBackButton*>(), Qt::LeftButton);
    EXPECT_NE(top<AuthEntryScreen>(), nullptr);
    // Only the sign-in screen is left: the wizard was closed, not covered by a second sign-in
    // page.
    EXPECT_EQ(router->pages().size(), 1);
}

TEST_F(SignUp, AFailedRegistrationKeepsTheDetailsStepAndEveryAnswer)
{
    const QString mail = QStringLiteral("eve.fail@zelk.test");
    RegistrationWizardScreen* wizard = nullptr;
    // The pointer is declared outside because the macro runs its statement in a block of its own,
    // where a variable declared inside would be lost.
    ASSERT_NO_FATAL_FAILURE(wizard = reachHearAboutTab(mail));
    // Someone registered the address meanwhile.
    server.script({{"method", "POST"},
                   {"path", "/auth/register"},
                   {"status", 409},
                   {"body", R"({"statusCode":409,"message":"Email already exists"})"}});
    ASSERT_NO_FATAL_FAILURE(chooseHearAboutAndSend(wizard->detailsStep()));
    // Both halves are needed: the snack shows that the failure was told, and the end of the
    // submission that Next can be pressed again.
    ASSERT_TRUE(waitFor([&] { return !snackText().isEmpty() && !wizard->isSubmitting(); }));
    EXPECT_EQ(snackText(), QStringLiteral("Inscription impossible. Veuillez réessayer."));
    EXPECT_EQ(wizard->currentStep(), 3);
    EXPECT_TRUE(wizard->detailsStep()->nextButton()->isEnabled());
    // The answers are read from the provider, not from the fields, because the second attempt is
    // sent from there on without typing anything again.
    const RegistrationFormState form = ProviderContainer::current().read(registrationFormProvider);
    EXPECT_EQ(form.email, mail);
    EXPECT_EQ(form.password, QStringLiteral("strong-pass"));
    EXPECT_EQ(form.country, 2);
    EXPECT_FALSE(runTask(AuthStorageService().getAccessToken()));

    // Pressing next again sends again, and this time the account is made.
    QTest::mouseClick(wizard->detailsStep()->nextButton(), Qt::LeftButton);
    EXPECT_NE(top<WelcomeScreen>(), nullptr);
}

TEST_F(SignUp, AnAnswerWithoutTokenOpensNoSessionAndAsksToSignIn)
{
    const QString mail = QStringLiteral("flo.notoken@zelk.test");
    RegistrationWizardScreen* wizard = nullptr;
    ASSERT_NO_FATAL_FAILURE(wizard = reachHearAboutTab(mail));
    // An answer that looks like success, status 201 with a user, but holds no token. The person is
    // registered yet cannot be signed in from it, so the app must go back to the sign-in screen.
    const QJsonObject user{
        {"id", 41}, {"mail", mail}, {"acceptTerms", true}, {"createdAt", "2026-01-01T00:00:00Z"}};
    server.script({{"method", "POST"},
                   {"path", "/auth/register"},
                   {"status", 201},
                   {"body", QString::fromUtf8(QJsonDocument(user).toJson())}});
    ASSERT_NO_FATAL_FAILURE(chooseHearAboutAndSend(wizard->detailsStep()));
    AuthEntryScreen* signIn = nullptr;
    // Page and stack are tested together in one poll, so the sign-in screen counts only once the
    // wizard above it is gone. The pointer set by the last poll is the one used below.
    ASSERT_TRUE(waitFor([&] {
        signIn = qobject_cast<AuthEntryScreen*>(app->routerView()->currentPage());
        return signIn && router->pages().size() == 1;
    }));
    EXPECT_EQ(signIn->emailField()->text(), mail);
    ASSERT_TRUE(waitFor([&] { return snackText() == fr("registered_sign_in"); }));
    EXPECT_FALSE(runTask(AuthStorageService().getAccessToken()));
    // The answer did hold an id, 41. It must not be stored without a token, or half a session
    // would be left behind.
    EXPECT_FALSE(runTask(AuthStorageService().getUserId()));
}

// Sign-up with the keyboard alone through the e-mail, the code and the
// presentation: each opens on its field, or on its main action without one,
// and Enter goes on.
TEST_F(SignUp, TheKeyboardAloneGoesThroughTheFirstSteps)
{
    // Key focus is only dependable in an active window; without this wait the focus checks would
    // depend on what else is on the desktop.
    app->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(app.get()));
    KeyboardProbe keys(app.get());
    AuthEntryScreen* signIn = top<AuthEntryScreen>();
    ASSERT_NE(signIn, nullptr);
    auto* signup = signIn->findChild<QPushButton*>(QStringLiteral("signupButton"));
    // The limit of 20 Tabs makes an unreachable button fail at the assertion below instead of
    // looping for ever.
    for (int i = 0; i < 20 && KeyboardProbe::focus() != signup; ++i)
        keys.press(Qt::Key_Tab);
    ASSERT_EQ(KeyboardProbe::focus(), signup);
    keys.press(Qt::Key_Return);
    RegistrationWizardScreen* wizard = top<RegistrationWizardScreen>();
    ASSERT_NE(wizard, nullptr);

    const QString mail = QStringLiteral("keys@zelk.test");
    ASSERT_TRUE(keys.waitFocusOn(wizard->emailStep()->emailField()));
    // An empty report means the walk found nothing to complain about. The walk moves the focus, so
    // it is put back on the field before typing, or the address would go to whichever control came
    // last.
    EXPECT_EQ(keys.walkTabs(wizard).report(), "");
    wizard->emailStep()->emailField()->setFocus(Qt::TabFocusReason);
    keys.type(mail);
    keys.press(Qt::Key_Return);
    OtpVerificationScreen* otp = top<OtpVerificationScreen>();
    ASSERT_NE(otp, nullptr);
    ASSERT_TRUE(keys.waitFocusOn(otp->codeField()));
    keys.type(signupCode(mail));
    ZelkAiIntroScreen* intro = top<ZelkAiIntroScreen>();
    ASSERT_NE(intro, nullptr);
    ASSERT_TRUE(keys.waitFocusOn(intro->nextButton())) << "no field: the main action";
    keys.press(Qt::Key_Return);
    ASSERT_TRUE(waitFor([&] { return wizard->currentStep() == 1; }));
}

// The steps after the code with the keyboard alone: the country picker moves
// with a typed letter and Enter, Enter on the field holding its country goes
// on; a goal is picked with the arrows and Enter, and Enter on it goes on; the
// details take Tab between the fields, their last Enter opens the answers.
TEST_F(SignUp, TheKeyboardAloneAnswersTheCountryTheGoalAndTheDetails)
{
    const QString mail = QStringLiteral("keys.steps@zelk.test");
    RegistrationWizardScreen* wizard = openWizard();
    ASSERT_NE(wizard, nullptr);
    // The first steps use the mouse, as the test before covers them by keyboard. The probe then
    // activates the window so that the focus checks that follow hold.
    ASSERT_NO_FATAL_FAILURE(passEmailStep(wizard, mail));
    KeyboardProbe keys(app.get());
    ASSERT_TRUE(keys.activate());

    CountryStepScreen* country = wizard->countryStep();
    ASSERT_TRUE(waitFor([&] { return country->countryField() != nullptr; }));
    ASSERT_TRUE(keys.waitFocusOn(country->countryField())) << KeyboardProbe::focusName();
    EXPECT_FALSE(country->nextButton()->isEnabled());
    keys.press(Qt::Key_Return);
    QList<QPushButton*> rows;
    ASSERT_TRUE(waitFor([&] {
        rows = app->findChildren<QPushButton*>(QStringLiteral("countryRow"));
        return rows.size() == 5;
    }));
    ASSERT_TRUE(keys.waitFocusOn(rows.at(0))) << KeyboardProbe::focusName();
    // The "c" reaches Côte d'Ivoire in row 3 and the "f" after it goes to France in row 1. Each
    // letter therefore starts a new search here; read together as "cf" they would match neither.
    keys.type(QStringLiteral("c"));
    EXPECT_EQ(KeyboardProbe::focus(), rows.at(3)) << "Côte d'Ivoire, folded: " << KeyboardProbe::focusName();
    keys.type(QStringLiteral("f"));
    EXPECT_EQ(KeyboardProbe::focus(), rows.at(1)) << KeyboardProbe::focusName();
    keys.press(Qt::Key_Return);
    ASSERT_TRUE(waitFor([&] { return country->chosen().has_value(); }));
    EXPECT_EQ(country->chosen()->name, QStringLiteral("France"));
    ASSERT_TRUE(keys.waitFocusOn(country->countryField()))
        << "back on the field: " << KeyboardProbe::focusName();
    // The ring has to be drawn again when the picker gives the focus back, otherwise a keyboard
    // user cannot see where the next Enter goes.
    EXPECT_TRUE(DeskFocusRing::shows(country->countryField()));
    // The same key did something else on the empty field: it opened the picker. With a country
    // chosen, Enter moves on.
    keys.press(Qt::Key_Return);
    ASSERT_TRUE(waitFor([&] { return wizard->currentStep() == 2; }));

    GoalsStepScreen* goals = wizard->goalsStep();
    ASSERT_TRUE(waitFor([&] { return goals->cards().size() == 4; }));
    ASSERT_TRUE(keys.waitFocusOn(goals->cards().at(0))) << KeyboardProbe::focusName();
    EXPECT_EQ(keys.walkTabs(goals).report(), "");
    // The tab walk has moved the focus, so it starts again from card 0. One Down then lands on
    // card 1, the same goal as in the mouse tests, saved as 2.
    goals->cards().at(0)->setFocus(Qt::TabFocusReason);
    keys.press(Qt::Key_Down);
    keys.press(Qt::Key_Return);
    EXPECT_TRUE(goals->cards().at(1)->isChosen());
    EXPECT_EQ(wizard->currentStep(), 2) << "the first Enter picks";
    keys.press(Qt::Key_Return);
    ASSERT_TRUE(waitFor([&] { return wizard->currentStep() == 3; }));

    DetailsStepScreen* details = wizard->detailsStep();
    ASSERT_TRUE(keys.waitFocusOn(details->firstNameField())) << KeyboardProbe::focusName();
    // Enter goes from field to field, and from the last one on with Next.
    keys.type(QStringLiteral("Ana"));
    keys.press(Qt::Key_Return);
    EXPECT_EQ(details->tabIndex(), 0);
    keys.type(QStringLiteral("strong-pass"));
    keys.press(Qt::Key_Return);
    keys.type(QStringLiteral("strong-pass"));
    // The focus is checked before the last Enter, because the same key only moves to the next
    // field anywhere else. It shows that both passwords went into their own fields.
    ASSERT_EQ(KeyboardProbe::focus(), details->confirmationField()) << KeyboardProbe::focusName();
    keys.press(Qt::Key_Return);
    ASSERT_EQ(details->tabIndex(), 1);
    ASSERT_TRUE(waitFor([&] { return !details->cards().isEmpty(); }));
    ASSERT_TRUE(keys.waitFocusOn(details->cards().at(0))) << KeyboardProbe::focusName();
    // As with the goals, the first Enter picks the card and the second one goes on; here going on
    // sends the registration.
    keys.press(Qt::Key_Return);
    EXPECT_TRUE(details->cards().at(0)->isChosen());
    keys.press(Qt::Key_Return);

    ASSERT_NE(top<WelcomeScreen>(), nullptr);
    const std::optional<qint64> userId = runTask(AuthStorageService().getUserId());
    const std::optional<QString> token = runTask(AuthStorageService().getAccessToken());
    ASSERT_TRUE(userId && token);
    const QJsonObject user =
        server.call("GET", QStringLiteral("/auth/user/%1").arg(*userId), {}, *token).json().object();
    EXPECT_EQ(user.value("firstName").toString(), QStringLiteral("Ana"));
    // The same ids as in the mouse sign-up, so both ways of answering must store the same user.
    EXPECT_EQ(user.value("country").toInt(), 2);
    EXPECT_EQ(user.value("goalsMoney").toInt(), 2);
    EXPECT_EQ(user.value("hearAboutZelk").toInt(), 1);
    EXPECT_EQ(keys.strayWindows(), QStringList()) << "a window of its own takes the keys from the app";
}

// Enter on an address that cannot go on (the button is grey) says why under
// the field, and typing clears it; no request leaves.
TEST_F(SignUp, EnterOnAnAddressThatCannotGoOnSaysWhyUnderTheField)
{
    app->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(app.get()));
    RegistrationWizardScreen* wizard = openWizard();
    ASSERT_NE(wizard, nullptr);
    EmailStepScreen* step = wizard->emailStep();
    KeyboardProbe keys(app.get());
    ASSERT_TRUE(keys.waitFocusOn(step->emailField())) << KeyboardProbe::focusName();
    auto* message = step->findChild<QLabel*>(QStringLiteral("emailServerMessage"));
    ASSERT_NE(message, nullptr);

    const struct {
        const char* typed;
        const char* key;
    } cases[] = {
        {"", "please_enter_email"}, {"ana@zelk", "invalid_email"}, {"ana zelk@zelk.test", "invalid_email"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed);
        // The "x" typed at the end of the round before is still in the field and would become part
        // of the next address.
        step->emailField()->clear();
        keys.type(QString::fromUtf8(c.typed));
        keys.press(Qt::Key_Return);
        EXPECT_FALSE(step->nextButton()->isEnabled());
        EXPECT_EQ(step->serverMessage(), fr(c.key));
        EXPECT_TRUE(message->isVisible());
        EXPECT_EQ(message->text(), fr(c.key));
        EXPECT_FALSE(step->isLoading());
        // The added letter does not make the address valid: the empty case becomes "x" and the
        // second "ana@zelkx". The message goes because of the edit itself and comes back only with
        // another Enter.
        keys.type(QStringLiteral("x"));
        EXPECT_TRUE(step->serverMessage().isEmpty());
        EXPECT_FALSE(message->isVisible());
    }
    EXPECT_EQ(top<RegistrationWizardScreen>(), wizard) << "no code page";
}
