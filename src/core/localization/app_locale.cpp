/*
 * Picks the locale and the colon spacing from one flag: "Total" and "5" give "Total : 5" in
 * French.
 */
#include "core/localization/app_locale.h"

QLocale appLocale(bool french)
{
    return french ? QLocale(QLocale::French, QLocale::France)
                  : QLocale(QLocale::English, QLocale::UnitedStates);
}

QString withColon(const QString& label, const QString& value, bool french)
{
    return label + (french ? QStringLiteral(" : ") : QStringLiteral(": ")) + value;
}
