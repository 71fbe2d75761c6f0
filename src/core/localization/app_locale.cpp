#include "core/localization/app_locale.h"

QLocale appLocale(bool french)
{
    return french ? QLocale(QLocale::French, QLocale::France)
                  : QLocale(QLocale::English, QLocale::UnitedStates);
}
