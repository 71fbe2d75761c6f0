/*
 * Draws a text link by hand and leaves clicks and the pressed state to QAbstractButton. The size
 * hint, the icon box and the label box are worked out separately from the same constants and from
 * whether an icon name is set, so a change to one has to be carried into the others. Enter and
 * leave events flip a hover flag that the paint reads.
 */
#include "ui/kit/desk_link_button.h"

#include "ui/kit/desk_focus_ring.h"
#include "ui/kit/desk_palette.h"
#include "ui/theme/app_fonts.h"
#include "ui/theme/app_theme.h"
#include "ui/theme/material_icons.h"

#include <QFontMetrics>
#include <QPainter>

DeskLinkButton::DeskLinkButton(const QString& label, const QString& icon, QWidget* parent)
    : QAbstractButton(parent), m_icon(icon)
{
    setText(label);
    setCursor(Qt::PointingHandCursor);
    setFocusPolicy(Qt::TabFocus);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    DeskFocusRing::setRadius(this, 8);
}

void DeskLinkButton::setIconName(const QString& name)
{
    if (name == m_icon)
        return;
    m_icon = name;
    // Gaining or losing the icon changes the hinted width by 26 px (18 + 8), so the layout has to
    // ask for it again.
    updateGeometry();
    update();
}

void DeskLinkButton::setColor(const QColor& color)
{
    m_color = color;
    update();
}

QColor DeskLinkButton::color() const
{
    return m_color.isValid() ? m_color : DeskPalette::accentText(AppTheme::isDark(this));
}

QFont DeskLinkButton::labelFont() const
{
    return AppFonts::text(14, 600);
}

QRect DeskLinkButton::iconRect() const
{
    if (m_icon.isEmpty())
        return {};
    return {kPaddingX, (height() - kIconSize) / 2, kIconSize, kIconSize};
}

QRect DeskLinkButton::labelRect() const
{
    // At the hinted width this box is exactly as wide as the text: a 60 px label with an icon gets
    // 102 - 34 - 8 = 60.
    const int left = m_icon.isEmpty() ? kPaddingX : kPaddingX + kIconSize + kGap;
    return {left, 0, qMax(0, width() - left - kPaddingX), height()};
}

QSize DeskLinkButton::sizeHint() const
{
    const int label = QFontMetrics(labelFont()).horizontalAdvance(text());
    const int icon = m_icon.isEmpty() ? 0 : kIconSize + kGap;
    return {2 * kPaddingX + icon + label, kHeight};
}

void DeskLinkButton::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    if (!isEnabled())
        painter.setOpacity(0.38);
    // Only this copy turns translucent for the wash; the icon and the label call color() again and
    // keep the full colour.
    QColor tint = color();
    if (m_hovered && isEnabled()) {
        tint.setAlphaF(isDown() ? 0.14 : 0.08);
        painter.setPen(Qt::NoPen);
        painter.setBrush(tint);
        painter.drawRoundedRect(QRectF(rect()), 8, 8);
    }
    if (!m_icon.isEmpty())
        MaterialIcons::paint(painter, iconRect(), m_icon, color(), kIconSize);
    painter.setFont(labelFont());
    painter.setPen(color());
    painter.drawText(labelRect(), Qt::AlignLeft | Qt::AlignVCenter, text());
}

void DeskLinkButton::enterEvent(QEnterEvent* event)
{
    m_hovered = true;
    update();
    QAbstractButton::enterEvent(event);
}

void DeskLinkButton::leaveEvent(QEvent* event)
{
    m_hovered = false;
    update();
    QAbstractButton::leaveEvent(event);
}
