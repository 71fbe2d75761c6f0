/*
 * Keeps one fractional position, counted in items, and draws the labels around it. Drags and jumps
 * pass through setPosition, which clamps, reports a changed item and repaints; wheel steps, keys
 * and releases start an animation whose values arrive there too. A left press and jumpTo stop a
 * running animation first, since its next value would overwrite theirs.
 */
#include "ui/widgets/wheel_picker.h"

#include "ui/kit/desk_palette.h"
#include "ui/kit/drag_scrolling.h"
#include "ui/theme/app_fonts.h"
#include "ui/theme/app_theme.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QVariantAnimation>
#include <QWheelEvent>
#include <cmath>

WheelPicker::WheelPicker(QStringList labels, int turns, Look look, QWidget* parent)
    : QWidget(parent), m_labels(std::move(labels)), m_turns(qMax(1, turns)), m_look(look),
      m_animation(new QVariantAnimation(this))
{
    setObjectName(QStringLiteral("wheelPicker"));
    DragScrolling::keepDrags(this);
    // Tab reaches the wheel for its arrow keys, while a click leaves the focus where it was.
    setFocusPolicy(Qt::TabFocus);
    setCursor(Qt::OpenHandCursor);
    m_animation->setEasingCurve(QEasingCurve::OutCubic);
    connect(m_animation, &QVariantAnimation::valueChanged, this,
            [this](const QVariant& v) { setPosition(v.toReal()); });
}

void WheelPicker::setLabels(QStringList labels)
{
    const int value = currentValue();
    m_labels = std::move(labels);
    // The running animation's end value was counted in the old labels; its next value would move
    // the wheel off the position set below.
    m_animation->stop();
    const int count = int(m_labels.size());
    if (count == 0)
        return;
    const int base = currentItem() - value;
    m_position = clampItem(base + qMin(value, count - 1));
    // Moves along with the position, so new labels emit no itemChanged; a caller that needs the
    // resulting value reads currentValue.
    m_reported = int(m_position);
    update();
}

int WheelPicker::clampItem(int item) const
{
    // Without labels itemCount() - 1 is -1; qMax keeps the upper bound at 0, as std::clamp needs
    // bounds in order.
    return std::clamp(item, 0, qMax(0, itemCount() - 1));
}

int WheelPicker::currentItem() const
{
    return clampItem(int(std::lround(m_position)));
}

int WheelPicker::currentValue() const
{
    // With 12 labels and 3 turns, item 25 shows label 1. The empty case must be caught before the
    // modulo.
    return m_labels.isEmpty() ? 0 : currentItem() % int(m_labels.size());
}

bool WheelPicker::isTurning() const
{
    return m_animation->state() == QAbstractAnimation::Running;
}

void WheelPicker::setPosition(qreal position)
{
    m_position = std::clamp(position, 0.0, qreal(qMax(0, itemCount() - 1)));
    const int item = currentItem();
    // Compares whole items: going from 2.4 to 2.6 reports item 3, and going on to 3.4 reports
    // nothing. m_reported is set before the signal, so a slot that moves the wheel again compares
    // with the new item.
    if (item != m_reported) {
        m_reported = item;
        emit itemChanged(item);
    }
    update();
}

void WheelPicker::jumpTo(int item)
{
    m_animation->stop();
    setPosition(clampItem(item));
}

void WheelPicker::animateTo(int item, int ms)
{
    m_animation->stop();
    m_animation->setDuration(ms);
    // Starts from the fractional position, so a new target taken in mid-turn causes no jump.
    m_animation->setStartValue(m_position);
    m_animation->setEndValue(qreal(clampItem(item)));
    m_animation->start();
}

QSize WheelPicker::sizeHint() const
{
    return {76, int(m_look.itemHeight * 4)};
}

void WheelPicker::mousePressEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton) {
        m_animation->stop();
        m_dragFrom = event->position();
        m_pressAt = event->position();
        setCursor(Qt::ClosedHandCursor);
    }
    event->accept();
}

void WheelPicker::mouseMoveEvent(QMouseEvent* event)
{
    if (m_dragFrom) {
        // Pulling down brings earlier items in: 25 px with 50 px items lowers the position by 0.5.
        // Each move counts only from the last one, so a drag that ran past an end responds at once
        // when it turns back.
        setPosition(m_position - (event->position().y() - m_dragFrom->y()) / m_look.itemHeight);
        m_dragFrom = event->position();
    }
    event->accept();
}

void WheelPicker::mouseReleaseEvent(QMouseEvent* event)
{
    if (m_dragFrom) {
        m_dragFrom.reset();
        setCursor(Qt::OpenHandCursor);
        // A click above or below the centre turns to that item; a drag snaps to the nearest.
        const bool click = (event->position() - m_pressAt).manhattanLength() < 4;
        // In a wheel 200 px high with 50 px items, a click at y = 160 is 60 px below the centre:
        // 1.2 rounds to one step on.
        const int steps =
            click ? int(std::lround((event->position().y() - height() / 2.0) / m_look.itemHeight)) : 0;
        animateTo(currentItem() + steps, 200);
    }
    event->accept();
}

void WheelPicker::wheelEvent(QWheelEvent* event)
{
    const int steps = event->angleDelta().y() / 120;
    if (steps != 0) {
        // While turning, steps count from the target, not from the item passing by: three quick
        // notches up from item 5 end on 2.
        const int from = isTurning() ? int(std::lround(m_animation->endValue().toReal())) : currentItem();
        animateTo(from - steps, 150);
    }
    event->accept();
}

void WheelPicker::keyPressEvent(QKeyEvent* event)
{
    // Counts from the target as the wheel does, so repeated presses add up. Other keys return
    // before accept() and get the default handling.
    const int from = isTurning() ? int(std::lround(m_animation->endValue().toReal())) : currentItem();
    if (event->key() == Qt::Key_Up)
        animateTo(from - 1, 150);
    else if (event->key() == Qt::Key_Down)
        animateTo(from + 1, 150);
    else
        return QWidget::keyPressEvent(event);
    event->accept();
}

void WheelPicker::paintEvent(QPaintEvent*)
{
    if (m_labels.isEmpty())
        return;
    const bool dark = AppTheme::isDark(this);
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::TextAntialiasing);
    const qreal centreY = height() / 2.0;
    const qreal h = m_look.itemHeight;
    const qreal radius = m_look.diameterRatio > 0 ? m_look.diameterRatio * height() / 2 : 0;
    const int centreItem = currentItem();
    // A height of 200 with 50 px items gives 3 on each side; the extra one covers the item that
    // slides in while the wheel stands between two.
    const int reach = int(std::ceil(height() / h / 2)) + 1;
    for (int item = centreItem - reach; item <= centreItem + reach; ++item) {
        if (item < 0 || item >= itemCount())
            continue;
        const qreal offset = (item - m_position) * h;
        qreal y = offset;
        qreal squash = 1;
        if (radius > 0) {
            // On a cylinder: items bend away and flatten towards its edges.
            const qreal angle = offset / radius;
            if (std::abs(angle) >= M_PI / 2)
                continue;
            // With a radius of 150, an item 50 px off centre has an angle of 1/3 rad: it is drawn
            // about 49 px away at 94% height. From a quarter turn on the cosine is no longer
            // positive, hence the skip above.
            y = radius * std::sin(angle);
            squash = std::cos(angle);
        }
        const bool selected = item == centreItem;
        const QColor fallback = DeskPalette::text(dark);
        QColor color = selected ? m_look.selectedColor : m_look.otherColor;
        // A colour given at build reads as the theme in force asks (the accent's text tone on dark).
        color = color.isValid() ? AppTheme::textTone(color, dark) : fallback;
        painter.save();
        painter.setOpacity(selected ? 1 : m_look.offCentreOpacity);
        // The origin moves to the item's middle before scaling, so the squash flattens the text
        // around its own centre line.
        painter.translate(width() / 2.0, centreY + y);
        painter.scale(1, squash);
        painter.setFont(
            AppFonts::text(m_look.fontSize, selected ? m_look.selectedWeight : m_look.otherWeight));
        painter.setPen(color);
        painter.drawText(QRectF(-width() / 2.0, -h / 2, width(), h), Qt::AlignCenter,
                         m_labels[item % int(m_labels.size())]);
        painter.restore();
    }
}
