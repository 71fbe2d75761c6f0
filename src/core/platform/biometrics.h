#pragma once
// The system's biometric authentication. Unavailable on Linux.
#include <QCoro/QCoroTask>
#include <QList>
#include <QString>
#include <stdexcept>

enum class BiometricKind { Face, Fingerprint, Iris, Strong, Weak };

// An error reported by the platform's biometric facility (no hardware, locked
// out, not enrolled...), as opposed to a failure of our own code.
class BiometricsError : public std::runtime_error {
  public:
    explicit BiometricsError(const std::string& what) : std::runtime_error(what) {}
};

class Biometrics {
  public:
    virtual ~Biometrics() = default;
    // The device supports a biometric check and can run one now.
    virtual QCoro::Task<bool> isAvailable() = 0;
    // The enrolled kinds.
    virtual QCoro::Task<QList<BiometricKind>> enrolledKinds() = 0;
    // True when the user was recognised. Biometrics only (no fallback to the
    // account password), the system's own error dialogs allowed, and the prompt
    // kept alive while the application is in the background.
    virtual QCoro::Task<bool> authenticate(const QString& reason) = 0;
};
