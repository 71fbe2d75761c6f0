/*
 * Checks the app lock service over in-memory secure storage, a fake biometric prompt and a clock
 * moved by hand. Lock calls turn settings into strings in the store, and the tests reach that
 * store directly, both to inspect what was written and to plant values the service has to cope
 * with. Refused storage changes show what is left after a partial failure. The last test uses the
 * process-wide service and the platform's own store instead, because the enabled provider reads
 * from there.
 */
#include "core/providers/app_lock_enabled_provider.h"
#include "core/services/app_lock_service.h"
#include "core/services/secure_storage_keys.h"
#include "core/services/session_resets.h"
#include "support/platform_doubles.h"
#include "support/qt_printers.h"
#include "support/run_task.h"
#include "support/task_failure.h"

#include <QCryptographicHash>
#include <QRegularExpression>
#include <QSet>
#include <gtest/gtest.h>

namespace {
namespace Keys = SecureStorageKeys;
using Kind = SecureStorageError::Kind;

// Refuses changes to chosen keys: the next change only, or every write or removal.
class RefusingStorage : public MemorySecureStorage {
  public:
    // The refusal comes before the real write, so a refused key keeps its former value. The throw
    // happens inside the coroutine, so the service meets it when it awaits the task.
    QCoro::Task<void> write(const QString& key, const QString& value) override
    {
        refuse(key, refuseWrites);
        co_await MemorySecureStorage::write(key, value);
    }
    QCoro::Task<void> remove(const QString& key) override
    {
        refuse(key, refuseRemovals);
        co_await MemorySecureStorage::remove(key);
    }
    // Writes and removals share this set: whichever change to the key comes first uses up the
    // entry.
    QSet<QString> refuseOnce;
    QSet<QString> refuseWrites;
    QSet<QString> refuseRemovals;

  private:
    void refuse(const QString& key, const QSet<QString>& always)
    {
        // Removing from the set reports whether the key was there, so testing and using up the
        // single refusal is one step. When the permanent set already matches, the single refusal
        // is not spent.
        if (always.contains(key) || refuseOnce.remove(key))
            throw SecureStorageError(Kind::Unavailable, "keyring refused the change");
    }
};

class AppLockServiceTest : public testing::Test {
  protected:
    // Each test gets a new process-wide container, so a provider value kept by one test is not
    // seen by the next.
    void SetUp() override { ProviderContainer::setCurrent(std::make_shared<ProviderContainer>()); }
    void TearDown() override { ProviderContainer::setCurrent(nullptr); }

    std::shared_ptr<TestPlatform> platform = TestPlatform::install();
    std::shared_ptr<RefusingStorage> storage = std::make_shared<RefusingStorage>();
    // Refers to the map inside storage, so storage must be declared first and must not be replaced
    // later. The tests clear or edit the map in place.
    QHash<QString, QString>& secure = storage->values;
    AppLockService lock{storage, platform->biometrics, platform->clock};

    // Walks the list of known keys, not the store, so the result follows the order of that list
    // and a lock key absent from it would go unnoticed.
    QStringList lockKeysLeft() const
    {
        QStringList left;
        for (const QString& key : Keys::all())
            if (key.startsWith(QStringLiteral("applock_")) && secure.contains(key))
                left.append(key);
        return left;
    }
};

// Recomputes the digest independently of the service: UTF-8 bytes in, lower-case hex out.
QString sha256Hex(const QString& text)
{
    return QString::fromLatin1(QCryptographicHash::hash(text.toUtf8(), QCryptographicHash::Sha256).toHex());
}
} // namespace

TEST_F(AppLockServiceTest, PasscodeIsStoredAsASaltedDigestAndVerifiedExactlyAsTyped)
{
    EXPECT_FALSE(runTask(lock.isEnabled()));
    runTask(lock.setPasscode(QStringLiteral("Clé du 5 mai"), AppLockMethod::Password));

    const QString salt = secure.value(Keys::kAppLockSalt);
    // 22 characters of URL-safe base64 followed by two padding signs encode 16 bytes.
    EXPECT_TRUE(QRegularExpression(QStringLiteral("^[A-Za-z0-9_-]{22}==$")).match(salt).hasMatch())
        << salt.size();
    // The salt goes into the digest as its stored text, not as decoded bytes, followed by a colon
    // and the passcode. Changing this layout would shut out existing passcodes.
    EXPECT_EQ(secure.value(Keys::kAppLockHash), sha256Hex(salt + QStringLiteral(":Clé du 5 mai")));
    EXPECT_TRUE(QRegularExpression(QStringLiteral("^[0-9a-f]{64}$"))
                    .match(secure.value(Keys::kAppLockHash))
                    .hasMatch());
    EXPECT_TRUE(runTask(lock.isEnabled()));
    EXPECT_EQ(runTask(lock.getMethod()), AppLockMethod::Password);

    EXPECT_TRUE(runTask(lock.verifyPasscode(QStringLiteral("Clé du 5 mai"))));
    // The wrong entries differ in case, in a trailing or leading space, in being empty, or in one
    // accent. None may pass, so the input must not be trimmed or folded before hashing.
    for (const char* wrong : {"clé du 5 mai", "Clé du 5 mai ", " Clé du 5 mai", "", "Cle du 5 mai"})
        EXPECT_FALSE(runTask(lock.verifyPasscode(QString::fromUtf8(wrong)))) << wrong;

    // A new code always gets a new salt; the old code no longer opens.
    runTask(lock.setPasscode(QStringLiteral("Clé du 5 mai"), AppLockMethod::Password));
    // The passcode is the same as before, so a differing salt shows that it is drawn again for
    // each set.
    EXPECT_NE(secure.value(Keys::kAppLockSalt), salt);
    runTask(lock.setPasscode(QStringLiteral("482913"), AppLockMethod::Pin));
    EXPECT_FALSE(runTask(lock.verifyPasscode(QStringLiteral("Clé du 5 mai"))));
    EXPECT_TRUE(runTask(lock.verifyPasscode(QStringLiteral("482913"))));
}

TEST_F(AppLockServiceTest, PinLengthIsKeptForAPinOnly)
{
    // With nothing stored the length is 4, so callers get a usable number even before a code is
    // set.
    EXPECT_EQ(runTask(lock.getPinLength()), 4);
    runTask(lock.setPasscode(QStringLiteral("123456"), AppLockMethod::Pin));
    EXPECT_EQ(secure.value(Keys::kAppLockPinLength), QStringLiteral("6"));
    EXPECT_EQ(secure.value(Keys::kAppLockMethod), QStringLiteral("pin"));
    EXPECT_EQ(runTask(lock.getPinLength()), 6);

    runTask(lock.setPasscode(QStringLiteral("hunter22"), AppLockMethod::Password));
    // The length of a password is not kept. The old PIN's length must go too, or readers would
    // still get 6.
    EXPECT_FALSE(secure.contains(Keys::kAppLockPinLength));
    EXPECT_EQ(secure.value(Keys::kAppLockMethod), QStringLiteral("password"));
    EXPECT_EQ(runTask(lock.getPinLength()), 4);
}

TEST_F(AppLockServiceTest, NewCodeKeepsTheGracePeriodButTurnsBiometricsOffAndClearsFailures)
{
    runTask(lock.setPasscode(QStringLiteral("1111"), AppLockMethod::Pin));
    runTask(lock.setGraceSeconds(300));
    runTask(lock.setBiometricEnabled(true));
    // Six failures are enough to store both a count and a waiting period, so the checks below see
    // both being removed.
    for (int i = 0; i < 6; ++i)
        runTask(lock.registerFailedAttempt());
    ASSERT_TRUE(runTask(lock.lockedUntil()).has_value());

    runTask(lock.setPasscode(QStringLiteral("2222"), AppLockMethod::Pin));
    EXPECT_EQ(runTask(lock.getGraceSeconds()), 300);
    EXPECT_FALSE(runTask(lock.isBiometricEnabled()));
    // The flag is written as false, while the failure keys are removed altogether.
    EXPECT_EQ(secure.value(Keys::kAppLockBiometricEnabled), QStringLiteral("false"));
    EXPECT_FALSE(secure.contains(Keys::kAppLockFailedAttempts));
    EXPECT_FALSE(secure.contains(Keys::kAppLockLockedUntil));
    EXPECT_EQ(runTask(lock.lockedUntil()), std::nullopt);
}

TEST_F(AppLockServiceTest, StoredValuesThatDoNotReadFallBackToTheirDefaults)
{
    // 0, 60 and 300 come back as stored. 120 and -60 are numbers but not accepted values, so they
    // give 0 just like text or an empty string.
    const struct {
        const char* stored;
        int grace;
    } graces[] = {{"0", 0}, {"60", 60}, {"300", 300}, {"120", 0}, {"-60", 0}, {"soon", 0}, {"", 0}};
    for (const auto& c : graces) {
        // Planted directly in the store, since the aim is to test reading and not what the setter
        // writes.
        secure.insert(Keys::kAppLockGraceSeconds, QString::fromLatin1(c.stored));
        EXPECT_EQ(runTask(lock.getGraceSeconds()), c.grace) << c.stored;
    }
    secure.remove(Keys::kAppLockGraceSeconds);
    EXPECT_EQ(runTask(lock.getGraceSeconds()), 0);

    secure.insert(Keys::kAppLockPinLength, QStringLiteral("six"));
    EXPECT_EQ(runTask(lock.getPinLength()), 4);
    // The stored names are matched with their exact case: "pin" is a method, "PIN" is not. An
    // unknown name gives no method instead of a guess.
    for (const char* method : {"PIN", "Password", "", "face"}) {
        secure.insert(Keys::kAppLockMethod, QString::fromLatin1(method));
        EXPECT_EQ(runTask(lock.getMethod()), std::nullopt) << method;
    }
    secure.insert(Keys::kAppLockBiometricEnabled, QStringLiteral("TRUE"));
    EXPECT_FALSE(runTask(lock.isBiometricEnabled()));

    // Only a non-empty digest switches the lock on; a missing salt opens nothing.
    secure.insert(Keys::kAppLockHash, QString());
    EXPECT_FALSE(runTask(lock.isEnabled()));
    // This is the digest that an empty salt would give for 1234. The refusal below therefore comes
    // from the missing salt and not from a digest that differs.
    secure.insert(Keys::kAppLockHash, sha256Hex(QStringLiteral(":1234")));
    EXPECT_TRUE(runTask(lock.isEnabled()));
    EXPECT_FALSE(runTask(lock.verifyPasscode(QStringLiteral("1234"))));

    // An unreadable failure count counts as none.
    secure.insert(Keys::kAppLockFailedAttempts, QStringLiteral("many"));
    // The count starts again at one, so 10 - 1 = 9 attempts remain.
    EXPECT_EQ(runTask(lock.registerFailedAttempt()).remaining, 9);
}

TEST_F(AppLockServiceTest, FailuresStartLongerWaitsFromTheFifthOn)
{
    // Remaining is 10 minus the number of failures and goes below zero from the eleventh on.
    // Waiting starts with the fifth failure at 30 s, grows to 3600 s at the ninth and stays there.
    const struct {
        int waitSeconds;
        int remaining;
    } expected[] = {{0, 9},   {0, 8},   {0, 7},    {0, 6},    {30, 5},    {60, 4},
                    {300, 3}, {900, 2}, {3600, 1}, {3600, 0}, {3600, -1}, {3600, -2}};
    const QDateTime start = platform->clock->current;
    int n = 0;
    for (const auto& step : expected) {
        ++n;
        // Each failure happens a minute after the previous one.
        platform->clock->current = start.addSecs(60 * n);
        // A failure is counted even while an earlier wait is running. The seventh comes at 420 s
        // and waits until 720 s; the eighth at 480 s moves the end to 480 + 900 = 1380 s.
        const AppLockFailure failure = runTask(lock.registerFailedAttempt());
        EXPECT_EQ(failure.remaining, step.remaining) << "failure " << n;
        // The count is kept in the store as decimal text, so it does not depend on the service
        // object staying alive.
        EXPECT_EQ(secure.value(Keys::kAppLockFailedAttempts), QString::number(n));
        if (step.waitSeconds == 0) {
            EXPECT_EQ(failure.lockedUntil, std::nullopt) << "failure " << n;
            EXPECT_FALSE(secure.contains(Keys::kAppLockLockedUntil));
            continue;
        }
        const QDateTime until = platform->clock->current.addSecs(step.waitSeconds);
        EXPECT_EQ(failure.lockedUntil, until) << "failure " << n;
        // The end is stored as a moment in milliseconds since the epoch, not as a duration, so
        // reading it needs just the current time.
        EXPECT_EQ(secure.value(Keys::kAppLockLockedUntil), QString::number(until.toMSecsSinceEpoch()));
        EXPECT_EQ(runTask(lock.lockedUntil()), until);
    }

    runTask(lock.resetFailedAttempts());
    // This test set no passcode, so the failure keys were the only lock keys and nothing may
    // remain.
    EXPECT_EQ(lockKeysLeft(), QStringList());
    EXPECT_EQ(runTask(lock.registerFailedAttempt()).remaining, 9);
}

TEST_F(AppLockServiceTest, WaitingPeriodEndsWithTheClockAndTheKeyStays)
{
    // The fifth failure brings the first wait, which lasts 30 s.
    for (int i = 0; i < 5; ++i)
        runTask(lock.registerFailedAttempt());
    const std::optional<QDateTime> until = runTask(lock.lockedUntil());
    ASSERT_TRUE(until.has_value());

    // One millisecond before the end the wait still holds. At exactly 30,000 ms it is over, so the
    // end moment itself is already open.
    platform->clock->advance(29'999);
    EXPECT_EQ(runTask(lock.lockedUntil()), until);
    platform->clock->advance(1);
    EXPECT_EQ(runTask(lock.lockedUntil()), std::nullopt);
    // Asking whether the lock is waiting does not change the store. The expired moment stays until
    // something else clears it.
    EXPECT_TRUE(secure.contains(Keys::kAppLockLockedUntil));
    // Time does not clear the count: the next failure still waits.
    EXPECT_EQ(runTask(lock.registerFailedAttempt()).remaining, 4);

    // A moment that cannot be read counts as no wait, so a damaged value does not keep the owner
    // out.
    secure.insert(Keys::kAppLockLockedUntil, QStringLiteral("tomorrow"));
    EXPECT_EQ(runTask(lock.lockedUntil()), std::nullopt);
}

TEST_F(AppLockServiceTest, DisableRemovesEveryLockKeyAndLeavesTheSessionAlone)
{
    // A PIN is used so that its length is stored as well. Together with the settings and five
    // failures, this fills all eight lock keys, which the count below confirms before they are
    // removed.
    runTask(lock.setPasscode(QStringLiteral("123456"), AppLockMethod::Pin));
    runTask(lock.setGraceSeconds(60));
    runTask(lock.setBiometricEnabled(true));
    for (int i = 0; i < 5; ++i)
        runTask(lock.registerFailedAttempt());
    // A key outside the lock, in the same store, shows whether disabling removes too much.
    secure.insert(Keys::kAccessToken, QStringLiteral("tok"));
    ASSERT_EQ(lockKeysLeft().size(), 8);

    runTask(lock.disable());
    EXPECT_EQ(lockKeysLeft(), QStringList());
    EXPECT_EQ(secure.value(Keys::kAccessToken), QStringLiteral("tok"));
    EXPECT_FALSE(runTask(lock.isEnabled()));
    EXPECT_EQ(runTask(lock.getPinLength()), 4);
    EXPECT_EQ(runTask(lock.getGraceSeconds()), 0);
    EXPECT_FALSE(runTask(lock.isBiometricEnabled()));

    // Already off: nothing to do, no error.
    runTask(lock.disable());
    EXPECT_EQ(lockKeysLeft(), QStringList());
}

TEST_F(AppLockServiceTest, DisableGoesOnPastARefusedDeletionAndThenReportsIt)
{
    runTask(lock.setPasscode(QStringLiteral("1234"), AppLockMethod::Pin));
    runTask(lock.setGraceSeconds(60));
    // One removal in the middle is refused. The other keys must still go, and above all the
    // digest, since its absence is what turns the lock off.
    storage->refuseRemovals.insert(Keys::kAppLockMethod);

    EXPECT_TRUE(failureOf<SecureStorageError>(lock.disable()).has_value());
    EXPECT_EQ(lockKeysLeft(), QStringList{Keys::kAppLockMethod});
    EXPECT_FALSE(runTask(lock.isEnabled()));
}

TEST_F(AppLockServiceTest, RefusedWriteWhileSettingACodeNeverLeavesALockThatNoCodeOpens)
{
    enum Refusal { Once, Writes, WritesAndRemovals };
    // When one change is refused once, the former lock is put back. When the digest cannot be
    // written at all, the old one cannot be restored either, so the lock ends up off. When it
    // cannot be removed either, the old digest is still in the store and must keep working with
    // its salt. With no lock before, the outcome is no lock.
    const struct {
        const char* name;
        bool previousLock;
        QString refused;
        Refusal refusal;
        bool previousCodeOpens; // else the lock ends up off
    } cases[] = {
        {"digest refused once", true, Keys::kAppLockHash, Once, true},
        {"method refused once", true, Keys::kAppLockMethod, Once, true},
        {"biometric flag refused once", true, Keys::kAppLockBiometricEnabled, Once, true},
        {"failure count refused once", true, Keys::kAppLockFailedAttempts, Once, true},
        {"digest writes refused", true, Keys::kAppLockHash, Writes, false},
        {"digest neither written nor removed", true, Keys::kAppLockHash, WritesAndRemovals, true},
        {"salt refused once, no lock before", false, Keys::kAppLockSalt, Once, false},
        {"pin length refused once, no lock before", false, Keys::kAppLockPinLength, Once, false},
    };
    for (const auto& c : cases) {
        // Adds the case name to a failure message, since the checks below are shared by all cases.
        SCOPED_TRACE(c.name);
        secure.clear();
        if (c.previousLock) {
            runTask(lock.setPasscode(QStringLiteral("hunter22"), AppLockMethod::Password));
            runTask(lock.setBiometricEnabled(true));
            runTask(lock.setGraceSeconds(300));
            runTask(lock.registerFailedAttempt());
        }
        // A copy, not a reference, so it still shows the state before the failed change. It is
        // taken before refusals are armed, because the setup itself has to succeed.
        const QHash<QString, QString> before = secure;
        if (c.refusal == Once)
            storage->refuseOnce.insert(c.refused);
        else
            storage->refuseWrites.insert(c.refused);
        // The last kind also took the else branch above, so both its writes and its removals are
        // refused.
        if (c.refusal == WritesAndRemovals)
            storage->refuseRemovals.insert(c.refused);

        const auto error =
            failureOf<SecureStorageError>(lock.setPasscode(QStringLiteral("0000"), AppLockMethod::Pin));
        ASSERT_TRUE(error.has_value());
        // The error may be shown or logged, so it must not repeat the passcode.
        EXPECT_FALSE(QString::fromStdString(error->what()).contains(QStringLiteral("0000")));
        // Cleared before the checks, so that an unused refusal cannot reach them or the next case.
        storage->refuseOnce.clear();
        storage->refuseWrites.clear();
        storage->refuseRemovals.clear();

        // Whatever the outcome, a code whose setting failed must not open the lock.
        EXPECT_FALSE(runTask(lock.verifyPasscode(QStringLiteral("0000"))));
        if (c.previousCodeOpens) {
            EXPECT_TRUE(runTask(lock.verifyPasscode(QStringLiteral("hunter22"))));
            EXPECT_EQ(runTask(lock.getMethod()), AppLockMethod::Password);
            EXPECT_EQ(runTask(lock.getGraceSeconds()), 300);
            // Salt and digest are compared together because the digest covers the salt: restoring
            // one without the other would leave a lock that no code opens.
            for (const QString& key : {Keys::kAppLockSalt, Keys::kAppLockHash})
                EXPECT_EQ(secure.value(key), before.value(key)) << key.toStdString();
        } else {
            EXPECT_FALSE(runTask(lock.isEnabled()));
            for (const QString& key : {Keys::kAppLockSalt, Keys::kAppLockHash, Keys::kAppLockMethod})
                EXPECT_FALSE(secure.contains(key)) << key.toStdString();
        }
        // The former lock had a password, so it stored no PIN length. Restoring it means removing
        // the length as well as writing the old values back.
        if (c.refusal == Once && c.previousLock) {
            // Put back as a whole, settings included.
            EXPECT_TRUE(runTask(lock.isBiometricEnabled()));
            EXPECT_FALSE(secure.contains(Keys::kAppLockPinLength));
        }
    }
}

TEST_F(AppLockServiceTest, BiometricAvailabilityNeedsSupportAndAnEnrolledKind)
{
    auto& bio = *platform->biometrics;
    // Biometrics count as available when the device supports them, a kind is enrolled and the
    // platform reports no error. The third case still lists its kinds although support is missing,
    // so a non-empty list alone does not prove availability.
    const struct {
        bool available;
        QList<BiometricKind> kinds;
        bool platformError;
        bool expected;
    } cases[] = {{true, {BiometricKind::Fingerprint}, false, true},
                 {true, {}, false, false},
                 {false, {BiometricKind::Fingerprint}, false, false},
                 {true, {BiometricKind::Fingerprint}, true, false}};
    for (const auto& c : cases) {
        bio.available = c.available;
        bio.kinds = c.kinds;
        bio.platformError = c.platformError;
        // The difference of the two addresses is the index of the case, printed when a check
        // fails.
        EXPECT_EQ(runTask(lock.isBiometricAvailable()), c.expected) << &c - cases;
        EXPECT_EQ(runTask(lock.getAvailableBiometrics()), c.platformError ? QList<BiometricKind>{} : c.kinds)
            << &c - cases;
    }
}

TEST_F(AppLockServiceTest, BiometricPromptCountsAsASystemPromptUntilTwoSecondsAfterItEnds)
{
    auto& bio = *platform->biometrics;
    EXPECT_FALSE(lock.isSystemPromptActive());

    // A platform error makes the result false even when the fake would recognise the user. The
    // prompt window is expected in all three cases, whatever the result.
    const struct {
        bool recognised;
        bool platformError;
        bool expected;
    } cases[] = {{true, false, true}, {false, false, false}, {true, true, false}};
    for (const auto& c : cases) {
        bio.recognised = c.recognised;
        bio.platformError = c.platformError;
        EXPECT_EQ(runTask(lock.authenticateWithBiometrics(QStringLiteral("Déverrouiller Zelk"))), c.expected);
        EXPECT_TRUE(lock.isSystemPromptActive());
        // The window is 2000 ms from the end of the prompt. It is still open after 1500 ms and
        // closed at exactly 2000 ms.
        platform->clock->advance(1500);
        EXPECT_TRUE(lock.isSystemPromptActive());
        platform->clock->advance(500);
        EXPECT_FALSE(lock.isSystemPromptActive());
    }
    // The prompt that ended in a platform error was asked for as well, so three reasons were
    // recorded.
    EXPECT_EQ(bio.reasons.size(), 3);
    EXPECT_EQ(bio.reasons.first(), QStringLiteral("Déverrouiller Zelk"));
}

TEST_F(AppLockServiceTest, PromptIsActiveWhileShownAndAnUnexpectedErrorStillEndsIt)
{
    // Looks at the service while its prompt is on screen, then fails in an unexpected way.
    class ObservingBiometrics : public FakeBiometrics {
      public:
        QCoro::Task<bool> authenticate(const QString&) override
        {
            activeWhileShown = service->isSystemPromptActive();
            throw std::logic_error("prompt crashed");
            // Never reached, but without it the function would not be a coroutine, and the
            // exception would leave the call itself instead of arriving when the task is awaited.
            co_return true;
        }
        AppLockService* service = nullptr;
        bool activeWhileShown = false;
    };
    auto bio = std::make_shared<ObservingBiometrics>();
    AppLockService observed(storage, bio, platform->clock);
    // Set afterwards because the service needs the fake when it is built. The pointer does not own
    // the service, which is a local of this test.
    bio->service = &observed;

    EXPECT_TRUE(
        failureOf<std::logic_error>(observed.authenticateWithBiometrics(QStringLiteral("r"))).has_value());
    EXPECT_TRUE(bio->activeWhileShown);
    // The two seconds also run after an unexpected exception. Without that, a crashed prompt would
    // leave the service thinking that one is still on screen.
    platform->clock->advance(2000);
    EXPECT_FALSE(observed.isSystemPromptActive());
}

TEST_F(AppLockServiceTest, RunWithoutLockSuppressesWhileTheActionRunsAndNests)
{
    ASSERT_EQ(lock.suppressionCount(), 0);
    // A release without a matching suppression must leave the count at zero. A count of -1 would
    // cancel the next real suppression.
    lock.releaseLockSuppression();
    EXPECT_EQ(lock.suppressionCount(), 0);

    // Starts at a value the count does not take, so an action that never ran would be noticed.
    int seenInside = -1;
    // The outer call raises the count to 1 and the inner one to 2, which is what the inner action
    // returns. Both give theirs back, and the outer result passes through unchanged.
    const QString picked = runTask(lock.runWithoutLock([&]() -> QCoro::Task<QString> {
        seenInside =
            co_await lock.runWithoutLock([&]() -> QCoro::Task<int> { co_return lock.suppressionCount(); });
        co_return QStringLiteral("receipt.pdf");
    }));
    EXPECT_EQ(picked, QStringLiteral("receipt.pdf"));
    EXPECT_EQ(seenInside, 2);
    EXPECT_EQ(lock.suppressionCount(), 0);

    // One suppression is held by hand, so the action sees 2. Its exception must give back just its
    // own share and leave 1.
    lock.suppressLock();
    EXPECT_TRUE(failureOf<std::runtime_error>(lock.runWithoutLock([&]() -> QCoro::Task<void> {
                    EXPECT_EQ(lock.suppressionCount(), 2);
                    throw std::runtime_error("dialog failed");
                    // As above, this unreachable line makes the lambda a coroutine, so the
                    // exception is delivered through the task.
                    co_return;
                })).has_value());
    EXPECT_EQ(lock.suppressionCount(), 1);
    // The synchronous form used around file dialogs counts on the same tally.
    EXPECT_EQ(runWithoutLock([] { return AppLockSuppression::count(); }), 2);
    lock.releaseLockSuppression();
    // The service and the free function share one tally, so releasing through the service brings
    // this count to zero too.
    EXPECT_EQ(AppLockSuppression::count(), 0);
}

TEST_F(AppLockServiceTest, EnabledProviderFollowsEverySetDisableAndSessionChange)
{
    // The provider reads the process-wide service over the installed platform.
    auto& shared = AppLockService::instance();
    auto& container = ProviderContainer::current();
    // This first read also makes the provider keep a value, so the checks after it depend on the
    // service telling the provider about changes.
    EXPECT_FALSE(runTask(container.future(appLockEnabledProvider)));

    runTask(shared.setPasscode(QStringLiteral("1234"), AppLockMethod::Pin));
    EXPECT_TRUE(runTask(container.future(appLockEnabledProvider)));

    runTask(shared.disable());
    EXPECT_FALSE(runTask(container.future(appLockEnabledProvider)));

    // A failed switch-off still refreshes what readers see.
    runTask(shared.setPasscode(QStringLiteral("1234"), AppLockMethod::Pin));
    EXPECT_TRUE(runTask(container.future(appLockEnabledProvider)));
    // The method key cannot be removed, but the digest still is. The provider therefore has to
    // read false even though disabling reports an error.
    platform->secureStorage->failing.insert(Keys::kAppLockMethod, Kind::Unavailable);
    EXPECT_TRUE(failureOf<SecureStorageError>(shared.disable()).has_value());
    EXPECT_FALSE(runTask(container.future(appLockEnabledProvider)));

    // A session change drops the kept value, whoever changed the store.
    platform->secureStorage->values.insert(Keys::kAppLockHash, QStringLiteral("abc"));
    // The digest was planted behind the service's back, so nothing announced the change and the
    // kept value is still false.
    EXPECT_FALSE(runTask(container.future(appLockEnabledProvider)));
    SessionResets::run();
    // After the reset the provider reads the store again. A non-empty digest is enough to count as
    // enabled, even though "abc" is not a real one.
    EXPECT_TRUE(runTask(container.future(appLockEnabledProvider)));
}
