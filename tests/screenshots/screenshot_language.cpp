/*
 * Sets Qt's default locale, which QLocale objects made afterwards take.
 */
#include "screenshots/screenshot_language.h"

#include <QLocale>

void ScreenshotLanguage::apply(bool french)
{
    QLocale::setDefault(QLocale(french ? QLocale::French : QLocale::English));
}
