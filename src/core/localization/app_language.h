#pragma once
// The application's two languages. French is the default.
#include <QString>

enum class AppLanguage { english, french };

// "en" or "fr".
QString appLanguageCode(AppLanguage language);
// The language whose code is `code`; French for any other or an empty code.
AppLanguage appLanguageFromCode(const QString& code);
// "AppLanguage.english" or "AppLanguage.french".
QString toString(AppLanguage language);
