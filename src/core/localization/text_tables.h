#pragma once
// The French and English text tables compiled into the App
// (:/assets/i18n/fr.json and en.json), read once on first use.
#include "core/localization/app_language.h"

#include <QHash>
#include <QString>

using TextTable = QHash<QString, QString>;

namespace TextTables {
// An unreadable table comes back empty, so every key shows as itself.
const TextTable& table(AppLanguage language);
// Reads a table file: a JSON object of texts. Members that are not texts are left out.
TextTable load(const QString& path);
} // namespace TextTables

// The text of `key` in the French table when `isFrench`, else in the English
// one; `key` itself when that table has no such key.
QString zelkText(bool isFrench, const QString& key);
