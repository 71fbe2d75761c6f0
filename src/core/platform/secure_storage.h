#pragma once
// Secure key-value storage for session and lock secrets (the system keyring).
#include <QCoro/QCoroTask>
#include <QString>
#include <optional>
#include <stdexcept>

class SecureStorageError : public std::runtime_error {
public:
    enum class Kind {
        CorruptEntry,  // a stored entry exists but cannot be decoded
        Unavailable,   // no back-end, locked or refused keyring, time-out
        Other,
    };
    SecureStorageError(Kind kind, const std::string& what) : std::runtime_error(what), m_kind(kind) {}
    Kind kind() const { return m_kind; }

private:
    Kind m_kind;
};

class SecureStorage {
public:
    virtual ~SecureStorage() = default;
    // Nothing when the key is absent; throws SecureStorageError otherwise.
    virtual QCoro::Task<std::optional<QString>> read(const QString& key) = 0;
    virtual QCoro::Task<void> write(const QString& key, const QString& value) = 0;
    // Removing an absent key is no error.
    virtual QCoro::Task<void> remove(const QString& key) = 0;
};
