/*
 * Draws a rounded box and, once given a callback, acts as a button. The stored look is a function,
 * called with the palette of the moment at each paint, so setLook and a theme change need nothing
 * more than a repaint. setOnTap decides whether the surface reacts at all: without a callback it
 * takes no focus and passes its mouse and key events on to QWidget.
 */
#include "features/guided_setup/widgets/setup_surface.h"

#include "ui/kit/desk_focus_ring.h"
#include "ui/kit/desk_glyph.h"
#include "ui/theme/color_opacity.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>

SetupSurface::SetupSurface(qreal radius, LookFor look, QWidget* parent)
    : QWidget(parent), m_radius(radius), m_look(std::move(look))
{
}

void SetupSurface::setLook(LookFor look)
{
    m_look = std::move(look);
    update();
}

void SetupSurface::setOnTap(std::function<void()> onTap)
{
    m_onTap = std::move(onTap);
    setCursor(m_onTap ? Qt::PointingHandCursor : Qt::ArrowCursor);
    // A surface that acts is a Tab stop, pressed with Enter or Space.
    setFocusPolicy(m_onTap ? Qt::TabFocus : Qt::NoFocus);
    DeskFocusRing::setRadius(this, m_radius);
}

SetupSurface::Look SetupSurface::currentLook() const
{
    // A surface without a look function gets the default Look, whose colours are invalid and whose
    // border is 0, so paintEvent draws nothing for it.
    return m_look ? m_look(SetupColors::of(this)) : Look{};
}

SetupSurface::Look SetupSurface::card(const SetupColors& colors)
{
    return {colors.card(), colors.border(), 1, true};
}

SetupSurface::Look SetupSurface::selected(const SetupColors& colors)
{
    return {colors.selectedFill(), colors.tone(SetupColors::accent()), 2, false};
}

SetupSurface::Look SetupSurface::field(const SetupColors& colors)
{
    return {colors.field(), QColor(), 0, false};
}

SetupSurface* SetupSurface::glyphSquare(const QString& icon, int side, qreal glyphSize)
{
    auto* square = new SetupSurface(12, [](const SetupColors&) {
        return Look{withOpacity(SetupColors::accent(), 0.10), QColor(), 0, false};
    });
    square->setFixedSize(side, side);
    auto* row = new QHBoxLayout(square);
    row->setContentsMargins(0, 0, 0, 0);
    row->addWidget(new DeskGlyph(icon, glyphSize, DeskTextTone::accent), 0, Qt::AlignCenter);
    return square;
}

void SetupSurface::paintEvent(QPaintEvent*)
{
    const SetupColors colors = SetupColors::of(this);
    const Look look = currentLook();
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // On a light palette a look with a shadow leaves 3 px free at the bottom: a widget 60 px high
    // gets a box of 57.
    QRectF box = QRectF(rect()).adjusted(0, 0, 0, look.shadow && !colors.dark ? -3 : 0);
    if (look.shadow)
        colors.paintSoftShadow(painter, box, m_radius);
    // A stroke is centred on its path, so a 2 px border needs a path 1 px inside the box to stay
    // uncut.
    const qreal inset = look.borderWidth / 2;
    QPainterPath path;
    path.addRoundedRect(box.adjusted(inset, inset, -inset, -inset), m_radius, m_radius);
    if (look.fill.isValid())
        painter.fillPath(path, look.fill);
    if (look.borderWidth > 0 && look.border.isValid())
        painter.strokePath(path, QPen(look.border, look.borderWidth));
}

void SetupSurface::mouseReleaseEvent(QMouseEvent* event)
{
    if (m_onTap && isEnabled() && event->button() == Qt::LeftButton && rect().contains(event->pos())) {
        // The callback runs from a local copy, since it may replace m_onTap or destroy this
        // surface; nothing here reads a member after the call.
        const auto onTap = m_onTap;
        onTap();
        return;
    }
    QWidget::mouseReleaseEvent(event);
}

void SetupSurface::keyPressEvent(QKeyEvent* event)
{
    const int key = event->key();
    if (m_onTap && isEnabled() && (key == Qt::Key_Return || key == Qt::Key_Enter || key == Qt::Key_Space)) {
        event->accept();
        const auto onTap = m_onTap;
        onTap();
        return;
    }
    QWidget::keyPressEvent(event);
}
