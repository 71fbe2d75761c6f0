#pragma once
// The app lock of this computer: the code's salted digest and the lock's
// settings in secure storage, failed attempts with their waiting periods, the
// biometric prompt, and the suppression that keeps system windows from locking.
// Nothing of it leaves the device. Storage errors reach the caller.
#include "core/models/app_lock_failure.h"
#include "core/models/app_lock_method.h"
#include "core/platform/biometrics.h"
#include "core/services/app_lock_suppression.h"

#include <QCoro/QCoroTask>
#include <QDateTime>
#include <QList>
#include <QString>
#include <memory>
#include <optional>
#include <type_traits>

class Clock;
class SecureStorage;

class AppLockService {
  public:
    // The process-wide lock over the platform's layers; never released.
    static AppLockService& instance();
    // Over given layers; an empty one falls back to the platform's at each call.
    AppLockService(std::shared_ptr<SecureStorage> storage, std::shared_ptr<Biometrics> biometrics,
                   std::shared_ptr<Clock> clock);
    AppLockService(const AppLockService&) = delete;
    AppLockService& operator=(const AppLockService&) = delete;

    // On exactly when a non-empty digest is stored.
    QCoro::Task<bool> isEnabled() const;
    QCoro::Task<std::optional<AppLockMethod>> getMethod() const;
    // 4 unless a number is stored.
    QCoro::Task<int> getPinLength() const;
    // A new salt and digest, the method, biometrics off, the PIN's length, and
    // the failures cleared; the grace period stays. When a write fails, the
    // previous code and settings are put back (or, failing that, the lock is
    // switched off) before the error is thrown: never a lock that no code opens.
    QCoro::Task<void> setPasscode(QString code, AppLockMethod method);
    QCoro::Task<bool> verifyPasscode(QString code) const;
    // Deletes every key of the lock. Every deletion is tried; the first error
    // is thrown at the end.
    QCoro::Task<void> disable();

    // 0, 60 or 300; anything else reads as 0.
    QCoro::Task<int> getGraceSeconds() const;
    QCoro::Task<void> setGraceSeconds(int seconds);

    // Platform errors read as false / no kinds.
    QCoro::Task<bool> isBiometricAvailable();
    QCoro::Task<QList<BiometricKind>> getAvailableBiometrics();
    QCoro::Task<bool> isBiometricEnabled() const;
    QCoro::Task<void> setBiometricEnabled(bool enabled);
    // Shows the system prompt with `reason`; a platform error gives false.
    QCoro::Task<bool> authenticateWithBiometrics(QString reason);
    // While our biometric prompt shows, and for 2 s after it ended: the focus
    // it took away is no trip to the background.
    bool isSystemPromptActive() const;

    // Counts one failure; from the fifth on it starts a waiting period.
    // Callers register one failure at a time.
    QCoro::Task<AppLockFailure> registerFailedAttempt();
    QCoro::Task<void> resetFailedAttempts();
    // The end of the waiting period while it lies ahead.
    QCoro::Task<std::optional<QDateTime>> lockedUntil() const;

    void suppressLock() { AppLockSuppression::suppress(); }
    void releaseLockSuppression() { AppLockSuppression::release(); }
    // The lock is suppressed while this is 1 or more.
    int suppressionCount() const { return AppLockSuppression::count(); }

    // Awaits `action()` with the lock suppressed, also when it fails; calls nest.
    template <typename Action> std::invoke_result_t<Action&> runWithoutLock(Action action)
    {
        AppLockSuppression::Scope scope;
        co_return co_await action();
    }

  private:
    AppLockService();

    std::shared_ptr<SecureStorage> storage() const;
    QDateTime now() const;
    // Removes every key even when one fails, then throws the first error.
    QCoro::Task<void> removeAll(QStringList keys);

    std::shared_ptr<SecureStorage> m_storage;
    std::shared_ptr<Biometrics> m_biometrics;
    std::shared_ptr<Clock> m_clock;
    bool m_promptActive = false;
    std::optional<QDateTime> m_promptEndedAt;
};
