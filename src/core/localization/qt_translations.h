#pragma once
// Qt's own texts (file choosers, standard buttons, the context menus of
// fields) in the application's language, from the catalogues installed with
// Qt. English is Qt's source language: it needs none.
#include "core/localization/app_language.h"

namespace QtTranslations {
// Puts the catalogues of `language` in force in place of the previous ones;
// answers whether Qt's texts now read in that language.
bool apply(AppLanguage language);
} // namespace QtTranslations
