/*
 * Reads the default QLocale afresh on each call, so a language change takes effect at once; every
 * language other than French takes the non-French branch.
 */
#include "ui/widgets/ui_language.h"

#include "core/localization/app_locale.h"
#include "core/localization/text_tables.h"

bool UiLanguage::isFrench()
{
    return QLocale().language() == QLocale::French;
}

bool UiLanguage::takesPlural(qsizetype count)
{
    return isFrench() ? count >= 2 : count != 1;
}

QLocale UiLanguage::locale()
{
    return appLocale(isFrench());
}

QString UiLanguage::text(const QString& key)
{
    return zelkText(isFrench(), key);
}
