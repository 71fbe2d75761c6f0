/*
 * Typed readers over the virtual value(): each fetches the variant, goes through its text or type,
 * and returns nothing when it does not fit.
 */
#include "core/platform/preferences_store.h"

// Ini files give every scalar back as text, so the readers convert from text.

std::optional<QString> PreferencesStore::getString(const QString& key) const
{
    const QVariant v = value(key);
    // A missing key is told from an empty text by validity; a list is refused, but a number 5
    // reads as "5".
    if (!v.isValid() || v.typeId() == QMetaType::QStringList)
        return std::nullopt;
    return v.toString();
}

std::optional<qint64> PreferencesStore::getInt(const QString& key) const
{
    // A missing key gives empty text, which fails to parse; so does "3.5", as only whole numbers
    // pass.
    const QVariant v = value(key);
    bool ok = false;
    const qint64 n = v.toString().toLongLong(&ok);
    return ok ? std::optional<qint64>(n) : std::nullopt;
}

std::optional<double> PreferencesStore::getDouble(const QString& key) const
{
    const QVariant v = value(key);
    bool ok = false;
    const double d = v.toString().toDouble(&ok);
    return ok ? std::optional<double>(d) : std::nullopt;
}

std::optional<bool> PreferencesStore::getBool(const QString& key) const
{
    // The match is exact: "True" or "1" gives nothing.
    const QString text = value(key).toString();
    if (text == u"true")
        return true;
    if (text == u"false")
        return false;
    return std::nullopt;
}

std::optional<QStringList> PreferencesStore::getStringList(const QString& key) const
{
    const QVariant v = value(key);
    if (!v.isValid())
        return std::nullopt;
    if (v.typeId() == QMetaType::QStringList)
        return v.toStringList();
    if (v.typeId() == QMetaType::QString)
        return QStringList{v.toString()}; // ini stores a one-element list as plain text
    return std::nullopt;
}
