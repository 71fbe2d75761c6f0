/*
 * Turns a JSON file into a hash of texts and answers lookups from one of two such tables.
 */
#include "core/localization/text_tables.h"

#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>

TextTable TextTables::load(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    // Text that does not parse gives a null document, whose object is empty, so the table is empty
    // too.
    const QJsonObject object = QJsonDocument::fromJson(file.readAll()).object();
    TextTable table;
    table.reserve(object.size());
    for (auto it = object.begin(); it != object.end(); ++it) {
        if (it.value().isString())
            table.insert(it.key(), it.value().toString());
    }
    return table;
}

const TextTable& TextTables::table(AppLanguage language)
{
    // Both tables load on the first call, whichever language is asked for, and stay unchanged
    // afterwards.
    static const TextTable french = load(QStringLiteral(":/assets/i18n/fr.json"));
    static const TextTable english = load(QStringLiteral(":/assets/i18n/en.json"));
    return language == AppLanguage::french ? french : english;
}

QString zelkText(bool isFrench, const QString& key)
{
    const TextTable& table = TextTables::table(isFrench ? AppLanguage::french : AppLanguage::english);
    const auto found = table.constFind(key);
    return found == table.cend() ? key : *found;
}
