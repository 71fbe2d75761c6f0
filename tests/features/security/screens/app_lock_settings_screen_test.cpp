// The app-lock settings over the real lock service, an in-memory secure store
// and fake biometrics; the set-up, the confirmation and the grace choice open
// over it as they do for the user.
#include "core/providers/app_lock_enabled_provider.h"
#include "core/providers/provider_container.h"
#include "core/services/app_lock_service.h"
#include "features/security/screens/app_lock_settings_screen.h"
#include "features/security/screens/passcode_entry_screen.h"
#include "features/security/screens/passcode_setup_screen.h"
#include "features/security/widgets/grace_picker_dialog.h"
#include "support/keyboard_probe.h"
#include "support/layer_host.h"
#include "support/run_task.h"
#include "ui/kit/desk_label.h"
#include "ui/kit/desk_settings_intro.h"
#include "ui/kit/desk_settings_row.h"
#include "ui/kit/desk_status_pill.h"
#include "ui/kit/desk_switch.h"
#include "ui/widgets/dialog_layer.h"
#include "ui/widgets/zelk_sheet.h"
#include "ui/widgets/zelk_snack_bar.h"

#include <QPushButton>
#include <QTest>
#include <gtest/gtest.h>

namespace {
// Each test seeds the lock through the real service or writes raw entries into the secure store,
// then calls open() and drives the rows, switch and sheets of the screen. Results are read twice
// where it matters: from the screen, and from the store or the service behind it. The work is
// asynchronous, so a click is followed by a wait of up to 5000 ms on the state it should lead to,
// not by a direct check.
class AppLockSettingsScreenTest : public testing::Test {
  protected:
    // A fresh provider container keeps provider state of an earlier test from reaching this one;
    // it is in place before a screen is built.
    void SetUp() override { ProviderContainer::setCurrent(std::make_shared<ProviderContainer>()); }
    void TearDown() override
    {
        // A test that stops at a failed ASSERT can leave a sheet or dialog open, so leftover
        // layers go first, then the screen they were opened for, while host.window is still alive.
        for (ModalLayer* layer : ModalLayer::openOn(&host.window))
            delete layer;
        screen.reset();
    }

    // Goes through the service, so hash and related entries are written as the app writes them.
    // The tests call it before open(), so the first load already finds the code.
    void setCode(const QString& code, AppLockMethod method = AppLockMethod::Pin)
    {
        runTask(AppLockService::instance().setPasscode(code, method));
    }
    // Returns once the first load has ended, so rows can be read right after. An ASSERT in a
    // helper leaves the helper alone: after a timeout the failure is recorded, but the calling
    // test goes on.
    void open()
    {
        screen = std::make_unique<AppLockSettingsScreen>(&host.window);
        screen->resize(680, 760);
        screen->show();
        ASSERT_TRUE(QTest::qWaitFor([&] { return !screen->isLoading(); }, 5000));
    }
    // Looks at the topmost layer and polls until it is a sheet holding a T. When one flow step
    // replaces another, the wait therefore runs on past the earlier step. After 5000 ms it gives
    // null, which the callers check with ASSERT_TRUE.
    template <typename T> T* sheet() const
    {
        // Set anew in each poll, so a pointer from an earlier poll is not handed out after its
        // sheet has gone; the result of the wait can be dropped because this variable carries it.
        T* found = nullptr;
        (void)QTest::qWaitFor(
            [&] {
                const QList<ModalLayer*> layers = ModalLayer::openOn(&host.window);
                auto* top = layers.isEmpty() ? nullptr : qobject_cast<ZelkSheet*>(layers.last());
                found = top ? top->content()->findChild<T*>() : nullptr;
                // findChild searches the descendants and not the object itself, so content that is
                // itself the T needs this second look.
                if (!found && top)
                    found = qobject_cast<T*>(top->content());
                return found != nullptr;
            },
            5000);
        return found;
    }
    // The entry screen can be found before it has loaded, so this also waits for isLoaded() before
    // a test types into it. If that second wait runs out, the entry is still returned.
    PasscodeEntryScreen* confirmation() const
    {
        auto* entry = sheet<PasscodeEntryScreen>();
        if (entry)
            (void)QTest::qWaitFor([&] { return entry->isLoaded(); }, 5000);
        return entry;
    }
    // Waits for the next load of the settings to end.
    void waitReloaded(const std::function<bool()>& condition)
    {
        // Both parts are tested in the same poll. Before a reload has begun the screen is not
        // loading either, so the condition has to be something that is true only with the new
        // settings.
        ASSERT_TRUE(QTest::qWaitFor([&] { return !screen->isLoading() && condition(); }, 5000));
    }
    bool sheetOpen() const { return !ModalLayer::openOn(&host.window).isEmpty(); }
    void type(PasscodeEntryScreen* entry, const QString& digits)
    {
        for (const QChar digit : digits)
            entry->typeDigit(digit);
    }
    // The set-up takes the code and its repetition as one run of digits, so a caller passes the
    // six digits twice in a row.
    void type(PasscodeSetupScreen* setup, const QString& digits)
    {
        for (const QChar digit : digits)
            setup->typeDigit(digit);
    }
    // A missing key gives an empty string, so an absent entry and an empty one look the same here.
    QString stored(const QString& key) const { return host.platform->secureStorage->values.value(key); }
    // Asks the service, not the screen, so it tells which code really opens the lock after a flow
    // has ended.
    bool opens(const QString& code) { return runTask(AppLockService::instance().verifyPasscode(code)); }

    // Members are destroyed in reverse order, so the screen declared below goes before the window
    // it was built on.
    LayerHost host;
    std::unique_ptr<AppLockSettingsScreen> screen;
};
} // namespace

// Starts from an empty store and ends with a six-digit PIN, checking that the rows of the "off"
// state give way to those of the "on" state.
TEST_F(AppLockSettingsScreenTest, EnablingChoosesACodeAndShowsTheLockOn)
{
    open();
    EXPECT_FALSE(screen->isLockEnabled());
    EXPECT_EQ(screen->statusPill()->label(), QStringLiteral("Désactivé"));
    // No biometric on this computer: neither offered nor named.
    EXPECT_FALSE(screen->biometricRow());
    auto* intro = screen->findChild<DeskSettingsIntro*>();
    ASSERT_TRUE(intro);
    EXPECT_EQ(intro->textLabel()->text(),
              QStringLiteral("Protégez l'accès à Zelk sur cet appareil avec un code."));
    // A row accessor gives null while its row is not shown. Rows that are used next are therefore
    // checked with ASSERT, and rows that must be absent with EXPECT_FALSE.
    ASSERT_TRUE(screen->enableRow());
    EXPECT_EQ(screen->enableRow()->titleLabel()->text(), QStringLiteral("Activer le verrouillage"));
    EXPECT_FALSE(screen->changeCodeRow());

    QTest::mouseClick(screen->enableRow(), Qt::LeftButton);
    PasscodeSetupScreen* setup = sheet<PasscodeSetupScreen>();
    ASSERT_TRUE(setup);
    setup->chooseMethod(AppLockMethod::Pin);
    // Twelve digits are 271828 entered and then repeated; there is no submit step, the last digit
    // completes the set-up.
    type(setup, QStringLiteral("271828271828"));
    waitReloaded([&] { return screen->isLockEnabled(); });
    EXPECT_FALSE(sheetOpen());
    EXPECT_TRUE(opens(QStringLiteral("271828")));
    EXPECT_EQ(screen->statusPill()->label(), QStringLiteral("Activé"));
    // The new code already has six digits, so there is no longer code to move to.
    EXPECT_FALSE(screen->upgradeRow());
    ASSERT_TRUE(screen->changeCodeRow());
    ASSERT_TRUE(screen->disableRow());
    EXPECT_TRUE(screen->disableRow()->isDanger());
    // No delay was chosen in this test, and the row then reads as no delay.
    EXPECT_EQ(screen->graceRow()->valueLabel()->text(), QStringLiteral("Immédiatement"));
}

// Follows the lock from on to off with a listener attached from the start, so that readers of the
// enabled state outside this screen are shown to hear of the change.
TEST_F(AppLockSettingsScreenTest, TurningTheLockOffAsksForTheCodeAndTellsTheEnabledStateReaders)
{
    setCode(QStringLiteral("1234"));
    auto& container = ProviderContainer::current();
    // Declared before the subscription because the callback writes into it: locals go in reverse
    // order, so the list outlives the listener.
    QList<bool> seen;
    const Subscription watching =
        container.listen(appLockEnabledProvider, [&](const auto&, const auto& next) {
            // States without a value, such as one still loading, are skipped, which leaves plain
            // true and false entries in the list.
            if (next.hasValue())
                seen.append(next.value());
        });
    // The provider need not have a value at once, and value() is read on the next line.
    ASSERT_TRUE(QTest::qWaitFor([&] { return container.read(appLockEnabledProvider).hasValue(); }, 5000));
    EXPECT_TRUE(container.read(appLockEnabledProvider).value());
    open();

    // Closing the confirmation changes nothing.
    QTest::mouseClick(screen->disableRow(), Qt::LeftButton);
    PasscodeEntryScreen* entry = confirmation();
    ASSERT_TRUE(entry);
    EXPECT_EQ(entry->promptText(), QStringLiteral("Entrez le code actuel pour continuer"));
    EXPECT_FALSE(entry->forgotButton()->isVisible());
    QWidget* flow = entry;
    // The close button belongs to the frame around the entry, not to the entry, so this climbs the
    // parents to the frame by its object name; the climb ends in null if no parent bears it.
    while (flow && flow->objectName() != QStringLiteral("closableFlow"))
        flow = flow->parentWidget();
    ASSERT_TRUE(flow);
    auto* close = flow->findChild<QAbstractButton*>(QStringLiteral("closeFlowButton"));
    ASSERT_TRUE(close);
    close->click();
    // The layer must be gone and the screen must have ended its flow too, because the same row is
    // clicked again below.
    ASSERT_TRUE(QTest::qWaitFor([&] { return !sheetOpen() && !screen->isFlowOpen(); }, 5000));
    EXPECT_TRUE(opens(QStringLiteral("1234")));

    // A wrong code, then the right one.
    QTest::mouseClick(screen->disableRow(), Qt::LeftButton);
    entry = confirmation();
    ASSERT_TRUE(entry);
    // Four digits fill the stored four-digit PIN, so the check starts by itself. The sheet stays
    // open after the refusal, and the same entry takes the next four digits.
    type(entry, QStringLiteral("0000"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return entry->hasError(); }, 5000));
    EXPECT_TRUE(sheetOpen());
    type(entry, QStringLiteral("1234"));
    waitReloaded([&] { return !screen->isLockEnabled(); });
    // Turning the lock off must clear the stored hash as well, not just change what the screen
    // shows.
    EXPECT_FALSE(stored(QStringLiteral("applock_hash")).size());
    ASSERT_TRUE(screen->enableRow());
    EXPECT_EQ(screen->statusPill()->label(), QStringLiteral("Désactivé"));
    // The last entry is what counts, as the listener may have been told true one or more times
    // before.
    ASSERT_TRUE(QTest::qWaitFor([&] { return !seen.isEmpty() && !seen.last(); }, 5000));
    EXPECT_FALSE(container.read(appLockEnabledProvider).value());
}

// The flow has two steps, the old code and then the new one, and afterwards the biometric choice
// made for the old code no longer holds.
TEST_F(AppLockSettingsScreenTest, AnOlderFourDigitPinIsMovedToSixDigitsAndTheNewCodeTurnsBiometricsOff)
{
    host.platform->biometrics->available = true;
    host.platform->biometrics->kinds = {BiometricKind::Fingerprint};
    host.platform->biometrics->recognised = true;
    setCode(QStringLiteral("1234"));
    // Removed after setCode(), which could otherwise write it back: the store now holds a code
    // with no recorded length, and the screen must still offer the move to six digits.
    host.platform->secureStorage->values.remove(QStringLiteral("applock_pin_length"));
    // Set straight through the service, so the switch is on before the screen first loads.
    runTask(AppLockService::instance().setBiometricEnabled(true));
    open();
    ASSERT_TRUE(screen->upgradeRow());
    EXPECT_EQ(screen->upgradeRow()->titleLabel()->text(), QStringLiteral("Passer à un code à 6 chiffres"));
    ASSERT_TRUE(screen->biometricRow());
    EXPECT_EQ(screen->biometricRow()->titleLabel()->text(), QStringLiteral("Touch ID / Empreinte"));
    EXPECT_TRUE(screen->biometricSwitch()->isOn());

    QTest::mouseClick(screen->upgradeRow(), Qt::LeftButton);
    PasscodeEntryScreen* entry = confirmation();
    ASSERT_TRUE(entry);
    type(entry, QStringLiteral("1234"));
    // The wait passes over the entry sheet until the set-up has taken its place, which happens
    // once 1234 has been accepted.
    PasscodeSetupScreen* setup = sheet<PasscodeSetupScreen>();
    ASSERT_TRUE(setup);
    setup->chooseMethod(AppLockMethod::Pin);
    type(setup, QStringLiteral("902113902113"));
    // The lock is on both before and after this flow, so isLockEnabled() would be true too early;
    // canUpgrade() changes with the new code.
    waitReloaded([&] { return !screen->canUpgrade(); });
    EXPECT_FALSE(screen->upgradeRow());
    EXPECT_TRUE(opens(QStringLiteral("902113")));
    EXPECT_FALSE(opens(QStringLiteral("1234")));
    // The row is still there because the computer still has a fingerprint reader; it is the choice
    // that has been reset.
    ASSERT_TRUE(screen->biometricSwitch());
    EXPECT_FALSE(screen->biometricSwitch()->isOn());
}

// Tries the switch with a refused check, then a passed one, then turns it off again, comparing
// switch, store and number of prompts.
TEST_F(AppLockSettingsScreenTest, BiometricsGoOnOnlyThroughAPassedCheck)
{
    host.platform->biometrics->available = true;
    // With both kinds present the label names the face, as the check on biometricLabel() below
    // expects.
    host.platform->biometrics->kinds = {BiometricKind::Face, BiometricKind::Fingerprint};
    setCode(QStringLiteral("correct horse"), AppLockMethod::Password);
    open();
    // A password has no digit count to raise, so the six-digit offer does not apply to it.
    EXPECT_FALSE(screen->upgradeRow());
    EXPECT_EQ(screen->biometricLabel(), QStringLiteral("Face ID"));

    host.platform->biometrics->recognised = false;
    screen->biometricSwitch()->click();
    ASSERT_TRUE(QTest::qWaitFor([&] { return !screen->isBiometricBusy(); }, 5000));
    EXPECT_FALSE(screen->biometricSwitch()->isOn());
    // After the refusal the store holds the text "false", not a missing entry, which would read as
    // empty here.
    EXPECT_EQ(stored(QStringLiteral("applock_biometric_enabled")), QStringLiteral("false"));
    ASSERT_TRUE(ZelkSnackBar::current(&host.window));
    EXPECT_EQ(ZelkSnackBar::current(&host.window)->text(),
              QStringLiteral("Authentification impossible. Réessayez."));
    // The fake keeps the reason of each prompt in order. value(0) gives an empty string if there
    // was no prompt, so the comparison fails without a crash.
    EXPECT_EQ(host.platform->biometrics->reasons.value(0), QStringLiteral("Confirmez pour activer Face ID"));

    host.platform->biometrics->recognised = true;
    screen->biometricSwitch()->click();
    ASSERT_TRUE(QTest::qWaitFor([&] { return screen->biometricsEnabled(); }, 5000));
    EXPECT_TRUE(screen->biometricSwitch()->isOn());
    EXPECT_EQ(stored(QStringLiteral("applock_biometric_enabled")), QStringLiteral("true"));

    // Off needs no check.
    const qsizetype prompts = host.platform->biometrics->reasons.size();
    screen->biometricSwitch()->click();
    ASSERT_TRUE(QTest::qWaitFor([&] { return !screen->biometricsEnabled(); }, 5000));
    EXPECT_EQ(host.platform->biometrics->reasons.size(), prompts);
    EXPECT_EQ(stored(QStringLiteral("applock_biometric_enabled")), QStringLiteral("false"));
}

// Covers a stored delay that is not among the choices, then a pick that changes nothing on the
// screen, then a real change.
TEST_F(AppLockSettingsScreenTest, AnUnknownGraceReadsAsImmediatelyAndOnlyANewChoiceIsWritten)
{
    setCode(QStringLiteral("1234"));
    // 120 seconds is not offered, so the screen shows 0. The entry is written raw, past the
    // service, before the load.
    host.platform->secureStorage->values.insert(QStringLiteral("applock_grace_seconds"),
                                                QStringLiteral("120"));
    open();
    EXPECT_EQ(screen->grace(), 0);
    EXPECT_EQ(screen->graceRow()->valueLabel()->text(), QStringLiteral("Immédiatement"));

    // Same polling as sheet(), but the picker lives in a DialogLayer and is the dialog itself, so
    // a cast is enough.
    const auto dialog = [&]() -> GracePickerDialog* {
        GracePickerDialog* found = nullptr;
        (void)QTest::qWaitFor(
            [&] {
                const QList<ModalLayer*> layers = ModalLayer::openOn(&host.window);
                auto* top = layers.isEmpty() ? nullptr : qobject_cast<DialogLayer*>(layers.last());
                return (found = top ? qobject_cast<GracePickerDialog*>(top->dialog()) : nullptr) != nullptr;
            },
            5000);
        return found;
    };
    QTest::mouseClick(screen->graceRow(), Qt::LeftButton);
    GracePickerDialog* picker = dialog();
    ASSERT_TRUE(picker);
    EXPECT_TRUE(picker->isTicked(0));
    EXPECT_FALSE(picker->isTicked(60));
    // Option 0 is already ticked. Picking it closes the dialog and leaves 120 in the store, though
    // the screen shows 0.
    picker->options()[0]->click();
    ASSERT_TRUE(QTest::qWaitFor([&] { return !sheetOpen() && !screen->isFlowOpen(); }, 5000));
    EXPECT_EQ(stored(QStringLiteral("applock_grace_seconds")), QStringLiteral("120"));

    QTest::mouseClick(screen->graceRow(), Qt::LeftButton);
    picker = dialog();
    ASSERT_TRUE(picker);
    EXPECT_EQ(picker->options()[1]->accessibleName(), QStringLiteral("Après 1 minute"));
    picker->options()[1]->click();
    // By the time the screen reports 60, the store must hold "60" as well.
    ASSERT_TRUE(QTest::qWaitFor([&] { return screen->grace() == 60; }, 5000));
    EXPECT_EQ(stored(QStringLiteral("applock_grace_seconds")), QStringLiteral("60"));
    EXPECT_EQ(screen->graceRow()->valueLabel()->text(), QStringLiteral("Après 1 minute"));
}

// The lock delay with the keys alone: the choice opens on the delay in use,
// the arrows move, Enter or Space picks, Escape closes and changes nothing.
TEST_F(AppLockSettingsScreenTest, TheLockDelayIsChosenFromTheKeyboard)
{
    setCode(QStringLiteral("1234"));
    open();
    KeyboardProbe keys(&host.window);
    // Keyboard focus needs an active window, so the rest would mean nothing without this.
    ASSERT_TRUE(keys.activate());
    // Opens the picker without the mouse: focus reaches the row as if by Tab, then Return presses
    // it. Gives null if no picker is on top within 5000 ms.
    const auto openChoice = [&]() -> GracePickerDialog* {
        screen->graceRow()->setFocus(Qt::TabFocusReason);
        keys.press(Qt::Key_Return);
        GracePickerDialog* picker = nullptr;
        (void)QTest::qWaitFor([&] { return (picker = host.top<GracePickerDialog>()) != nullptr; }, 5000);
        return picker;
    };

    GracePickerDialog* picker = openChoice();
    ASSERT_TRUE(picker);
    ASSERT_TRUE(keys.waitFocusOn(picker->options()[0])) << keys.focusName();
    // An empty report means the walk through the picker with Tab found nothing to complain about.
    EXPECT_EQ(keys.walkTabs(picker).report(), "");
    keys.press(Qt::Key_Escape);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !sheetOpen() && !screen->isFlowOpen(); }, 5000));
    EXPECT_EQ(screen->grace(), 0);

    // The cases form a chain, so their order matters: the second opens on the 300 the first has
    // set. Over the choices 0, 60, 300, two steps down from 0 reach 300, and one step up from 300
    // reaches 60.
    const struct {
        int from;
        int steps;
        int pickKey;
        int to;
    } cases[] = {{0, 2, Qt::Key_Return, 300}, {300, -1, Qt::Key_Space, 60}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.to);
        picker = openChoice();
        ASSERT_TRUE(picker);
        // The option buttons stand in the order of choices(), so the position of a delay there is
        // also the position of its button.
        const int from = int(GracePickerDialog::choices().indexOf(c.from));
        ASSERT_TRUE(keys.waitFocusOn(picker->options()[from])) << keys.focusName();
        // The sign gives the direction and the size the number of presses: -1 is one press of Up.
        for (int i = 0; i < qAbs(c.steps); ++i)
            keys.press(c.steps > 0 ? Qt::Key_Down : Qt::Key_Up);
        keys.press(c.pickKey);
        ASSERT_TRUE(QTest::qWaitFor([&] { return screen->grace() == c.to; }, 5000));
        EXPECT_EQ(stored(QStringLiteral("applock_grace_seconds")), QString::number(c.to));
    }
    // A window of its own, even for an instant, takes the keys from the application.
    EXPECT_EQ(keys.strayWindows().join(QLatin1Char(',')).toStdString(), "");
}

// The grace choice drops from its row and leaves the row's value in sight; with
// no room below it opens above the row; either way it stays inside the window.
TEST_F(AppLockSettingsScreenTest, GraceChoiceOpensNextToItsRow)
{
    setCode(QStringLiteral("1234"));
    open();
    DeskSettingsRow* row = screen->graceRow();
    ASSERT_TRUE(row);
    // Row and value are mapped into window coordinates to be compared with the picker. They are
    // measured once, before the resizes, which relies on the row keeping its place when the window
    // height changes.
    const QRect rowRect(row->mapTo(&host.window, QPoint(0, 0)), row->size());
    const QRect valueRect(row->valueLabel()->mapTo(&host.window, QPoint(0, 0)), row->valueLabel()->size());
    // The second height is derived from the row: if its last pixel line is 500, the window is 560
    // high and 59 lines remain under the row, too few for the picker.
    const struct {
        const char* name;
        int windowHeight;
        bool below;
    } cases[] = {{"room below", 800, true}, {"window ends under the row", rowRect.bottom() + 60, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        host.window.resize(1000, c.windowHeight);
        QTest::mouseClick(row, Qt::LeftButton);
        GracePickerDialog* picker = nullptr;
        ASSERT_TRUE(
            QTest::qWaitFor([&] { return (picker = host.top<GracePickerDialog>()) != nullptr; }, 5000));
        // Queued events, such as layout requests, are delivered first, so the picker is measured
        // at its final place and size.
        QCoreApplication::sendPostedEvents();
        const QRect dialog(picker->mapTo(&host.window, QPoint(0, 0)), picker->size());
        // bottom() is the last pixel line inside a rectangle, so a strict comparison means no
        // shared line, while the two may still touch.
        if (c.below)
            EXPECT_GT(dialog.top(), rowRect.bottom());
        else
            EXPECT_LT(dialog.bottom(), rowRect.top());
        EXPECT_FALSE(dialog.intersects(valueRect));
        EXPECT_TRUE(host.window.rect().contains(dialog));
        // Closed and waited for, so that the next case can open the picker again at another window
        // height.
        QTest::keyClick(picker, Qt::Key_Escape);
        ASSERT_TRUE(QTest::qWaitFor([&] { return !sheetOpen() && !screen->isFlowOpen(); }, 5000));
    }
}
