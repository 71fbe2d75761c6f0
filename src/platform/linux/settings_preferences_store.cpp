#include "platform/linux/settings_preferences_store.h"

SettingsPreferencesStore::SettingsPreferencesStore(const QString& filePath)
    : m_settings(filePath, QSettings::IniFormat)
{
}

// Keys may hold "/" (QSettings would read it as a group), so they are stored
// under a flat escaped form.
static QString storedKey(const QString& key)
{
    QString escaped = key;
    escaped.replace(u'%', QStringLiteral("%25")).replace(u'/', QStringLiteral("%2F")).replace(u'\\', QStringLiteral("%5C"));
    return escaped;
}

static QString plainKey(QString stored)
{
    return stored.replace(QStringLiteral("%5C"), QStringLiteral("\\"))
        .replace(QStringLiteral("%2F"), QStringLiteral("/"))
        .replace(QStringLiteral("%25"), QStringLiteral("%"));
}

QVariant SettingsPreferencesStore::value(const QString& key) const
{
    return m_settings.value(storedKey(key));
}

void SettingsPreferencesStore::setValue(const QString& key, const QVariant& value)
{
    if (value.typeId() == QMetaType::Bool)
        m_settings.setValue(storedKey(key), value.toBool() ? QStringLiteral("true") : QStringLiteral("false"));
    else
        m_settings.setValue(storedKey(key), value);
}

void SettingsPreferencesStore::remove(const QString& key)
{
    m_settings.remove(storedKey(key));
}

QStringList SettingsPreferencesStore::keys() const
{
    QStringList result;
    for (const QString& k : m_settings.allKeys())
        result.append(plainKey(k));
    return result;
}

bool SettingsPreferencesStore::sync()
{
    m_settings.sync();
    return m_settings.status() == QSettings::NoError;
}
