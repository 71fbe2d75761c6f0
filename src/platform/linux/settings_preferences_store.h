#pragma once
// Preferences in an ini file through QSettings.
#include "core/platform/preferences_store.h"

#include <QSettings>

class SettingsPreferencesStore : public PreferencesStore {
public:
    explicit SettingsPreferencesStore(const QString& filePath);
    QVariant value(const QString& key) const override;
    void setValue(const QString& key, const QVariant& value) override;
    void remove(const QString& key) override;
    QStringList keys() const override;
    bool sync() override;

private:
    mutable QSettings m_settings;
};
