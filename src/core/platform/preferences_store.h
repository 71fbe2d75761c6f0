#pragma once
// Key-value preferences (settings and per-user caches). Values are kept as
// text, numbers or flags; readers get nothing back for a value of another shape.
#include <QStringList>
#include <QVariant>
#include <optional>

class PreferencesStore {
public:
    virtual ~PreferencesStore() = default;
    virtual QVariant value(const QString& key) const = 0;
    virtual void setValue(const QString& key, const QVariant& value) = 0;
    virtual void remove(const QString& key) = 0;
    virtual QStringList keys() const = 0;
    // Writes pending changes to disk; false when the store could not be written.
    virtual bool sync() = 0;

    bool contains(const QString& key) const { return value(key).isValid(); }
    std::optional<QString> getString(const QString& key) const;
    std::optional<qint64> getInt(const QString& key) const;
    std::optional<double> getDouble(const QString& key) const;
    std::optional<bool> getBool(const QString& key) const;
    std::optional<QStringList> getStringList(const QString& key) const;
};
