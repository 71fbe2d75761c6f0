/*
 * Draws a label on a tinted capsule whose size follows the text. The theme is looked up at each
 * paint, so the stored colour stays the plain one and the tints are worked out from it.
 */
#include "features/planning/widgets/planning_status_pill.h"

#include "ui/kit/desk_decoration.h"
#include "ui/theme/app_fonts.h"
#include "ui/theme/app_theme.h"
#include "ui/theme/color_opacity.h"

#include <QPainter>

PlanningStatusPill::PlanningStatusPill(const QString& label, QColor color, QWidget* parent)
    : QWidget(parent), m_label(label), m_color(color)
{
    setObjectName(QStringLiteral("planningStatusPill"));
    setFont(AppFonts::text(12, 600));
    // Fixed both ways, so a layout does not stretch the capsule beyond its size hint.
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    setAccessibleName(label);
}

QColor PlanningStatusPill::labelColor(QColor color, bool dark)
{
    const QColor toward = dark ? QColor(Qt::white) : QColor(Qt::black);
    // Moves a channel 12 % of the way: 100 goes to 119 toward white (100 + 18.6) and to 88 toward
    // black.
    const auto mix = [](int from, int to) { return int(std::lround(from + (to - from) * 0.12)); };
    return QColor(mix(color.red(), toward.red()), mix(color.green(), toward.green()),
                  mix(color.blue(), toward.blue()));
}

QSize PlanningStatusPill::sizeHint() const
{
    const QFontMetrics metrics(font());
    // Leaves 10 px on each side of the text and 4 px above and below it.
    return {metrics.horizontalAdvance(m_label) + 20, metrics.height() + 8};
}

void PlanningStatusPill::paintEvent(QPaintEvent*)
{
    const bool dark = AppTheme::isDark(this);
    QPainter painter(this);
    // A radius of half the height makes the ends round.
    DeskDecoration{withOpacity(m_color, dark ? 0.16 : 0.10), QColor(), height() / 2.0}.paint(painter, rect());
    painter.setPen(labelColor(m_color, dark));
    painter.drawText(rect(), Qt::AlignCenter, m_label);
}
