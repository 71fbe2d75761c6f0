#pragma once
// Secure storage in the system keyring through QtKeychain (Secret Service on
// Linux). The plain-text fallback stays off.
#include "core/platform/secure_storage.h"

class KeychainSecureStorage : public SecureStorage {
public:
    explicit KeychainSecureStorage(QString service);
    QCoro::Task<std::optional<QString>> read(const QString& key) override;
    QCoro::Task<void> write(const QString& key, const QString& value) override;
    QCoro::Task<void> remove(const QString& key) override;

private:
    QString m_service;
};
