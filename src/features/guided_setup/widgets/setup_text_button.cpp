/*
 * Draws a label as a button without a frame: a rounded fill appears under the pointer, then the
 * text goes on top, while QAbstractButton handles the clicks.
 */
#include "features/guided_setup/widgets/setup_text_button.h"

#include "features/guided_setup/widgets/setup_colors.h"
#include "ui/theme/app_fonts.h"

#include <QFontMetrics>
#include <QPainter>

SetupTextButton::SetupTextButton(const QString& label, qreal fontSize, int weight, QWidget* parent)
    : QAbstractButton(parent)
{
    setText(label);
    setFont(AppFonts::text(fontSize, weight));
    setCursor(Qt::PointingHandCursor);
    // Qt repaints on enter and leave with this attribute; without it the hover fill could stay
    // stale.
    setAttribute(Qt::WA_Hover);
}

void SetupTextButton::setColor(const QColor& color)
{
    m_color = color;
    update();
}

QSize SetupTextButton::sizeHint() const
{
    // The 24 px leave 12 on each side of the centred label: one 80 px wide asks for 104 x 36.
    return {QFontMetrics(font()).horizontalAdvance(text()) + 24, 36};
}

void SetupTextButton::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    if (underMouse() && isEnabled()) {
        QColor hover = SetupColors::of(this).field();
        painter.setPen(Qt::NoPen);
        painter.setBrush(hover);
        painter.drawRoundedRect(QRectF(rect()), 10, 10);
    }
    QColor color = m_color.isValid() ? m_color : SetupColors::of(this).secondary();
    if (!isEnabled())
        color.setAlphaF(0.4);
    painter.setPen(color);
    painter.setFont(font());
    painter.drawText(rect(), Qt::AlignCenter, text());
}
