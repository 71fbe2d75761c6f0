#pragma once
// The session of a benchmark run, held in memory: the App reads the token and
// the user id as it would from the system keyring.
#include "core/platform/secure_storage.h"

#include <QHash>

class MemorySecureStorage : public SecureStorage {
  public:
    explicit MemorySecureStorage(QHash<QString, QString> values) : m_values(std::move(values)) {}
    QCoro::Task<std::optional<QString>> read(const QString& key) override
    {
        const auto it = m_values.constFind(key);
        co_return it == m_values.constEnd() ? std::nullopt : std::optional<QString>(*it);
    }
    QCoro::Task<void> write(const QString& key, const QString& value) override
    {
        m_values.insert(key, value);
        co_return;
    }
    QCoro::Task<void> remove(const QString& key) override
    {
        m_values.remove(key);
        co_return;
    }

  private:
    QHash<QString, QString> m_values;
};
