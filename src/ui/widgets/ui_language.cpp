#include "ui/widgets/ui_language.h"

#include "core/localization/text_tables.h"

bool UiLanguage::isFrench()
{
    return QLocale().language() == QLocale::French;
}

QLocale UiLanguage::locale()
{
    return QLocale(isFrench() ? QLocale::French : QLocale::English);
}

QString UiLanguage::text(const QString& key)
{
    return zelkText(isFrench(), key);
}
