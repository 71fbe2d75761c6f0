#pragma once
// The language the widgets show. The root view keeps the default locale equal
// to the chosen language and tells every widget with QEvent::LanguageChange,
// so a widget reads these when it builds and again on that event.
#include <QLocale>
#include <QString>

namespace UiLanguage {
bool isFrench();
// Whether a count takes the plural: French from 2 on, English for all but 1 ("0 budgets").
bool takesPlural(qsizetype count);
// French or English, for dates and numbers.
QLocale locale();
// The text of `key` in the current language.
QString text(const QString& key);
} // namespace UiLanguage
