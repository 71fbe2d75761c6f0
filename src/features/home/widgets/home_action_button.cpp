/*
 * Paints a button with an icon and a label by hand and runs a stored action on each click,
 * measuring and drawing the label with one shared font.
 */
#include "features/home/widgets/home_action_button.h"

#include "ui/theme/app_theme.h"
#include "ui/theme/material_icons.h"

#include <QPainter>
#include <QPainterPath>

HomeActionButton::HomeActionButton(const QString& icon, const QString& label, std::function<void()> action,
                                   QWidget* parent)
    : QAbstractButton(parent), m_icon(icon)
{
    setText(label);
    setCursor(Qt::PointingHandCursor);
    setFixedHeight(34);
    // The action is moved into the connection and lives as long as the button; an empty one makes
    // the click do nothing.
    connect(this, &QAbstractButton::clicked, this, [action = std::move(action)] {
        if (action)
            action();
    });
}

QFont HomeActionButton::labelFont() const
{
    QFont f = font();
    f.setPixelSize(13);
    f.setWeight(QFont::DemiBold);
    return f;
}

QSize HomeActionButton::sizeHint() const
{
    // Left padding, icon, gap, label and right padding: a 60 px label gives a width of 106.
    // paintEvent repeats these numbers, so change both together.
    return {12 + 16 + 6 + QFontMetrics(labelFont()).horizontalAdvance(text()) + 12, 34};
}

void HomeActionButton::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const bool dark = AppTheme::isDark(this);
    QPainterPath box;
    box.addRoundedRect(QRectF(rect()), 8, 8);
    QColor fill = dark ? QColor(255, 255, 255, 20) : QColor(0xFFF1F3F6);
    if (isDown())
        fill = fill.darker(dark ? 80 : 106);
    p.fillPath(box, fill);
    // Centred vertically: 9 px above and below in the 34 px height.
    MaterialIcons::paint(p, QRectF(12, (height() - 16) / 2.0, 16, 16), m_icon, QColor(0xFF0A66C2), 16);
    p.setFont(labelFont());
    p.setPen(dark ? QColor(Qt::white) : QColor(0xFF1F2937));
    // The label starts at 34, which is 12 + 16 + 6 from sizeHint().
    p.drawText(QRectF(34, 0, width() - 34 - 12, height()), Qt::AlignVCenter | Qt::AlignLeft, text());
}
