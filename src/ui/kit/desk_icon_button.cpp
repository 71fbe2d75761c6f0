/*
 * Draws a fixed-size button in layers: the control box, a tint while hovered or pressed, then the
 * icon. The enter and leave handlers keep the hover flag and repaint, while the pressed state and
 * the click come from QAbstractButton.
 */
#include "ui/kit/desk_icon_button.h"

#include "ui/kit/desk_decoration.h"
#include "ui/kit/desk_focus_ring.h"
#include "ui/kit/desk_palette.h"
#include "ui/theme/app_theme.h"
#include "ui/theme/color_opacity.h"
#include "ui/theme/material_icons.h"

#include <QPainter>

DeskIconButton::DeskIconButton(const QString& icon, const QString& tooltip, std::function<void()> onPressed,
                               QWidget* parent)
    : QAbstractButton(parent), m_icon(icon), m_onPressed(std::move(onPressed))
{
    setObjectName(QStringLiteral("deskIconButton"));
    setFixedSize(kSize, kSize);
    // The same 8 as the corners drawn in paintEvent; change them together.
    DeskFocusRing::setRadius(this, 8);
    setToolTip(tooltip);
    setAccessibleName(tooltip);
    setCursor(Qt::PointingHandCursor);
    setFocusPolicy(Qt::TabFocus);
    connect(this, &QAbstractButton::clicked, this, [this] {
        // The local copy keeps the callback alive if it replaces or destroys its owner; an empty
        // one is skipped.
        if (const std::function<void()> onPressed = m_onPressed)
            onPressed();
    });
}

void DeskIconButton::enterEvent(QEnterEvent* event)
{
    m_hovered = true;
    update();
    QAbstractButton::enterEvent(event);
}

void DeskIconButton::leaveEvent(QEvent* event)
{
    m_hovered = false;
    update();
    QAbstractButton::leaveEvent(event);
}

void DeskIconButton::paintEvent(QPaintEvent*)
{
    const bool dark = AppTheme::isDark(this);
    QPainter painter(this);
    const QRectF box = rect();
    glassControlDecoration(dark, 8).paint(painter, box);
    const QColor ink = DeskPalette::text(dark);
    // Pressed wins over hovered: 0.10 against 0.05.
    if (m_hovered || isDown())
        DeskDecoration{withOpacity(ink, isDown() ? 0.10 : 0.05), QColor(), 8}.paint(painter, box);
    MaterialIcons::paint(painter, box, m_icon, ink, 17);
}
