// The registration form and the rules of the wizard without any screen: the
// form's updates and reset, the two request bodies, the e-mail rule, the back
// rule, the refused-code wording, option labels and the listed platforms.
#include "core/services/session_resets.h"
#include "core/utils/app_exception.h"
#include "features/auth/providers/registration_form_provider.h"
#include "features/auth/screens/registration_wizard/email_step_screen.h"
#include "features/auth/screens/registration_wizard/otp_verification_screen.h"
#include "features/auth/screens/registration_wizard/registration_wizard_screen.h"
#include "features/auth/services/registration_payload.h"
#include "features/auth/utils/option_label.h"
#include "features/auth/widgets/hear_about_logo.h"
#include "support/qt_printers.h"

#include <QJsonDocument>
#include <gtest/gtest.h>

namespace {
// Each test starts from an empty container. Changes go through the notifier from form(), while
// value() reads the state back through the container, the way other code would see it.
class RegistrationForm : public testing::Test {
  protected:
    void SetUp() override { ProviderContainer::setCurrent(std::make_shared<ProviderContainer>()); }
    void TearDown() override { ProviderContainer::setCurrent(nullptr); }
    std::shared_ptr<RegistrationFormNotifier> form()
    {
        return ProviderContainer::current().notifier(registrationFormProvider);
    }
    RegistrationFormState value() { return ProviderContainer::current().read(registrationFormProvider); }
};

// QJsonObject keeps its keys in alphabetical order, so the compact text is the same whatever order
// they were inserted in. The expected bodies below must therefore list their keys alphabetically.
QByteArray compact(const QJsonObject& object)
{
    return QJsonDocument(object).toJson(QJsonDocument::Compact);
}
} // namespace

TEST_F(RegistrationForm, UpdatesReplaceOneFieldAndResetEmptiesAll)
{
    EXPECT_EQ(value(), RegistrationFormState{});
    form()->updateEmail(QStringLiteral("ana@zelk.test"));
    form()->updateCountry(7);
    form()->updateGoalsMoney(2);
    RegistrationFormState expected;
    expected.email = QStringLiteral("ana@zelk.test");
    expected.country = 7;
    expected.goalsMoney = 2;
    // The whole state is compared, which proves both that each update kept the earlier ones and
    // that no other field was touched.
    EXPECT_EQ(value(), expected);
    EXPECT_EQ(value().stateLive, std::nullopt);
    form()->reset();
    EXPECT_EQ(value(), RegistrationFormState{});
}

TEST_F(RegistrationForm, EverySessionChangeEmptiesTheForm)
{
    form()->updatePassword(QStringLiteral("secret-123"));
    form()->updateHearAboutZelk(3);
    // The test does not call reset() itself: the shared run has to reach the form. Otherwise a
    // password typed in one session would still be in memory in the next.
    SessionResets::run();
    EXPECT_EQ(value(), RegistrationFormState{});
}

TEST(RegistrationPayload, TheRegistrationBodyHasEveryKeyWithEmptyAnswersAsNull)
{
    // Even this form leaves the last name, the date of birth and the state open, and they must
    // appear as null. In both bodies acceptTerms is true although no form sets it, and the address
    // goes out under the key "mail".
    RegistrationFormState full;
    full.email = QStringLiteral("ana@zelk.test");
    full.password = QStringLiteral("pass-word");
    full.country = 2;
    full.firstName = QStringLiteral("Ana");
    full.hearAboutZelk = 4;
    full.goalsMoney = 1;
    RegistrationFormState minimal;
    minimal.email = QStringLiteral("bo@zelk.test");
    minimal.password = QStringLiteral("12345678");
    const struct {
        RegistrationFormState form;
        QByteArray body;
    } cases[] = {
        {full,
         R"({"acceptTerms":true,"country":2,"dateOfBirth":null,"firstName":"Ana","goalsMoney":1,)"
         R"("hearAboutZelk":4,"lastName":null,"mail":"ana@zelk.test","password":"pass-word","stateLive":null})"},
        {minimal,
         R"({"acceptTerms":true,"country":null,"dateOfBirth":null,"firstName":null,"goalsMoney":null,)"
         R"("hearAboutZelk":null,"lastName":null,"mail":"bo@zelk.test","password":"12345678",)"
         R"("stateLive":null})"},
    };
    for (const auto& c : cases) {
        const QJsonObject body = RegistrationPayload::registerBody(c.form);
        // The number of keys is the same for both forms: an open question is sent as null and not
        // dropped, unlike in completeProfileBody().
        EXPECT_EQ(body.size(), 10);
        EXPECT_EQ(compact(body), c.body);
    }
}

TEST(RegistrationPayload, ARegistrationWithoutEmailOrPasswordIsRefused)
{
    RegistrationFormState noMail;
    noMail.password = QStringLiteral("12345678");
    RegistrationFormState noPassword;
    noPassword.email = QStringLiteral("ana@zelk.test");
    RegistrationFormState emptyPassword = noPassword;
    // Assigning QString() gives the optional a value, an empty text, which is not the same as
    // leaving it unset. Both must be refused with the same message.
    emptyPassword.password = QString();
    const struct {
        RegistrationFormState form;
        QString message;
    } cases[] = {{noMail, "Email is required"},
                 {noPassword, "Password is required"},
                 {emptyPassword, "Password is required"}};
    for (const auto& c : cases) {
        try {
            RegistrationPayload::registerBody(c.form);
            // Reached only if nothing was thrown. An exception of another type is not caught here
            // and fails the test as well.
            ADD_FAILURE() << "accepted";
        } catch (const AppException& error) {
            EXPECT_EQ(error.message(), c.message);
        }
    }
}

TEST(RegistrationPayload, ProfileCompletionLeavesAbsentAnswersOut)
{
    // The address and the first name are filled in but must not appear in the body, which holds
    // only the user id given as an argument and the answers present. An empty form leaves just the
    // id.
    RegistrationFormState answered;
    answered.email = QStringLiteral("ana@zelk.test");
    answered.firstName = QStringLiteral("Ana");
    answered.country = 3;
    answered.goalsMoney = 2;
    RegistrationFormState withHearAbout = answered;
    withHearAbout.hearAboutZelk = 5;
    const struct {
        RegistrationFormState form;
        QByteArray body;
    } cases[] = {
        {RegistrationFormState{}, R"({"userId":9})"},
        {answered, R"({"country":3,"goalsMoney":2,"userId":9})"},
        {withHearAbout, R"({"country":3,"goalsMoney":2,"hearAboutZelk":5,"userId":9})"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(compact(RegistrationPayload::completeProfileBody(9, c.form)), c.body);
}

TEST(RegistrationRules, TheEmailRuleOnTheTextAsTyped)
{
    // Blanks count as typed, so a caller that wants to forgive them has to trim first. Among the
    // endings, two letters ("fr") and four ("info") pass, while one ("t") and six ("market") do
    // not. A plus sign and accented letters are refused.
    const struct {
        QString text;
        bool valid;
    } cases[] = {
        {"ana@zelk.test", true},
        {"ana.lima-2_x@mail.zelk.io", true},
        {"a@b.fr", true},
        {"ana@zelk.info", true},
        {"", false},
        {" ana@zelk.test", false},
        {"ana@zelk.test ", false},
        {"ana+tag@zelk.test", false},
        {"ana@zelk.market", false},
        {"ana@zelk.t", false},
        {"ana@zelk", false},
        {"ana zelk@test.com", false},
        {"anné@zelk.test", false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(EmailStepScreen::isValidEmail(c.text), c.valid) << c.text.toStdString();
}

TEST(RegistrationRules, TheBackRuleClosesOnlyAtTheFirstStepWhenNotSubmitting)
{
    using Action = RegistrationWizardScreen::BackAction;
    // Submitting outweighs the step: step 0 closes the page when idle, but the same step is
    // ignored while a request is running, so the wizard cannot be left halfway through it.
    const struct {
        int step;
        bool submitting;
        Action action;
    } cases[] = {
        {0, false, Action::ClosePage},    {1, false, Action::PreviousStep}, {2, false, Action::PreviousStep},
        {3, false, Action::PreviousStep}, {0, true, Action::Ignore},        {3, true, Action::Ignore},
    };
    for (const auto& c : cases)
        EXPECT_EQ(RegistrationWizardScreen::backActionFor(c.step, c.submitting), c.action)
            << c.step << ' ' << c.submitting;
}

TEST(RegistrationRules, ARefusedCodeIsWordedByTheServerMessage)
{
    // Two server messages lead to the advice to ask for a new code. Other wording, an empty
    // message included, falls back to the plain "invalid code" text. The language comes from the
    // argument and not from the server.
    const struct {
        QString message;
        QString language;
        QString shown;
    } cases[] = {
        {"Invalid or expired OTP", "en",
         "This code has expired or was entered incorrectly too many times. Request a new one with "
         "\"Resend\"."},
        {"No OTP found", "fr",
         "Ce code a expiré ou a été mal saisi trop de fois. Demandez un nouveau code avec « Renvoyer »."},
        {"Wrong code", "en", "Invalid verification code"},
        {"", "fr", "Code de vérification invalide"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(OtpVerificationScreen::otpErrorMessage(c.message, c.language), c.shown);
}

TEST(RegistrationRules, OptionLabelsFallBackToEnglishThenTheFirstValue)
{
    const QMap<QString, QString> both{{"fr", "Épargner"}, {"en", "Save"}};
    // QMap sorts by key, so the "first value" is the one with the smallest language code, here
    // "de" before "mg", whatever order they are written in.
    const QMap<QString, QString> other{{"de", "Sparen"}, {"mg", "Mitahiry"}};
    EXPECT_EQ(optionLabel(both, "fr"), QStringLiteral("Épargner"));
    EXPECT_EQ(optionLabel({{"en", "Save"}}, "fr"), QStringLiteral("Save"));
    EXPECT_EQ(optionLabel(other, "fr"), QStringLiteral("Sparen"));
    // An empty map has no first value to fall back on and must give an empty text.
    EXPECT_EQ(optionLabel({}, "en"), QString());
}

TEST(RegistrationRules, StoreOptionsAreListedByPlatform)
{
    // The two store codes are tied to their platforms: play_store shows on android, app_store on
    // macos and ios. Another code, or none at all, is not filtered.
    const struct {
        std::optional<QString> code;
        QString platform;
        bool shown;
    } cases[] = {
        {"play_store", "macos", false},  {"app_store", "macos", true}, {"play_store", "android", true},
        {"app_store", "android", false}, {"app_store", "ios", true},   {"tiktok", "macos", true},
        {std::nullopt, "macos", true},
    };
    for (const auto& c : cases)
        EXPECT_EQ(hearAboutShownOn(c.code, c.platform), c.shown) << c.code.value_or("none").toStdString();
}
