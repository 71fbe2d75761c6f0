/*
 * Reports that no biometric check is possible: no kinds are enrolled, and authentication fails
 * without asking the user.
 */
#pragma once
#include "core/platform/biometrics.h"

class UnavailableBiometrics : public Biometrics {
  public:
    QCoro::Task<bool> isAvailable() override { co_return false; }
    QCoro::Task<QList<BiometricKind>> enrolledKinds() override { co_return QList<BiometricKind>{}; }
    QCoro::Task<bool> authenticate(const QString&) override { co_return false; }
};
