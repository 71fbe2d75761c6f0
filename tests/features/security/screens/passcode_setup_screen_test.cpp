// The code set-up screen in a sheet, over the real lock service and an
// in-memory secure store.
#include "core/providers/app_lock_enabled_provider.h"
#include "core/providers/provider_container.h"
#include "core/services/app_lock_service.h"
#include "features/security/screens/passcode_setup_screen.h"
#include "features/security/widgets/method_tile.h"
#include "features/security/widgets/numeric_keypad.h"
#include "features/security/widgets/pin_dots.h"
#include "support/layer_host.h"
#include "support/run_task.h"
#include "ui/kit/desk_glass.h"
#include "ui/kit/desk_label.h"
#include "ui/kit/desk_plain_icon_button.h"
#include "ui/kit/desk_window_header.h"
#include "ui/widgets/zelk_sheet.h"

#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <gtest/gtest.h>

namespace {
using Stage = PasscodeSetupScreen::Stage;

// Opens the set-up screen in a real sheet, walks it through its steps and checks the outcome in
// the secure store and the lock service. open starts the sheet and keeps its unfinished task; the
// test then types, clicks or submits, and result waits for the sheet to close and gives its
// answer. The screen belongs to the sheet, so tests look at the screen before calling result and
// at stored values and accepted codes after it.
class PasscodeSetupScreenTest : public testing::Test {
  protected:
    void SetUp() override { ProviderContainer::setCurrent(std::make_shared<ProviderContainer>()); }
    void TearDown() override
    {
        // A test may end with its sheet still open, as the one on the method step does. TearDown
        // runs before the members are destroyed, so host.window still exists while its layers are
        // deleted.
        for (ModalLayer* layer : ModalLayer::openOn(&host.window))
            delete layer;
    }

    void open()
    {
        std::function<QWidget*()> builder = [] { return new PasscodeSetupScreen; };
        // The sheet is already open when this returns, and the task finishes only when it closes.
        // It is kept in the fixture so that the test can act in between.
        task.emplace(showZelkSheet<bool>(std::move(builder), &host.window, {.maxWidth = 420}));
        const QList<ModalLayer*> layers = ModalLayer::openOn(&host.window);
        ASSERT_FALSE(layers.isEmpty());
        auto* sheet = qobject_cast<ZelkSheet*>(layers.last());
        ASSERT_TRUE(sheet);
        screen = qobject_cast<PasscodeSetupScreen*>(sheet->content());
        ASSERT_TRUE(screen);
    }
    // What the sheet closed with, waiting for it to close.
    std::optional<bool> result()
    {
        // The task is moved out and used up, so result works once for each open. An empty value
        // means that the sheet was closed without an answer.
        std::optional<bool> value = runTask(std::move(*task));
        task.reset();
        return value;
    }
    bool sheetOpen() const { return !ModalLayer::openOn(&host.window).isEmpty(); }
    void type(const QString& digits)
    {
        for (const QChar digit : digits)
            screen->typeDigit(digit);
    }
    // Takes the keypad's own key names, a digit or "backspace", and clicks the centre the keypad
    // reports for it, so the test holds no coordinates.
    void clickKey(const QString& key)
    {
        QTest::mouseClick(screen->keypad(), Qt::LeftButton, {}, screen->keypad()->keyCentre(key));
    }
    // Replaces the whole field in one step, so text left from an earlier attempt does not mix in,
    // and then submits with Return.
    void submit(const QString& text)
    {
        screen->passwordField()->setText(text);
        QTest::keyClick(screen->passwordField(), Qt::Key_Return);
    }
    // Asks the lock service itself whether it accepts the code, so hashing and storage are tested
    // along with the screen.
    bool opens(const QString& code) { return runTask(AppLockService::instance().verifyPasscode(code)); }
    QString stored(const QString& key) const { return host.platform->secureStorage->values.value(key); }

    LayerHost host;
    std::optional<QCoro::Task<std::optional<bool>>> task;
    // Not owned here. The sheet holds the screen, so the pointer must not be used once the sheet
    // has closed.
    PasscodeSetupScreen* screen = nullptr;
};
} // namespace

TEST_F(PasscodeSetupScreenTest, APinThatDiffersIsChosenAgainAndOneThatMatchesSwitchesTheLockOn)
{
    auto& container = ProviderContainer::current();
    // Reading the provider first puts false into the container. The true at the end then proves
    // that the set-up updated a value already read.
    EXPECT_FALSE(runTask(container.future(appLockEnabledProvider)));
    // Switched on beforehand so that the stored "false" at the end shows that choosing a new code
    // turned it off.
    runTask(AppLockService::instance().setBiometricEnabled(true));
    open();
    EXPECT_EQ(screen->stage(), Stage::ChooseMethod);
    EXPECT_EQ(screen->pinTile()->titleLabel()->text(), QStringLiteral("Code à 6 chiffres"));
    QTest::mouseClick(screen->pinTile(), Qt::LeftButton);
    ASSERT_EQ(screen->stage(), Stage::EnterPin);
    // The sheet grows to the keypad's step on its next layout pass.
    ASSERT_TRUE(QTest::qWaitFor(
        [&] { return screen->keypad()->visibleRegion().boundingRect() == screen->keypad()->rect(); }, 5000));
    EXPECT_EQ(screen->stepTitle()->text(), QStringLiteral("Choisissez un code"));
    EXPECT_EQ(screen->dots()->length(), 6);

    // Mouse and keyboard both reach the keypad.
    clickKey(QStringLiteral("1"));
    QTest::keyClick(screen->keypad(), Qt::Key_2);
    clickKey(QStringLiteral("backspace"));
    EXPECT_EQ(screen->typedDigits(), QStringLiteral("1"));
    // One digit is left from the clicks, so these five complete "147290", and the sixth digit
    // moves on to the confirmation without a button.
    type(QStringLiteral("47290"));
    ASSERT_EQ(screen->stage(), Stage::ConfirmPin);
    EXPECT_EQ(screen->stepTitle()->text(), QStringLiteral("Confirmez le code"));
    EXPECT_EQ(screen->dots()->filled(), 0);

    // Differs from "147290" in the last digit only. The screen goes back to choosing, and nothing
    // has been written to the store.
    type(QStringLiteral("147291"));
    EXPECT_EQ(screen->stage(), Stage::EnterPin);
    EXPECT_TRUE(screen->hasMismatch());
    EXPECT_TRUE(screen->pinMismatchLabel()->isVisible());
    EXPECT_EQ(screen->pinMismatchLabel()->text(), QStringLiteral("Les codes ne correspondent pas"));
    EXPECT_TRUE(screen->dots()->error());
    EXPECT_FALSE(host.platform->secureStorage->values.contains(QStringLiteral("applock_hash")));

    // The next digit hides the message; the code is chosen again from the start.
    type(QStringLiteral("5"));
    EXPECT_FALSE(screen->pinMismatchLabel()->isVisible());
    // Follows the "5" typed above and completes "580314". The rejected "147290" plays no part any
    // more, and the service refuses it below.
    type(QStringLiteral("80314"));
    ASSERT_EQ(screen->stage(), Stage::ConfirmPin);
    type(QStringLiteral("580314"));
    // The store is read only after this, because the sheet closes with true once the code has been
    // saved.
    EXPECT_EQ(result(), std::optional<bool>(true));

    EXPECT_TRUE(opens(QStringLiteral("580314")));
    EXPECT_FALSE(opens(QStringLiteral("147290")));
    EXPECT_EQ(stored(QStringLiteral("applock_method")), QStringLiteral("pin"));
    EXPECT_EQ(stored(QStringLiteral("applock_pin_length")), QStringLiteral("6"));
    EXPECT_EQ(stored(QStringLiteral("applock_biometric_enabled")), QStringLiteral("false"));
    EXPECT_TRUE(runTask(container.future(appLockEnabledProvider)));
}

TEST_F(PasscodeSetupScreenTest, AStoreThatFailsShowsTheErrorAndTheConfirmationCanBeTypedAgain)
{
    // Makes the saving of the hash fail while every step before it works normally.
    host.platform->secureStorage->failing.insert(QStringLiteral("applock_hash"),
                                                 SecureStorageError::Kind::Unavailable);
    open();
    screen->chooseMethod(AppLockMethod::Pin);
    type(QStringLiteral("246813"));
    // The second entry matches, so saving starts by itself and its failure has to be awaited.
    type(QStringLiteral("246813"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return !screen->saveError().isEmpty(); }, 5000));
    EXPECT_FALSE(screen->isSaving());
    EXPECT_TRUE(screen->saveErrorLabel()->isVisible());
    EXPECT_EQ(screen->saveErrorLabel()->text(),
              QStringLiteral("Le code n'a pas pu être enregistré. Réessayez."));
    // The first entry is still remembered, so the user repeats only the confirmation: "2" hides
    // the message and "46813" completes it.
    EXPECT_EQ(screen->stage(), Stage::ConfirmPin);
    EXPECT_TRUE(screen->keypad()->keysEnabled());
    EXPECT_TRUE(sheetOpen());

    host.platform->secureStorage->failing.clear();
    type(QStringLiteral("2"));
    EXPECT_FALSE(screen->saveErrorLabel()->isVisible());
    type(QStringLiteral("46813"));
    EXPECT_EQ(result(), std::optional<bool>(true));
    EXPECT_TRUE(opens(QStringLiteral("246813")));
}

TEST_F(PasscodeSetupScreenTest, APasswordNeedsSixCharactersAndTheSameTextTwice)
{
    open();
    QTest::mouseClick(screen->passwordTile(), Qt::LeftButton);
    ASSERT_EQ(screen->stage(), Stage::EnterPassword);
    EXPECT_EQ(screen->stepTitle()->text(), QStringLiteral("Choisissez un mot de passe"));
    EXPECT_TRUE(screen->passwordField()->hasFocus());

    // Five characters are one too few. Return and the button are both tried, and neither moves on
    // or shows an error.
    submit(QStringLiteral("abcde"));
    screen->continueButton()->click();
    EXPECT_EQ(screen->stage(), Stage::EnterPassword);
    EXPECT_FALSE(screen->hasMismatch());

    // Eight characters with the spaces, which are kept as part of the password.
    submit(QStringLiteral(" sesame "));
    ASSERT_EQ(screen->stage(), Stage::ConfirmPassword);
    EXPECT_EQ(screen->passwordField()->text(), QString());
    // Too short to count as a mismatch.
    submit(QStringLiteral("ses"));
    EXPECT_EQ(screen->stage(), Stage::ConfirmPassword);
    EXPECT_FALSE(screen->hasMismatch());

    // Long enough with six characters, but without the spaces it is a different text, so it counts
    // as a mismatch and leads back to the first step.
    submit(QStringLiteral("sesame"));
    EXPECT_EQ(screen->stage(), Stage::EnterPassword);
    EXPECT_TRUE(screen->passwordErrorLabel()->isVisible());
    EXPECT_EQ(screen->passwordErrorLabel()->text(), QStringLiteral("Les mots de passe ne correspondent pas"));
    QTest::keyClick(screen->passwordField(), Qt::Key_X);
    EXPECT_FALSE(screen->passwordErrorLabel()->isVisible());

    submit(QStringLiteral(" sesame "));
    // The confirmation goes through the button this time, so both ways of submitting are covered.
    screen->passwordField()->setText(QStringLiteral(" sesame "));
    screen->continueButton()->click();
    EXPECT_EQ(result(), std::optional<bool>(true));
    EXPECT_TRUE(opens(QStringLiteral(" sesame ")));
    EXPECT_FALSE(opens(QStringLiteral("sesame")));
    EXPECT_EQ(stored(QStringLiteral("applock_method")), QStringLiteral("password"));
    // The length is stored for PINs only.
    EXPECT_FALSE(host.platform->secureStorage->values.contains(QStringLiteral("applock_pin_length")));
}

TEST_F(PasscodeSetupScreenTest, ClosingBeforeTheConfirmationKeepsTheOldCode)
{
    runTask(AppLockService::instance().setPasscode(QStringLiteral("1234"), AppLockMethod::Pin));
    // Leaves an old four-digit code without a stored length. The new PIN must have six digits
    // regardless.
    host.platform->secureStorage->values.remove(QStringLiteral("applock_pin_length"));
    open();
    screen->chooseMethod(AppLockMethod::Pin);
    EXPECT_EQ(screen->dots()->length(), 6);
    type(QStringLiteral("999999"));
    // Five of the six digits, so the confirmation is still incomplete when the sheet is closed.
    type(QStringLiteral("99999"));
    ASSERT_EQ(screen->stage(), Stage::ConfirmPin);
    screen->header()->closeButton()->click();
    // Closing gives no answer at all rather than false, and the old code remains the valid one.
    EXPECT_EQ(result(), std::nullopt);
    EXPECT_TRUE(opens(QStringLiteral("1234")));
    EXPECT_FALSE(opens(QStringLiteral("999999")));
}

// The choice of method is a short step: its sheet ends under the two cards
// instead of keeping the keypad step's height.
TEST_F(PasscodeSetupScreenTest, TheMethodStepSheetIsAsTallAsItsCards)
{
    open();
    ASSERT_EQ(screen->stage(), Stage::ChooseMethod);
    // Lets the sheet settle on its final height before it is measured.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
    const QList<ModalLayer*> layers = ModalLayer::openOn(&host.window);
    auto* sheet = qobject_cast<ZelkSheet*>(layers.last());
    ASSERT_TRUE(sheet);
    QWidget* glass = sheet->glass();
    // The lower edge of the password card in the glass's coordinates. What remains below it must
    // be under 60 pixels, which a sheet kept at the keypad's height would exceed.
    const int cardsEnd =
        screen->passwordTile()->mapTo(glass, QPoint(0, screen->passwordTile()->height())).y();
    EXPECT_LT(glass->height() - cardsEnd, 60);
}
