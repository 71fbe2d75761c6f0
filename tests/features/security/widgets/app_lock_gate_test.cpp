// The lock gate over the real lock service, an in-memory secure store and an
// in-process HTTP peer standing for the server's logout.
#include "core/config/app_config.h"
#include "core/localization/text_tables.h"
#include "core/network/session_expiry.h"
#include "core/platform/app_lifecycle.h"
#include "core/platform/crash_hooks.h"
#include "core/providers/app_lock_enabled_provider.h"
#include "core/providers/provider_container.h"
#include "core/services/app_lock_service.h"
#include "core/services/auth_storage_service.h"
#include "core/services/session_end_services.h"
#include "core/services/session_resets.h"
#include "features/security/screens/passcode_entry_screen.h"
#include "features/security/widgets/app_lock_gate.h"
#include "support/http_peer.h"
#include "support/platform_doubles.h"
#include "support/qt_printers.h"
#include "support/recording_session_end.h"
#include "support/run_task.h"
#include "ui/navigation/router_provider.h"
#include "ui/widgets/zelk_snack_bar.h"

#include <QApplication>
#include <QCoro/QCoroTimer>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QVBoxLayout>
#include <gtest/gtest.h>

namespace {
// Saved by signIn, handed to the expiry handler, and expected again in the Authorization header of
// the logout request.
const QString kToken = QStringLiteral("token-of-ada");

// Reads of the grace period wait for the next delay in line, to overlap
// evaluations; removals of a key fail as many times as `refusedRemovals` says.
class ScriptedStorage : public MemorySecureStorage {
  public:
    QCoro::Task<std::optional<QString>> read(const QString& key) override
    {
        // The delay is taken from the list before the wait begins, so overlapping reads each get
        // their own, in the order they were started. With an empty list the read goes straight
        // through.
        if (key == QStringLiteral("applock_grace_seconds") && !delays.isEmpty())
            co_await QCoro::sleepFor(std::chrono::milliseconds(delays.takeFirst()));
        co_return co_await MemorySecureStorage::read(key);
    }
    QCoro::Task<void> remove(const QString& key) override
    {
        // The count drops before the throw: with 1, the first removal fails and the second
        // succeeds. A key that was never scripted counts as 0 and is removed normally.
        if (refusedRemovals.value(key) > 0) {
            --refusedRemovals[key];
            throw SecureStorageError(SecureStorageError::Kind::Unavailable, "scripted refusal");
        }
        co_await MemorySecureStorage::remove(key);
    }
    QList<int> delays;
    QHash<QString, int> refusedRemovals;
};

class AppLockGateTest : public testing::Test {
  protected:
    void SetUp() override
    {
        // The scripted store has to be in the platform before its registry is installed, as the
        // services under test reach their storage through it.
        platform->secureStorage = storage;
        Platform::install(platform->registry());
        // A new container for each test keeps provider values of an earlier test out. The override
        // comes before the gate exists, so a sign-out started by the gate meets the recording
        // double.
        ProviderContainer::setCurrent(std::make_shared<ProviderContainer>());
        ProviderContainer::current().overrideWith(
            sessionEndServicesProvider,
            [this](Ref&) -> std::shared_ptr<SessionEndServices> { return sessionEnd; });
        AppConfig config;
        config.set(QStringLiteral("API_URL"), peer.baseUrl());
        config.set(QStringLiteral("CODE_VERSION"), QStringLiteral("7"));
        AppConfig::setCurrent(config);
        peer.on("POST", QStringLiteral("/auth/logout"), HttpPeer::json(200, "{}"));
        // The lifecycle is one object for the whole process, and an earlier test may have left it
        // hidden or inactive.
        AppLifecycle::instance().report(Qt::ApplicationActive);
        // The process-wide lock remembers its last biometric prompt: long ago.
        const QDateTime start = platform->clock->current;
        // A hidden event soon after a prompt is not counted as a trip away, so a prompt of an
        // earlier test could keep this one from locking. Prompting with the clock ten years back,
        // then restoring it, moves that memory out of range.
        platform->clock->current = start.addYears(-10);
        runTask(AppLockService::instance().authenticateWithBiometrics(QStringLiteral("-")));
        platform->clock->current = start;
        platform->biometrics->reasons.clear();
        window.resize(900, 700);
        window.show();
    }
    void TearDown() override
    {
        // The lifecycle outlives the fixture's window, so it must let go of it before the members
        // are destroyed.
        AppLifecycle::instance().watchWindow(nullptr);
        SessionExpiry::setOnSessionExpired({});
    }

    // Only stores the token and tells no gate. Called before openGate it makes the start lock;
    // called after, it gives a signed-in user behind a gate that started unlocked.
    void signIn() { runTask(AuthStorageService().saveAccessToken(kToken)); }
    // With the default grace of 0 a return after as little as one second locks.
    void setLock(int graceSeconds = 0)
    {
        runTask(AppLockService::instance().setPasscode(QStringLiteral("1234"), AppLockMethod::Pin));
        runTask(AppLockService::instance().setGraceSeconds(graceSeconds));
    }
    // The window owns the gate, but a test may delete it earlier and open another. Both `gate` and
    // `field` then point to the newest one.
    AppLockGate* openGate()
    {
        gate = new AppLockGate(
            [this] {
                auto* app = new QWidget;
                field = new QLineEdit(app);
                // Giving the layout its widget installs it, which is why app->layout() can be used
                // on the next line.
                new QVBoxLayout(app);
                app->layout()->addWidget(field);
                return app;
            },
            &window);
        window.layout()->addWidget(gate);
        gate->show();
        return gate;
    }
    // Signed in behind a lock of `graceSeconds`, unlocked, in a shown window that
    // the app's lifecycle follows.
    void unlockInShownWindow(int graceSeconds)
    {
        // Lock and token are both stored before the gate opens, so that its first evaluation finds
        // them and locks. The assertions here only leave this helper, so callers wrap it in
        // ASSERT_NO_FATAL_FAILURE.
        setLock(graceSeconds);
        signIn();
        openGate();
        ASSERT_TRUE(QTest::qWaitFor([&] { return gate->lockState() == AppLockGate::LockState::Locked; }));
        for (const QChar digit : QStringLiteral("1234"))
            gate->entryScreen()->typeDigit(digit);
        ASSERT_TRUE(QTest::qWaitFor([&] { return gate->lockState() == AppLockGate::LockState::Unlocked; }));
        // The native window handle watched below exists only once the window has been shown.
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
        AppLifecycle::instance().watchWindow(window.windowHandle());
    }
    // Away for `ms`, counted from the hidden event.
    void leaveFor(qint64 ms)
    {
        // The time passes on the fake clock alone, so even ten minutes away cost no real waiting.
        AppLifecycle::instance().report(Qt::ApplicationHidden);
        platform->clock->advance(ms);
        AppLifecycle::instance().report(Qt::ApplicationActive);
    }
    // "Forgot code? Log out", confirmed on the lock screen.
    void forgetCode()
    {
        // The button may show later than the screen itself, hence the wait before the click. The
        // last wait is longer because the sign-out also talks to the HTTP peer.
        ASSERT_TRUE(QTest::qWaitFor([&] { return gate->entryScreen()->forgotButton()->isVisible(); }));
        gate->entryScreen()->forgotButton()->click();
        gate->entryScreen()->logOutButton()->click();
        ASSERT_TRUE(QTest::qWaitFor([&] { return location() == QStringLiteral("/auth"); }, 10000));
    }
    QString location() { return ProviderContainer::current().read(routerProvider)->location(); }
    bool lockKeysLeft() const
    {
        // Looks into the store's map directly, so scripted delays, refusals and failures have no
        // say in the answer.
        for (const QString& key : storage->values.keys())
            if (key.startsWith(QStringLiteral("applock_")))
                return true;
        return false;
    }

    // Order matters: members are destroyed from the last to the first, so the window and the gate
    // in it go while the peer, the doubles and the platform are still there. The layout is
    // declared after the window it is built on.
    std::shared_ptr<TestPlatform> platform = std::make_shared<TestPlatform>();
    std::shared_ptr<ScriptedStorage> storage = std::make_shared<ScriptedStorage>();
    std::shared_ptr<RecordingSessionEnd> sessionEnd = std::make_shared<RecordingSessionEnd>();
    HttpPeer peer;
    QWidget window;
    QVBoxLayout* windowLayout = new QVBoxLayout(&window);
    AppLockGate* gate = nullptr;
    QLineEdit* field = nullptr;
};
} // namespace

// A lock protects a session; with no token there is nothing to hide, so no code screen is built
// even though a code is set.
TEST_F(AppLockGateTest, WithoutASessionTheAppStartsUnlockedEvenWithALock)
{
    setLock();
    openGate();
    ASSERT_TRUE(QTest::qWaitFor([&] { return gate->lockState() == AppLockGate::LockState::Unlocked; }));
    ASSERT_TRUE(gate->child());
    EXPECT_TRUE(gate->child()->isVisible());
    EXPECT_FALSE(gate->entryScreen());
}

TEST_F(AppLockGateTest, ASignedInStartLocksAndTheAppBeneathIsOutOfReachUntilTheCodeIsTyped)
{
    setLock();
    signIn();
    openGate();
    ASSERT_TRUE(QTest::qWaitFor([&] { return gate->lockState() == AppLockGate::LockState::Locked; }));
    ASSERT_TRUE(field);
    // Set while locked and read again after the unlock, to show that the app is hidden and shown
    // again, not rebuilt, and so keeps what the user had entered.
    field->setText(QStringLiteral("kept"));
    // Neither painted nor reachable by Tab or a screen reader: the app is hidden.
    EXPECT_FALSE(field->isVisible());
    for (int i = 0; i < 6; ++i) {
        // Nothing may hold the focus at first, in which case the key goes to the window.
        QTest::keyClick(QApplication::focusWidget() ? QApplication::focusWidget() : &window, Qt::Key_Tab);
        EXPECT_NE(QApplication::focusWidget(), field);
    }
    ASSERT_TRUE(gate->entryScreen());
    EXPECT_TRUE(gate->entryScreen()->isVisible());
    for (const QChar digit : QStringLiteral("1234"))
        gate->entryScreen()->typeDigit(digit);
    ASSERT_TRUE(QTest::qWaitFor([&] { return gate->lockState() == AppLockGate::LockState::Unlocked; }));
    EXPECT_TRUE(field->isVisible());
    EXPECT_EQ(field->text(), QStringLiteral("kept"));
}

TEST_F(AppLockGateTest, AReturnLocksOnlyOutsideTheGracePeriod)
{
    struct Case {
        int grace;
        qint64 awayMs;
        bool locks;
    };
    // The limit itself locks: 300 s of grace and 300,000 ms away lock, while 59,900 ms against 60
    // s do not. A negative absence, from a clock set back while away, locks as well, even with a
    // long grace.
    const Case cases[] = {{300, 4 * 60'000, false}, {300, 5 * 60'000, true}, {60, 59'900, false},
                          {60, 60'000, true},       {0, 1'000, true},        {300, -60'000, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "grace " << c.grace << " away " << c.awayMs);
        // Deleting null on the first pass does nothing. Later passes drop the previous gate, so
        // that a single gate answers the trip.
        delete gate;
        setLock(c.grace);
        signIn();
        openGate();
        // There is no wait before this digit: the code screen has to be there and take input as
        // soon as the gate is open.
        gate->entryScreen()->typeDigit(QStringLiteral("1"));
        for (const QChar digit : QStringLiteral("234"))
            gate->entryScreen()->typeDigit(digit);
        ASSERT_TRUE(QTest::qWaitFor([&] { return gate->lockState() == AppLockGate::LockState::Unlocked; }));
        const int generation = gate->lockGeneration();
        leaveFor(c.awayMs);
        // A case that should lock waits for the generation to change; for the others the condition
        // holds at once and the state is checked straight away.
        ASSERT_TRUE(QTest::qWaitFor([&] { return gate->lockGeneration() != generation || !c.locks; }));
        EXPECT_EQ(gate->lockState() == AppLockGate::LockState::Locked, c.locks);
    }
}

TEST_F(AppLockGateTest, TheMinimisedWindowLocksOnItsReturnPastTheGraceButALossOfFocusDoesNot)
{
    ASSERT_NO_FATAL_FAILURE(unlockInShownWindow(60));
    const int generation = gate->lockGeneration();

    // Another application takes the focus for ten minutes: Qt says inactive.
    AppLifecycle::instance().report(Qt::ApplicationInactive);
    platform->clock->advance(10 * 60'000);
    AppLifecycle::instance().report(Qt::ApplicationActive);
    // A wrong lock would arrive asynchronously, so it gets a moment to show up before the state is
    // read.
    QTest::qWait(50);
    EXPECT_EQ(gate->lockState(), AppLockGate::LockState::Unlocked);

    window.showMinimized();
    platform->clock->advance(59'000);
    window.showNormal();
    QTest::qWait(50);
    EXPECT_EQ(gate->lockState(), AppLockGate::LockState::Unlocked);

    window.showMinimized();
    platform->clock->advance(60'000);
    window.showNormal();
    ASSERT_TRUE(QTest::qWaitFor([&] { return gate->lockState() == AppLockGate::LockState::Locked; }));
    // Exactly one lock since the unlock: neither the loss of focus nor the 59 s minimised counted,
    // and the last return did not lock twice.
    EXPECT_EQ(gate->lockGeneration(), generation + 1);
    ASSERT_TRUE(gate->entryScreen());
    EXPECT_TRUE(gate->entryScreen()->isVisible());
    EXPECT_FALSE(field->isVisible());
}

TEST_F(AppLockGateTest, AWindowRestoredWithoutTheFocusIsLockedAsItComesBack)
{
    ASSERT_NO_FATAL_FAILURE(unlockInShownWindow(0));

    window.showMinimized();
    // The application stays inactive through the restore, so no active event can trigger the lock.
    // It has to come from the window being shown again.
    AppLifecycle::instance().report(Qt::ApplicationInactive);
    platform->clock->advance(1'000);
    window.showNormal();
    EXPECT_EQ(AppLifecycle::instance().state(), Qt::ApplicationInactive);
    EXPECT_TRUE(QTest::qWaitFor([&] { return gate->lockState() == AppLockGate::LockState::Locked; }));
}

TEST_F(AppLockGateTest, SystemWindowsAndOurBiometricPromptAreNoTripAway)
{
    // The token is stored after the gate opened, so the gate starts unlocked although the grace is
    // 0. From there on any counted trip would lock.
    setLock(0);
    openGate();
    signIn();
    ASSERT_TRUE(QTest::qWaitFor([&] { return gate->lockState() == AppLockGate::LockState::Unlocked; }));
    {
        // The scope ends before the return, so what counts is whether it was in force at the
        // hidden event, not at the active one.
        AppLockSuppression::Scope fileDialog;
        AppLifecycle::instance().report(Qt::ApplicationHidden);
    }
    platform->clock->advance(10 * 60'000);
    AppLifecycle::instance().report(Qt::ApplicationActive);
    QTest::qWait(20);
    EXPECT_EQ(gate->lockState(), AppLockGate::LockState::Unlocked);

    platform->biometrics->available = true;
    runTask(AppLockService::instance().authenticateWithBiometrics(QStringLiteral("Unlock Zelk")));
    // The window is hidden 1.5 s after the prompt, close enough to be put down to it. The ten
    // minutes that follow then do not count.
    platform->clock->advance(1'500);
    AppLifecycle::instance().report(Qt::ApplicationHidden);
    platform->clock->advance(10 * 60'000);
    AppLifecycle::instance().report(Qt::ApplicationActive);
    QTest::qWait(20);
    EXPECT_EQ(gate->lockState(), AppLockGate::LockState::Unlocked);
}

TEST_F(AppLockGateTest, HiddenThenSuspendedIsMeasuredFromTheHiddenEvent)
{
    setLock(60);
    openGate();
    signIn();
    ASSERT_TRUE(QTest::qWaitFor([&] { return gate->lockState() == AppLockGate::LockState::Unlocked; }));
    // 40 s hidden plus 30 s suspended make 70 s, past the grace of 60. Counted from the suspended
    // event it would be 30 s and the gate would stay open, so the second event must not restart
    // the measure.
    AppLifecycle::instance().report(Qt::ApplicationHidden);
    platform->clock->advance(40'000);
    AppLifecycle::instance().report(Qt::ApplicationSuspended);
    platform->clock->advance(30'000);
    AppLifecycle::instance().report(Qt::ApplicationActive);
    EXPECT_TRUE(QTest::qWaitFor([&] { return gate->lockState() == AppLockGate::LockState::Locked; }));
}

TEST_F(AppLockGateTest, OnlyTheNewestOfOverlappingEvaluationsApplies)
{
    setLock(300);
    openGate();
    signIn();
    ASSERT_TRUE(QTest::qWaitFor([&] { return gate->lockState() == AppLockGate::LockState::Unlocked; }));
    // The older one (inside the grace period) ends last; the newer one locks.
    storage->delays = {300, 0};
    const QDateTime now = platform->clock->now();
    bool olderDone = false;
    // The captures live in the lambda object, not in the coroutine, so `older` has to outlive the
    // run. The wait for olderDone below sees to that.
    auto older = [&]() -> QCoro::Task<void> {
        co_await gate->evaluateLockState(now.addSecs(-60));
        olderDone = true;
    };
    startDetached(older());
    startDetached(gate->evaluateLockState(now.addSecs(-600)));
    ASSERT_TRUE(QTest::qWaitFor([&] { return olderDone; }, 5000));
    EXPECT_EQ(gate->lockState(), AppLockGate::LockState::Locked);
}

TEST_F(AppLockGateTest, AnUnreadableLockStateKeepsASignedInUserLockedWithAWayOut)
{
    signIn();
    // No code was ever set here, so the lock comes from the failed read alone: when in doubt, a
    // signed-in user is kept out. The forgotten-code button must still appear, or there would be
    // no way on.
    storage->failing.insert(QStringLiteral("applock_hash"), SecureStorageError::Kind::Other);
    openGate();
    ASSERT_TRUE(QTest::qWaitFor([&] { return gate->lockState() == AppLockGate::LockState::Locked; }));
    ASSERT_TRUE(gate->entryScreen());
    ASSERT_TRUE(QTest::qWaitFor([&] { return gate->entryScreen()->forgotButton()->isVisible(); }));
}

TEST_F(AppLockGateTest, SessionExpiryWhileLockedShowsSignInAndKeepsTheLock)
{
    setLock();
    signIn();
    openGate();
    ASSERT_TRUE(QTest::qWaitFor([&] { return gate->lockState() == AppLockGate::LockState::Locked; }));
    // The expiry takes the user to sign-in past the code screen, yet the code stays set, so the
    // next session is still protected by it.
    runTask(SessionExpiry::handle(kToken));
    EXPECT_EQ(gate->lockState(), AppLockGate::LockState::Unlocked);
    EXPECT_FALSE(gate->entryScreen());
    EXPECT_EQ(location(), QStringLiteral("/auth"));
    EXPECT_FALSE(runTask(AuthStorageService().isAuthenticated()));
    EXPECT_TRUE(runTask(AppLockService::instance().isEnabled()));
    EXPECT_EQ(sessionEnd->calls, (QStringList{QStringLiteral("removePushToken"),
                                              QStringLiteral("cancelAllReminderNotifications")}));
    // The server has already refused this token, so no logout is sent for it.
    EXPECT_TRUE(peer.requests().isEmpty());
}

TEST_F(AppLockGateTest, AConfirmedForgottenCodeSwitchesTheLockOffTellsTheServerAndSignsOut)
{
    setLock();
    signIn();
    openGate();
    ASSERT_TRUE(QTest::qWaitFor([&] { return gate->lockState() == AppLockGate::LockState::Locked; }));
    // Reading the provider now leaves `true` in the container. The later read must give false,
    // which shows that the sign-out refreshes it and does not only clear the store.
    EXPECT_TRUE(runTask(ProviderContainer::current().future(appLockEnabledProvider)));
    ASSERT_TRUE(QTest::qWaitFor([&] { return gate->entryScreen()->forgotButton()->isVisible(); }));
    gate->entryScreen()->forgotButton()->click();
    gate->entryScreen()->logOutButton()->click();
    // A second click while the first sign-out is under way must not start another: the peer has to
    // see exactly one request. The screen may already be gone after the first click, hence the
    // check.
    if (gate->entryScreen())
        gate->entryScreen()->logOutButton()->click();
    ASSERT_TRUE(QTest::qWaitFor([&] { return location() == QStringLiteral("/auth"); }, 10000));
    EXPECT_EQ(gate->lockState(), AppLockGate::LockState::Unlocked);
    EXPECT_FALSE(lockKeysLeft());
    EXPECT_FALSE(runTask(ProviderContainer::current().future(appLockEnabledProvider)));
    EXPECT_FALSE(runTask(AuthStorageService().isAuthenticated()));
    const QList<HttpPeer::Request> requests = peer.requests();
    ASSERT_EQ(requests.size(), 1);
    EXPECT_EQ(requests[0].path, QStringLiteral("/auth/logout"));
    EXPECT_EQ(requests[0].header("Authorization"), "Bearer " + kToken.toUtf8());
    EXPECT_TRUE(sessionEnd->calls.contains(QStringLiteral("removePushToken")));
}

TEST_F(AppLockGateTest, ALockThatFailedToSwitchOffGoesWithTheSessionSoTheNextOneOpens)
{
    setLock();
    signIn();
    openGate();
    ASSERT_TRUE(QTest::qWaitFor([&] { return gate->lockState() == AppLockGate::LockState::Locked; }));
    // One refusal makes the switch-off fail; the removal that comes with the end of the session
    // then succeeds. No key is left and the user is told nothing.
    storage->refusedRemovals.insert(QStringLiteral("applock_hash"), 1);
    forgetCode();
    EXPECT_FALSE(lockKeysLeft());
    EXPECT_FALSE(ZelkSnackBar::current(gate));

    // The next user signs in; the next start opens without a code.
    signIn();
    delete gate;
    openGate();
    // Waits for any decision, not for the expected one, so a gate that wrongly locks fails on the
    // next line instead of running out of time.
    ASSERT_TRUE(QTest::qWaitFor([&] { return gate->lockState() != AppLockGate::LockState::Undecided; }));
    EXPECT_EQ(gate->lockState(), AppLockGate::LockState::Unlocked);
    EXPECT_FALSE(gate->entryScreen());
}

TEST_F(AppLockGateTest, ALockThatCannotBeRemovedAtAllIsSaidAtSignIn)
{
    CrashHooks::install(platform->crashReporter.get());
    setLock();
    signIn();
    openGate();
    ASSERT_TRUE(QTest::qWaitFor([&] { return gate->lockState() == AppLockGate::LockState::Locked; }));
    // Two refusals defeat both the switch-off and the second attempt at the end of the session, so
    // the lock really stays and the user has to hear of it.
    storage->refusedRemovals.insert(QStringLiteral("applock_hash"), 2);
    forgetCode();
    // The hooks hold a bare pointer to this fixture's reporter, so it is taken out before an
    // assertion can leave the test.
    CrashHooks::install(nullptr);
    EXPECT_FALSE(runTask(AuthStorageService().isAuthenticated()));
    ZelkSnackBar* said = ZelkSnackBar::current(gate);
    ASSERT_TRUE(said);
    EXPECT_EQ(said->text(), zelkText(true, QStringLiteral("app_lock_could_not_be_removed")));
    EXPECT_EQ(said->tone(), ZelkSnackBar::Tone::Error);
    EXPECT_FALSE(platform->crashReporter->errors.isEmpty());
}

TEST_F(AppLockGateTest, TheSignOutResetsRunEvenWhenTheGateIsGone)
{
    int resets = 0;
    SessionResets::add(QStringLiteral("gate test probe"), [&] { ++resets; });
    signIn();
    openGate();
    ASSERT_TRUE(QTest::qWaitFor([&] { return gate->lockState() == AppLockGate::LockState::Unlocked; }));
    const QString before = location();
    // With no gate there is no screen to move, so the location stays as it was, while the resets
    // and the wipe run all the same.
    runTask(AppLockGate::signOut(nullptr));
    // The probe refers to a local counter, so its name is registered again with an empty function
    // before that counter goes out of scope.
    SessionResets::add(QStringLiteral("gate test probe"), {});
    EXPECT_EQ(resets, 1);
    EXPECT_FALSE(runTask(AuthStorageService().isAuthenticated()));
    EXPECT_TRUE(sessionEnd->calls.contains(QStringLiteral("cancelAllReminderNotifications")));
    EXPECT_EQ(location(), before);
}

TEST_F(AppLockGateTest, AWipeThatFailsSomewhereStillEndsTheSessionOnScreenAndIsReported)
{
    CrashHooks::install(platform->crashReporter.get());
    signIn();
    openGate();
    ASSERT_TRUE(QTest::qWaitFor([&] { return gate->lockState() == AppLockGate::LockState::Unlocked; }));
    storage->values.insert(QStringLiteral("user_email"), QStringLiteral("ada@zelk.test"));
    // One key of the wipe fails. The token must still go and the sign-in page still open, with the
    // failure reported once.
    storage->failing.insert(QStringLiteral("user_email"), SecureStorageError::Kind::Unavailable);
    runTask(AppLockGate::signOut(gate));
    CrashHooks::install(nullptr);
    EXPECT_EQ(location(), QStringLiteral("/auth"));
    EXPECT_FALSE(storage->values.contains(QStringLiteral("access_token")));
    EXPECT_EQ(platform->crashReporter->errors.size(), 1);
}

TEST_F(AppLockGateTest, AGateThatGoesAwayLeavesItsSuccessorsSignOutInPlace)
{
    openGate();
    AppLockGate* first = gate;
    // The second gate registers its expiry handler while the first is still alive. Deleting the
    // first must leave that handler alone; deleting its owner must clear it.
    openGate();
    delete first;
    EXPECT_TRUE(SessionExpiry::hasOnSessionExpired());
    delete gate;
    EXPECT_FALSE(SessionExpiry::hasOnSessionExpired());
}
