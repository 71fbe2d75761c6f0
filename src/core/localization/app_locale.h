#pragma once
// The conventions the app writes dates (month and weekday names) and numbers
// in: fr_FR for French, en_US for English. Every date shown goes through it, so
// that it follows the app language and never the system's. Its punctuation
// too: French puts a blank before a colon, English none.
#include <QLocale>

QLocale appLocale(bool french);
// "label : value" in French, "label: value" in English.
QString withColon(const QString& label, const QString& value, bool french);
