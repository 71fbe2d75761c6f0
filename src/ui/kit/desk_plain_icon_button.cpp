/*
 * Paints a muted glyph in a fixed square, with a round wash behind it while hovered or pressed;
 * clicks are left to QAbstractButton.
 */
#include "ui/kit/desk_plain_icon_button.h"

#include "ui/kit/desk_decoration.h"
#include "ui/kit/desk_focus_ring.h"
#include "ui/kit/desk_palette.h"
#include "ui/theme/app_theme.h"
#include "ui/theme/color_opacity.h"
#include "ui/theme/material_icons.h"

#include <QPainter>

DeskPlainIconButton::DeskPlainIconButton(const QString& icon, qreal glyphSize, int side, QWidget* parent)
    : QAbstractButton(parent), m_icon(icon), m_glyphSize(glyphSize)
{
    setFixedSize(side, side);
    // Half the side makes the focus ring a circle, like the wash: 16 for a 32 px button.
    DeskFocusRing::setRadius(this, side / 2.0);
    setCursor(Qt::PointingHandCursor);
    setFocusPolicy(Qt::TabFocus);
}

void DeskPlainIconButton::enterEvent(QEnterEvent* event)
{
    m_hovered = true;
    update();
    QAbstractButton::enterEvent(event);
}

void DeskPlainIconButton::leaveEvent(QEvent* event)
{
    m_hovered = false;
    update();
    QAbstractButton::leaveEvent(event);
}

void DeskPlainIconButton::paintEvent(QPaintEvent*)
{
    const bool dark = AppTheme::isDark(this);
    QPainter painter(this);
    const QRectF box = rect();
    const QColor muted = DeskPalette::muted(dark);
    const qreal round = box.width() / 2;
    // Pressed counts without hover too, so a press from the keyboard also shows the stronger wash.
    if (m_hovered || isDown())
        DeskDecoration{withOpacity(muted, isDown() ? 0.16 : 0.10), QColor(), round}.paint(painter, box);
    MaterialIcons::paint(painter, box, m_icon, muted, m_glyphSize);
}
