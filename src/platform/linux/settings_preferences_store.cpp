/*
 * Keeps preferences in an ini file and delays the writing of changes. Keys are escaped on the way
 * in and restored by keys(), so callers see only their own spelling. A change makes QSettings post
 * itself an update request, which File turns into a timer; sync() on the store skips the wait and
 * reports the outcome.
 */
#include "platform/linux/settings_preferences_store.h"

#include <QEvent>

SettingsPreferencesStore::File::File(const QString& path) : QSettings(path, QSettings::IniFormat)
{
    m_write.setSingleShot(true);
    m_write.setInterval(kWriteDelay);
    QObject::connect(&m_write, &QTimer::timeout, this, [this] { sync(); });
}

bool SettingsPreferencesStore::File::event(QEvent* event)
{
    // Returning true keeps QSettings from writing at once. A running timer is not restarted, so
    // steady changes cannot put the write off: with changes at 0 and 400 ms it comes at 1000 ms.
    if (event->type() == QEvent::UpdateRequest) {
        // Changes made meanwhile go with the write already planned.
        if (!m_write.isActive())
            m_write.start();
        return true;
    }
    return QSettings::event(event);
}

SettingsPreferencesStore::SettingsPreferencesStore(const QString& filePath) : m_settings(filePath) {}

// Keys may hold "/" (QSettings would read it as a group), so they are stored
// under a flat escaped form.
static QString storedKey(const QString& key)
{
    QString escaped = key;
    // The percent sign goes first; later it would escape the new escapes too, making "a/b" into
    // "a%252Fb".
    escaped.replace(u'%', QStringLiteral("%25"))
        .replace(u'/', QStringLiteral("%2F"))
        .replace(u'\\', QStringLiteral("%5C"));
    return escaped;
}

static QString plainKey(QString stored)
{
    // The percent sign goes last: the key "a%2Fb" is stored as "a%252Fb" and would otherwise come
    // back as "a/b".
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
    // Booleans are kept as words, so value() returns text for them; QVariant::toBool() reads
    // "false" as false.
    if (value.typeId() == QMetaType::Bool)
        m_settings.setValue(storedKey(key),
                            value.toBool() ? QStringLiteral("true") : QStringLiteral("false"));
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
