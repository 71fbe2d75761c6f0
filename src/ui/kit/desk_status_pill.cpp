#include "ui/kit/desk_status_pill.h"

#include "ui/kit/desk_decoration.h"
#include "ui/kit/desk_palette.h"
#include "ui/theme/app_fonts.h"
#include "ui/theme/app_theme.h"
#include "ui/theme/color_opacity.h"

#include <QPainter>

DeskStatusPill::DeskStatusPill(const QString& label, bool on, QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("deskStatusPill"));
    setFont(AppFonts::text(12, 600));
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    setState(label, on);
}

void DeskStatusPill::setState(const QString& label, bool on)
{
    m_label = label;
    m_on = on;
    setAccessibleName(label);
    updateGeometry();
    update();
}

QColor DeskStatusPill::color(bool on, bool dark)
{
    if (on)
        return dark ? QColor(0xFF90CA90) : QColor(0xFF2F7D33);
    return DeskPalette::muted(dark);
}

QSize DeskStatusPill::sizeHint() const
{
    const QFontMetrics metrics(font());
    return {metrics.horizontalAdvance(m_label) + 16, metrics.height() + 6};
}

void DeskStatusPill::paintEvent(QPaintEvent*)
{
    const QColor tone = color(m_on, AppTheme::isDark(this));
    QPainter painter(this);
    DeskDecoration{withOpacity(tone, 0.12), QColor(), height() / 2.0}.paint(painter, rect());
    painter.setPen(tone);
    painter.drawText(rect(), Qt::AlignCenter, m_label);
}
