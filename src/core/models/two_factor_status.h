#pragma once
// Whether the second factor is on and how many backup codes remain. A status
// that could not be read is `failed`: it reads as off, and `error` holds why,
// so that a screen shows the failure instead of an "off" switch.
#include <QJsonObject>
#include <exception>

class TwoFactorStatus {
  public:
    TwoFactorStatus(bool enabled, qint64 remainingBackupCodes)
        : m_enabled(enabled), m_remainingBackupCodes(remainingBackupCodes)
    {
    }
    static TwoFactorStatus fromJson(const QJsonObject& json);
    static TwoFactorStatus failed(std::exception_ptr error);

    bool enabled() const { return m_enabled; }
    qint64 remainingBackupCodes() const { return m_remainingBackupCodes; }
    bool isFailed() const { return m_error != nullptr; }
    std::exception_ptr error() const { return m_error; }

  private:
    bool m_enabled = false;
    qint64 m_remainingBackupCodes = 0;
    std::exception_ptr m_error;
};
