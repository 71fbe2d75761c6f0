/*
 * Draws a flat button whose kind sets its font, minimum height and corner radius. The setters and
 * the hover events only store state and ask for a repaint; paintEvent() then chooses the colours
 * from the kind, replaces them when the button is disabled, and draws fill, hover or press tint
 * and label in that order. An invalid fill colour means that no fill is drawn.
 */
#include "ui/widgets/dialog_button.h"

#include "ui/kit/desk_decoration.h"
#include "ui/kit/desk_focus_ring.h"
#include "ui/kit/desk_palette.h"
#include "ui/theme/app_fonts.h"
#include "ui/theme/app_theme.h"
#include "ui/theme/color_opacity.h"

#include <QPainter>

DialogButton::DialogButton(Kind kind, const QString& label, QWidget* parent)
    : QAbstractButton(parent), m_kind(kind)
{
    // The same radii as in paintEvent(); change both together, or the focus ring no longer follows
    // the button's corners.
    DeskFocusRing::setRadius(this, kind == Kind::Chip ? 10 : 12);
    setText(label);
    setCursor(Qt::PointingHandCursor);
    // The Tab key can reach the button, but a click does not take the focus.
    setFocusPolicy(Qt::TabFocus);
    setFont(AppFonts::text(kind == Kind::Chip ? 13 : 15, kind == Kind::Text ? 500 : 600));
    setMinimumHeight(kind == Kind::Chip ? 36 : 44);
}

void DialogButton::setSurfaceDark(std::optional<bool> dark)
{
    m_dark = dark;
    update();
}

void DialogButton::setLabelColor(const QColor& color)
{
    m_labelColor = color;
    update();
}

QSize DialogButton::sizeHint() const
{
    // Leaves 12 px on either side of the label.
    return {fontMetrics().horizontalAdvance(text()) + 24, minimumHeight()};
}

void DialogButton::enterEvent(QEnterEvent* event)
{
    m_hovered = true;
    update();
    QAbstractButton::enterEvent(event);
}

void DialogButton::leaveEvent(QEvent* event)
{
    m_hovered = false;
    update();
    QAbstractButton::leaveEvent(event);
}

void DialogButton::paintEvent(QPaintEvent*)
{
    const bool dark = m_dark.value_or(AppTheme::isDark(this));
    QPainter painter(this);
    const QRectF box = rect();
    const qreal radius = m_kind == Kind::Chip ? 10 : 12;
    QColor fill;
    QColor label;
    switch (m_kind) {
    case Kind::Text:
        label = m_labelColor.isValid() ? m_labelColor : DeskPalette::muted(dark);
        break;
    case Kind::Filled:
        fill = DeskPalette::accent();
        label = Qt::white;
        break;
    case Kind::Chip:
        // A tint of the surface it sits on: a near-black fill on the dark dialog reads as a hole.
        fill = dark ? withOpacity(Qt::white, 0.08) : withOpacity(DeskPalette::accent(), 0.06);
        label = dark ? QColor(Qt::white) : DeskPalette::accent();
        break;
    }
    if (!isEnabled()) {
        // A text button has no fill and gets none when disabled.
        fill = fill.isValid() ? withOpacity(DeskPalette::text(dark), 0.12) : fill;
        label = withOpacity(DeskPalette::text(dark), 0.38);
    }
    if (fill.isValid())
        DeskDecoration{fill, QColor(), radius}.paint(painter, box);
    // The tint comes from the label colour, so a red label gives a red tint; being pressed
    // outranks hovering.
    if (isEnabled() && (m_hovered || isDown()))
        DeskDecoration{withOpacity(label, isDown() ? 0.12 : 0.06), QColor(), radius}.paint(painter, box);
    painter.setPen(label);
    painter.drawText(rect(), Qt::AlignCenter, text());
}
