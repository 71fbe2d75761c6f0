/*
 * Derives each colour of the guided setup from one dark flag, which `of` takes from the theme of
 * the widget given. The flag is fixed in the returned value, so painters call `of` again in each
 * paint to follow a theme change.
 */
#include "features/guided_setup/widgets/setup_colors.h"

#include "ui/theme/app_theme.h"
#include "ui/theme/color_opacity.h"

#include <QPainter>
#include <QPainterPath>

SetupColors SetupColors::of(const QWidget* widget)
{
    return {AppTheme::isDark(widget)};
}

QColor SetupColors::tone(const QColor& color) const
{
    return AppTheme::textTone(color, dark);
}

QColor SetupColors::text() const
{
    return dark ? QColor(Qt::white) : QColor(Qt::black);
}

QColor SetupColors::secondary() const
{
    return dark ? QColor(0xFF9E9E9E) : QColor(0xFF474747);
}

QColor SetupColors::border() const
{
    return dark ? whiteAt(0.10) : blackAt(0.08);
}

QColor SetupColors::card() const
{
    return dark ? whiteAt(0.06) : whiteAt(0.60);
}

QColor SetupColors::field() const
{
    return dark ? whiteAt(0.07) : blackAt(0.04);
}

QColor SetupColors::selectedFill() const
{
    return withOpacity(accent(), dark ? 0.18 : 0.07);
}

void SetupColors::paintSoftShadow(QPainter& painter, const QRectF& box, qreal radius) const
{
    if (dark)
        return;
    // Kept inside the widget: a few layers below the box stand in for the blur.
    for (int i = 1; i <= 3; ++i) {
        QPainterPath path;
        // Shifts of 1, 2 and 3 px overlap, so the shadow thins out downwards. The layers cover the
        // box's own area too, so the box has to be painted after them.
        path.addRoundedRect(box.translated(0, i), radius, radius);
        painter.fillPath(path, withOpacity(QColor(0xFF0A2540), 0.05));
    }
}
