/*
 * Paints a rounded surface over the whole widget, taking its fill and border from the theme at
 * each paint, so a change of appearance needs a repaint and no stored colour.
 */
#include "ui/widgets/dialog_panel.h"

#include "ui/kit/desk_decoration.h"
#include "ui/theme/app_theme.h"
#include "ui/theme/color_opacity.h"

#include <QPainter>

DialogPanel::DialogPanel(qreal radius, QWidget* parent) : QWidget(parent), m_radius(radius)
{
}

QColor DialogPanel::fill(bool dark)
{
    return dark ? QColor(0xFF262626) : QColor(Qt::white);
}

bool DialogPanel::isDarkSurface() const
{
    return AppTheme::isDark(this);
}

void DialogPanel::paintEvent(QPaintEvent*)
{
    const bool dark = isDarkSurface();
    QPainter painter(this);
    DeskDecoration{fill(dark), dark ? whiteAt(0.10) : QColor(), m_radius}.paint(painter, rect());
}
