#include "ui/theme/font_warm_up.h"

#include "ui/theme/app_fonts.h"
#include "ui/theme/material_icons.h"

#include <QFontMetrics>

void FontWarmUp::run()
{
    // One size per face is enough: the sizes of one face share its file.
    for (const int weight : {400, 500, 600, 700, 800})
        QFontMetrics(AppFonts::text(14, weight)).horizontalAdvance(QLatin1Char('0'));
    if (!AppFonts::iconFamily().isEmpty())
        QFontMetrics(MaterialIcons::font(24)).horizontalAdvance(MaterialIcons::glyph(QStringLiteral("home")));
}
