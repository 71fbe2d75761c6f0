// The code entry screen over the real lock service and an in-memory secure store.
#include "core/localization/localization_notifier.h"
#include "core/platform/app_lifecycle.h"
#include "core/providers/provider_container.h"
#include "core/services/app_lock_service.h"
#include "features/security/screens/passcode_entry_screen.h"
#include "features/security/widgets/numeric_keypad.h"
#include "features/security/widgets/pin_dots.h"
#include "support/layer_host.h"
#include "support/run_task.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <gtest/gtest.h>
#include <memory>

namespace {
// Drives the code entry screen through its own methods and through simulated keys and clicks, then
// checks what it shows, what the secure store holds and which callbacks ran. Each test saves a
// code with setCode and then calls open, which waits until the screen has loaded; some register
// failures or change the store in between. The counters record the callbacks passed in by open.
// Waiting periods pass by advancing the clock in host.platform, so no test sleeps through them,
// and tickCooldown is then called by hand to make the screen look at the clock again.
class PasscodeEntryScreenTest : public testing::Test {
  protected:
    void SetUp() override
    {
        // A new container for each test, so that a language chosen through setEnglish does not
        // stay behind in the provider state of the next one.
        ProviderContainer::setCurrent(std::make_shared<ProviderContainer>());
        // The lifecycle object is a singleton that outlives the test. The biometric prompt depends
        // on its state, so each test starts from active.
        AppLifecycle::instance().report(Qt::ApplicationActive);
    }
    void setCode(const QString& code, AppLockMethod method = AppLockMethod::Pin)
    {
        runTask(AppLockService::instance().setPasscode(code, method));
    }
    void setEnglish()
    {
        // The notifier comes from the current container, so this has to run after SetUp has
        // installed one. Without this call the screen's texts are French.
        runTask(
            ProviderContainer::current().notifier(localizationProvider)->setLanguage(AppLanguage::english));
    }
    // The lock screen's options unless `settings`: then no way out and no warning.
    PasscodeEntryScreen* open(bool settings = false)
    {
        PasscodeEntryScreen::Options options{.onUnlocked = [this] { ++unlocked; },
                                             .title = QStringLiteral("Zelk")};
        // The two callbacks decide how the screen behaves: without onForgotCode the forgot button
        // stays hidden, and without onAttemptsExhausted no warning appears and a tenth failure
        // starts another wait.
        if (!settings) {
            options.onForgotCode = [this] { ++forgot; };
            options.onAttemptsExhausted = [this] { ++exhausted; };
        }
        // When a test opens a second screen, the new one is built before the assignment destroys
        // the first, so both exist for a moment as children of host.window.
        screen = std::make_unique<PasscodeEntryScreen>(options, &host.window);
        screen->resize(400, 620);
        screen->show();
        // The screen loads asynchronously, and digits typed before that would test nothing useful.
        // EXPECT is used because an ASSERT cannot return from a function that gives back a value.
        EXPECT_TRUE(QTest::qWaitFor([&] { return screen->isLoaded(); }));
        return screen.get();
    }
    void type(const QString& digits)
    {
        // Goes straight to typeDigit, one character at a time, and so bypasses the keypad. Tests
        // about keys and clicks address the keypad widget instead.
        for (const QChar digit : digits)
            screen->typeDigit(digit);
    }
    // Past any waiting period that the last failure started.
    void waitOut() { host.platform->clock->advance(3600 * 1000 + 1000); }
    // Gives an empty string when the key is absent, so comparing with QString() means that no
    // failure has been stored, and toInt() then yields 0.
    QString storedFailures() const
    {
        return host.platform->secureStorage->values.value(QStringLiteral("applock_failed_attempts"));
    }

    LayerHost host;
    // Declared after host so that it is destroyed first. The screen is a child of host.window, and
    // a window destroyed earlier would delete it and leave this pointer to delete it a second
    // time.
    std::unique_ptr<PasscodeEntryScreen> screen;
    int unlocked = 0;
    int forgot = 0;
    int exhausted = 0;
};
} // namespace

TEST_F(PasscodeEntryScreenTest, APinOfAnyLengthSubmitsOnItsLastDigit)
{
    struct Case {
        QString code;
        bool lengthStored;
    };
    // The first case has its stored length removed and must still show 4 dots; the second keeps
    // the length and shows 6.
    for (const Case& c : {Case{QStringLiteral("1234"), false}, Case{QStringLiteral("482913"), true}}) {
        SCOPED_TRACE(c.code.toStdString());
        // Both passes share one fixture, so the count from the first would otherwise satisfy the
        // wait in the second.
        unlocked = 0;
        setCode(c.code);
        // Has to sit between setCode, which writes the length, and open, which loads the screen
        // from the store.
        if (!c.lengthStored)
            host.platform->secureStorage->values.remove(QStringLiteral("applock_pin_length"));
        open();
        EXPECT_EQ(screen->dots()->length(), c.code.size());
        EXPECT_EQ(screen->promptText(), QStringLiteral("Entrez votre code à %1 chiffres").arg(c.code.size()));
        // For "1234" this types "123": three dots fill and nothing is submitted. The "4" that
        // follows submits by itself, with no confirm key.
        type(c.code.chopped(1));
        EXPECT_EQ(screen->dots()->filled(), c.code.size() - 1);
        EXPECT_EQ(unlocked, 0);
        type(c.code.right(1));
        EXPECT_TRUE(QTest::qWaitFor([&] { return unlocked == 1; }));
        // Success does not return the screen to idle: it is still busy once onUnlocked has run.
        EXPECT_TRUE(screen->isBusy());
    }
}

TEST_F(PasscodeEntryScreenTest, AWrongPinTurnsTheDotsRedSaysSoAndClearsTheCodeUntilTheUserTypesAgain)
{
    setCode(QStringLiteral("1234"));
    open();
    type(QStringLiteral("9999"));
    // The code is checked asynchronously, so the error has to be awaited before the remaining
    // state means anything.
    ASSERT_TRUE(QTest::qWaitFor([&] { return screen->hasError(); }));
    EXPECT_EQ(screen->typedDigits(), QString());
    EXPECT_TRUE(screen->dots()->error());
    // Said in words too, not by the colour alone.
    EXPECT_EQ(screen->pinError()->text(), QStringLiteral("Code incorrect"));
    EXPECT_TRUE(screen->pinError()->isVisibleTo(screen.get()));
    EXPECT_EQ(storedFailures(), QStringLiteral("1"));
    // One new digit is enough to drop the error and its text. The digit itself counts, which is
    // why a backspace is needed to get back to an empty code.
    screen->typeDigit(QStringLiteral("1"));
    EXPECT_FALSE(screen->hasError());
    EXPECT_EQ(screen->pinError()->text(), QString());
    screen->backspace();
    EXPECT_EQ(screen->typedDigits(), QString());
    EXPECT_EQ(unlocked, 0);
}

// A store that cannot be read checks no code: no attempt counted, no red dots, no "wrong code", in both
// languages and for both kinds of code; the next try goes through.
TEST_F(PasscodeEntryScreenTest, AStoreThatCannotBeReadSaysTheCodeWasNotCheckedAndCountsNothing)
{
    const struct {
        AppLockMethod method;
        bool english;
        QString message;
    } cases[] = {
        {AppLockMethod::Pin, false, QStringLiteral("Impossible de vérifier le code. Réessayez.")},
        {AppLockMethod::Password, true, QStringLiteral("The code could not be checked. Try again.")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.message.toStdString());
        unlocked = 0;
        // Saving a code writes applock_hash, so the injected failure must be gone by now; the
        // previous pass clears it before it ends. The second pass stores the same four characters
        // as a password.
        setCode(QStringLiteral("1234"), c.method);
        // Nothing switches back to French, so the English case has to come last.
        if (c.english)
            setEnglish();
        open();
        const QString failures = storedFailures();
        // Injected after open, so the screen loads normally and only the check of the code hits
        // the failure. Only the hash is affected; the failure count stays readable.
        host.platform->secureStorage->failing.insert(QStringLiteral("applock_hash"),
                                                     SecureStorageError::Kind::Unavailable);
        const bool pin = c.method == AppLockMethod::Pin;
        if (pin) {
            type(QStringLiteral("1234"));
        } else {
            screen->passwordField()->setText(QStringLiteral("1234"));
            screen->submitPassword();
        }
        // qWaitFor returns at once when its condition already holds, so this relies on the
        // submission having made the screen busy before it returned.
        ASSERT_TRUE(QTest::qWaitFor([&] { return !screen->isBusy(); }));
        EXPECT_EQ(screen->problem(), PasscodeEntryScreen::CodeProblem::notChecked);
        // notChecked is a state of its own: the message shows while hasError, the red dots and the
        // field's error property all stay false.
        EXPECT_FALSE(screen->hasError());
        EXPECT_FALSE(screen->dots()->error());
        QLabel* said = pin ? screen->pinError() : screen->passwordError();
        EXPECT_EQ(said->text(), c.message);
        EXPECT_TRUE(said->isVisibleTo(screen.get()));
        EXPECT_FALSE(screen->passwordField()->property("error").toBool());
        EXPECT_EQ(storedFailures(), failures);
        EXPECT_EQ(unlocked, 0);

        // The store recovers while the same screen stays open, so the retry needs no reload.
        host.platform->secureStorage->failing.clear();
        if (pin) {
            type(QStringLiteral("1234"));
        } else {
            screen->passwordField()->setText(QStringLiteral("1234"));
            screen->submitPassword();
        }
        EXPECT_TRUE(QTest::qWaitFor([&] { return unlocked == 1; }));
    }
}

TEST_F(PasscodeEntryScreenTest, TheFifthWrongPinStartsAThirtySecondWaitThatCountsDownAndBlocksInput)
{
    setCode(QStringLiteral("1234"));
    // Four failures go in through the service and bring no wait that would stop the screen from
    // taking the fifth, which is typed.
    for (int i = 0; i < 4; ++i)
        runTask(AppLockService::instance().registerFailedAttempt());
    open();
    type(QStringLiteral("0000"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return screen->isInCooldown(); }));
    // The label rounds up. With 29,999 ms left it reads 30 s; after 10,000 ms more, 19,999 ms are
    // left and it reads 20 s. The last step of 19,999 ms brings the total to exactly 30,000 ms,
    // and the wait is over.
    host.platform->clock->advance(1);
    EXPECT_EQ(screen->promptText(), QStringLiteral("Trop de tentatives. Réessayez dans 30 s."));
    EXPECT_FALSE(screen->keypad()->keysEnabled());

    // Both ways into the keypad are tried during the wait, the mouse and the keyboard, and neither
    // may add a digit.
    QTest::mouseClick(screen->keypad(), Qt::LeftButton, {}, screen->keypad()->keyCentre(QStringLiteral("1")));
    QTest::keyClick(screen->keypad(), Qt::Key_2);
    EXPECT_EQ(screen->typedDigits(), QString());

    host.platform->clock->advance(10'000);
    screen->tickCooldown();
    EXPECT_EQ(screen->promptText(), QStringLiteral("Trop de tentatives. Réessayez dans 20 s."));
    host.platform->clock->advance(20'000 - 1);
    screen->tickCooldown();
    EXPECT_FALSE(screen->isInCooldown());
    EXPECT_TRUE(screen->keypad()->keysEnabled());
    EXPECT_EQ(screen->promptText(), QStringLiteral("Entrez votre code à 4 chiffres"));
    // The same click that was ignored during the wait now adds its digit, so input is really open
    // again and not just drawn as enabled.
    QTest::mouseClick(screen->keypad(), Qt::LeftButton, {}, screen->keypad()->keyCentre(QStringLiteral("1")));
    EXPECT_EQ(screen->typedDigits(), QStringLiteral("1"));
}

TEST_F(PasscodeEntryScreenTest, AWaitRunningWhenTheScreenOpensIsEnforcedAtOnce)
{
    setCode(QStringLiteral("1234"));
    // Eight failures in a row with the clock standing still leave a wait of 15 minutes, which the
    // screen must pick up while loading.
    for (int i = 0; i < 8; ++i)
        runTask(AppLockService::instance().registerFailedAttempt());
    open();
    EXPECT_TRUE(screen->isInCooldown());
    host.platform->clock->advance(1);
    EXPECT_EQ(screen->cooldownLabel(), QStringLiteral("15 min"));
    // Minutes are rounded up too. Together with the 1 ms above, 839,000 ms of the 900,000 have
    // passed, so 61 s are left and the label says 2 min.
    host.platform->clock->advance((15 * 60 - 61) * 1000 - 1);
    EXPECT_EQ(screen->cooldownLabel(), QStringLiteral("2 min"));
    // The right code is ignored as well, and it is sent through typeDigit, so the block lies in
    // the screen and not only in the keypad.
    type(QStringLiteral("1234"));
    EXPECT_EQ(screen->typedDigits(), QString());
    EXPECT_EQ(unlocked, 0);
}

TEST_F(PasscodeEntryScreenTest, TheLockScreenWarnsOfTheLastAttemptsAndTheTenthFailureSignsOut)
{
    setEnglish();
    setCode(QStringLiteral("1234"));
    // Six failures are stored, so the typed ones are the seventh, eighth and ninth, which leave 3,
    // 2 and 1 attempts. The tenth runs onAttemptsExhausted.
    for (int i = 0; i < 6; ++i)
        runTask(AppLockService::instance().registerFailedAttempt());
    waitOut();
    open();
    // Failures stored before the screen opened show no warning.
    EXPECT_EQ(screen->warningText(), QString());

    const QStringList expected{QStringLiteral("3 attempts left before you are logged out."),
                               QStringLiteral("2 attempts left before you are logged out."),
                               QStringLiteral("Last attempt before you are logged out.")};
    for (const QString& warning : expected) {
        const int before = storedFailures().toInt();
        type(QStringLiteral("0000"));
        // Waits for both the stored count and the end of the check, because the warning is read
        // right afterwards.
        ASSERT_TRUE(
            QTest::qWaitFor([&] { return storedFailures().toInt() == before + 1 && !screen->isBusy(); }));
        EXPECT_EQ(screen->warningText(), warning);
        // A failure at this count starts a wait that would swallow the next digits. The clock
        // moves past it and the tick lets the screen take input again.
        waitOut();
        screen->tickCooldown();
    }
    type(QStringLiteral("0000"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return exhausted == 1; }));
    EXPECT_EQ(unlocked, 0);
}

TEST_F(PasscodeEntryScreenTest, TheSettingsConfirmationNeverWarnsAndKeepsImposingWaits)
{
    setCode(QStringLiteral("1234"));
    // With nine failures stored, the typed one is the tenth. On the lock screen that would run
    // onAttemptsExhausted; here it only starts a wait of 60 minutes.
    for (int i = 0; i < 9; ++i)
        runTask(AppLockService::instance().registerFailedAttempt());
    waitOut();
    open(true);
    type(QStringLiteral("0000"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return screen->isInCooldown(); }));
    EXPECT_EQ(screen->remaining(), 0);
    EXPECT_EQ(screen->warningText(), QString());
    host.platform->clock->advance(1);
    EXPECT_EQ(screen->cooldownLabel(), QStringLiteral("60 min"));
    EXPECT_FALSE(screen->forgotButton()->isVisibleTo(screen.get()));
}

TEST_F(PasscodeEntryScreenTest, ForgettingTheCodeAsksForConfirmationFirst)
{
    setCode(QStringLiteral("1234"));
    open();
    // isVisibleTo asks whether the button would show if the screen did, so the answer does not
    // depend on the window being on display.
    EXPECT_TRUE(screen->forgotButton()->isVisibleTo(screen.get()));
    screen->forgotButton()->click();
    EXPECT_TRUE(screen->logOutButton()->isVisibleTo(screen.get()));
    EXPECT_FALSE(screen->forgotButton()->isVisibleTo(screen.get()));
    // Cancelling must leave the callback alone and bring back the first state, so that the
    // question can be asked again below.
    screen->cancelSignOutButton()->click();
    EXPECT_FALSE(screen->isConfirmingSignOut());
    EXPECT_EQ(forgot, 0);
    screen->forgotButton()->click();
    screen->logOutButton()->click();
    EXPECT_EQ(forgot, 1);
}

TEST_F(PasscodeEntryScreenTest, TheSignOutQuestionTakesTheKeypadsPlaceWhileItShows)
{
    setCode(QStringLiteral("1234"));
    open();
    QWidget* keypad = screen->keypad();
    // Maps a widget's corner into the screen's coordinates, so that rectangles of widgets with
    // different parents can be compared.
    const auto span = [&](const QWidget* w) { return QRect(w->mapTo(screen.get(), QPoint()), w->size()); };
    ASSERT_TRUE(QTest::qWaitFor([&] { return keypad->isVisible(); }));
    // Taken before the click, since the keypad is hidden once the question shows.
    const QRect keypadPlace = span(keypad);
    screen->forgotButton()->click();
    ASSERT_TRUE(QTest::qWaitFor([&] { return screen->logOutButton()->isVisible(); }));
    EXPECT_FALSE(keypad->isVisible());
    // Delivers the pending layout requests now; otherwise the question's rectangle could be read
    // before it has been placed.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
    const QRect question = span(screen->logOutButton()->parentWidget());
    // A top edge above the keypad's old bottom edge means that the question uses the freed space
    // and is not stacked below it.
    EXPECT_LT(question.top(), keypadPlace.bottom()) << question.top() << " " << keypadPlace.bottom();
    screen->cancelSignOutButton()->click();
    EXPECT_TRUE(QTest::qWaitFor([&] { return keypad->isVisible(); }));
}

TEST_F(PasscodeEntryScreenTest, KeypadDigitsAndDeleteWorkLikeTheMainRow)
{
    setCode(QStringLiteral("1234"));
    open();
    // The modifier marks the 7 as coming from the numeric pad, while the 8 comes from the main
    // row.
    QTest::keyClick(screen->keypad(), Qt::Key_7, Qt::KeypadModifier);
    QTest::keyClick(screen->keypad(), Qt::Key_8);
    EXPECT_EQ(screen->typedDigits(), QStringLiteral("78"));
    // Delete and Backspace do the same here, each taking the last digit: "78" becomes "7", then
    // empty.
    QTest::keyClick(screen->keypad(), Qt::Key_Delete);
    QTest::keyClick(screen->keypad(), Qt::Key_Backspace);
    EXPECT_EQ(screen->typedDigits(), QString());
    QTest::mouseClick(screen->keypad(), Qt::LeftButton, {}, screen->keypad()->keyCentre(QStringLiteral("5")));
    QTest::mouseClick(screen->keypad(), Qt::LeftButton, {},
                      screen->keypad()->keyCentre(QStringLiteral("backspace")));
    EXPECT_EQ(screen->typedDigits(), QString());
}

TEST_F(PasscodeEntryScreenTest, APasswordIsSubmittedAsTypedAndNeverWhenEmpty)
{
    // The outer spaces belong to the password. The later attempt with "Secret" must fail, which
    // shows that neither side trims.
    setCode(QStringLiteral(" Secret "), AppLockMethod::Password);
    open();
    EXPECT_EQ(screen->promptText(), QStringLiteral("Entrez votre mot de passe"));
    EXPECT_TRUE(QTest::qWaitFor([&] { return screen->passwordField()->hasFocus(); }));
    // Return and a direct submit are both tried on the empty field, and neither may store a
    // failure.
    QTest::keyClick(screen->passwordField(), Qt::Key_Return);
    screen->submitPassword();
    EXPECT_EQ(storedFailures(), QString());

    screen->passwordField()->setText(QStringLiteral("Secret"));
    QTest::keyClick(screen->passwordField(), Qt::Key_Return);
    ASSERT_TRUE(QTest::qWaitFor([&] { return screen->hasError(); }));
    EXPECT_TRUE(screen->passwordError()->isVisibleTo(screen.get()));
    EXPECT_EQ(screen->passwordField()->text(), QString());

    // Setting new text drops the error, although the emptying of the field after the failure left
    // it standing.
    screen->passwordField()->setText(QStringLiteral(" Secret "));
    EXPECT_FALSE(screen->hasError());
    QTest::keyClick(screen->passwordField(), Qt::Key_Return);
    EXPECT_TRUE(QTest::qWaitFor([&] { return unlocked == 1; }));
}

TEST_F(PasscodeEntryScreenTest, AnActiveApplicationGetsTheBiometricPromptAtOnce)
{
    setCode(QStringLiteral("1234"));
    // Comes after setCode on purpose: a completed set-up with a new code leaves the stored
    // biometric flag at false.
    runTask(AppLockService::instance().setBiometricEnabled(true));
    host.platform->biometrics->available = true;
    host.platform->biometrics->kinds = {BiometricKind::Fingerprint};
    open();
    // The fake adds one reason per prompt, so the size of the list counts the prompts. One appears
    // without any click.
    ASSERT_TRUE(QTest::qWaitFor([&] { return host.platform->biometrics->reasons.size() == 1; }));
    // Refused: nothing counted, nothing shown, and the button asks again.
    EXPECT_EQ(unlocked, 0);
    EXPECT_EQ(storedFailures(), QString());
    EXPECT_FALSE(screen->hasError());
    ASSERT_TRUE(screen->biometricButton()->isVisibleTo(screen.get()));
    host.platform->biometrics->recognised = true;
    screen->biometricButton()->click();
    EXPECT_TRUE(QTest::qWaitFor([&] { return unlocked == 1; }));
}

TEST_F(PasscodeEntryScreenTest, BiometricsNoLongerAvailableOfferNothing)
{
    setCode(QStringLiteral("1234"));
    runTask(AppLockService::instance().setBiometricEnabled(true));
    // The setting is on but the device offers nothing, and that alone must hide the button and
    // prevent the prompt.
    host.platform->biometrics->available = false;
    open();
    // A prompt that must not come gives no condition to wait for, so the test allows a fixed time
    // for one to appear.
    QTest::qWait(50);
    EXPECT_FALSE(screen->offersBiometrics());
    EXPECT_FALSE(screen->biometricButton()->isVisibleTo(screen.get()));
    EXPECT_TRUE(host.platform->biometrics->reasons.isEmpty());
}

TEST_F(PasscodeEntryScreenTest, TheBiometricPromptWaitsForTheApplicationToBeActive)
{
    setCode(QStringLiteral("1234"));
    runTask(AppLockService::instance().setBiometricEnabled(true));
    host.platform->biometrics->available = true;
    host.platform->biometrics->kinds = {BiometricKind::Fingerprint};
    host.platform->biometrics->recognised = true;
    // Reported before open, so the screen finishes loading while the application is hidden and has
    // to hold the prompt back.
    AppLifecycle::instance().report(Qt::ApplicationHidden);
    open();
    QTest::qWait(50);
    EXPECT_TRUE(host.platform->biometrics->reasons.isEmpty());
    AppLifecycle::instance().report(Qt::ApplicationActive);
    ASSERT_TRUE(QTest::qWaitFor([&] { return unlocked == 1; }));
    // Comparing the whole list also proves that becoming active led to one prompt, not several.
    // The name in the text is the title given in open.
    EXPECT_EQ(host.platform->biometrics->reasons, QStringList{QStringLiteral("Déverrouillez Zelk")});
    EXPECT_EQ(unlocked, 1);
}
