#pragma once
// Every key the app keeps in secure storage. The store cannot list its
// entries, so recovering from an undecodable store erases these.
#include <QString>
#include <QStringList>

namespace SecureStorageKeys {
// The session, in the order sign-out deletes them.
inline const QString kAccessToken = QStringLiteral("access_token");
inline const QString kUserId = QStringLiteral("user_id");
inline const QString kUserEmail = QStringLiteral("user_email");
inline const QString kUserFirstName = QStringLiteral("user_first_name");
inline const QString kIsRemembered = QStringLiteral("is_remembered");

// The app lock.
inline const QString kAppLockMethod = QStringLiteral("applock_method");
inline const QString kAppLockSalt = QStringLiteral("applock_salt");
inline const QString kAppLockHash = QStringLiteral("applock_hash");
inline const QString kAppLockBiometricEnabled = QStringLiteral("applock_biometric_enabled");
inline const QString kAppLockPinLength = QStringLiteral("applock_pin_length");
inline const QString kAppLockGraceSeconds = QStringLiteral("applock_grace_seconds");
inline const QString kAppLockFailedAttempts = QStringLiteral("applock_failed_attempts");
inline const QString kAppLockLockedUntil = QStringLiteral("applock_locked_until");

inline QStringList session()
{
    return {kAccessToken, kUserId, kUserEmail, kUserFirstName, kIsRemembered};
}

inline QStringList all()
{
    return session() + QStringList{kAppLockMethod,           kAppLockSalt,       kAppLockHash,
                                   kAppLockBiometricEnabled, kAppLockPinLength,  kAppLockGraceSeconds,
                                   kAppLockFailedAttempts,   kAppLockLockedUntil};
}
} // namespace SecureStorageKeys
