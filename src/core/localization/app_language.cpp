/*
 * Maps the two languages to their codes and back.
 */
#include "core/localization/app_language.h"

QString appLanguageCode(AppLanguage language)
{
    return language == AppLanguage::english ? QStringLiteral("en") : QStringLiteral("fr");
}

AppLanguage appLanguageFromCode(const QString& code)
{
    // Compares with the codes appLanguageCode() gives, so both directions agree. The match is
    // exact: "EN" or "en_US" falls through to French.
    for (AppLanguage language : {AppLanguage::english, AppLanguage::french}) {
        if (appLanguageCode(language) == code)
            return language;
    }
    return AppLanguage::french;
}

QString toString(AppLanguage language)
{
    return language == AppLanguage::english ? QStringLiteral("AppLanguage.english")
                                            : QStringLiteral("AppLanguage.french");
}
