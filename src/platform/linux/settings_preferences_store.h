#pragma once
// Preferences in an ini file through QSettings.
#include "core/platform/preferences_store.h"

#include <QSettings>
#include <QTimer>

class SettingsPreferencesStore : public PreferencesStore {
  public:
    explicit SettingsPreferencesStore(const QString& filePath);
    QVariant value(const QString& key) const override;
    void setValue(const QString& key, const QVariant& value) override;
    void remove(const QString& key) override;
    QStringList keys() const override;
    bool sync() override;

  private:
    // QSettings writes its whole file from the event loop as soon as a value
    // changes, ahead of the paints already asked for: a page's new rows waited
    // for the cache file, and each key typed in a search for a write. This one
    // writes once the changes have settled for a moment (and when it goes).
    class File : public QSettings {
      public:
        static constexpr int kWriteDelay = 1000; // ms
        explicit File(const QString& path);

      protected:
        bool event(QEvent* event) override;

      private:
        QTimer m_write;
    };
    mutable File m_settings;
};
