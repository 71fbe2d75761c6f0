#pragma once
// The system's biometric authentication. Unavailable on Linux.
#include <QCoro/QCoroTask>
#include <QString>

class Biometrics {
public:
    virtual ~Biometrics() = default;
    virtual QCoro::Task<bool> isAvailable() = 0;
    // True when the user was recognised.
    virtual QCoro::Task<bool> authenticate(const QString& reason) = 0;
};
