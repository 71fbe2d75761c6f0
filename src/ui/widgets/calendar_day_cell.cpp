/*
 * Shows one day of a calendar and reports a click or a key press on it through a callback. The
 * owner pushes a whole state at a time; setState derives the cursor, focus and accessible name
 * from it and decides whether the disc fades or jumps to its new value. Painting goes from back to
 * front: the range band, then the disc or ring at the opacity held in m_disc, then the number. A
 * cell with an invalid date is blank and cannot be picked.
 */
#include "ui/widgets/calendar_day_cell.h"

#include "ui/kit/desk_focus_ring.h"
#include "ui/kit/desk_keyboard.h"
#include "ui/kit/desk_palette.h"
#include "ui/theme/app_fonts.h"
#include "ui/theme/app_theme.h"
#include "ui/theme/color_opacity.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QVariantAnimation>

CalendarDayCell::CalendarDayCell(std::function<void(QDate)> onTap, QWidget* parent)
    : QWidget(parent), m_onTap(std::move(onTap)), m_animation(new QVariantAnimation(this))
{
    setObjectName(QStringLiteral("calendarDayCell"));
    QSizePolicy policy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    // Makes layouts ask the cell for its height at a given width.
    policy.setHeightForWidth(true);
    setSizePolicy(policy);
    DeskFocusRing::setRadius(this, kDisc / 2.0);
    m_animation->setDuration(160);
    m_animation->setEasingCurve(QEasingCurve::OutCubic);
    connect(m_animation, &QVariantAnimation::valueChanged, this, [this](const QVariant& v) {
        m_disc = v.toReal();
        update();
    });
}

void CalendarDayCell::setState(const State& state)
{
    // Pushing the same state again must not cut short a running fade.
    if (state == m_state)
        return;
    // Today's ring and the picked disc share one opacity, so picking today counts as no change
    // here and the fill appears at once.
    const bool discBefore = m_state.date.isValid() && (m_state.isPicked || m_state.isToday);
    const bool discAfter = state.date.isValid() && (state.isPicked || state.isToday);
    // A cell that is given another date changes at once; a fade would look like a change to the
    // same day.
    const bool sameDay = state.date == m_state.date;
    m_state = state;
    setAccessibleName(state.date.isValid() ? QString::number(state.date.day()) : QString());
    // isPickable reads m_state, so these lines must follow the assignment.
    setCursor(isPickable() ? Qt::PointingHandCursor : Qt::ArrowCursor);
    setFocusPolicy(isPickable() ? Qt::TabFocus : Qt::NoFocus);
    DeskKeyboard::markSelectedChoice(this, isPickable() && state.isPicked);
    m_animation->stop();
    if (sameDay && discBefore != discAfter && isVisible()) {
        // Starts from the current value: a fade interrupted at 0.4 goes on from 0.4 instead of
        // jumping.
        m_animation->setStartValue(m_disc);
        m_animation->setEndValue(discAfter ? 1.0 : 0.0);
        m_animation->start();
    } else {
        m_disc = discAfter ? 1 : 0;
    }
    update();
}

bool CalendarDayCell::roundsLeft() const
{
    // The band also rounds where the week's row starts or ends. A range from Wednesday to the next
    // Tuesday is rounded left on Wednesday and Monday, and right on Sunday and Tuesday.
    return m_state.isRangeStart || m_state.date.dayOfWeek() == Qt::Monday;
}

bool CalendarDayCell::roundsRight() const
{
    return m_state.isRangeEnd || m_state.date.dayOfWeek() == Qt::Sunday;
}

QColor CalendarDayCell::numberColor(bool dark) const
{
    // The order decides: a picked day stays white on its disc even if it is disabled, and a
    // disabled today is faded rather than accented.
    if (m_state.isPicked)
        return Qt::white;
    if (m_state.isDisabled)
        return withOpacity(DeskPalette::text(dark), 0.22);
    if (m_state.isToday || m_state.isRangeStart)
        return DeskPalette::accentText(dark);
    return DeskPalette::text(dark);
}

void CalendarDayCell::mouseReleaseEvent(QMouseEvent* event)
{
    event->accept();
    // Releasing outside the cell cancels the tap.
    if (event->button() != Qt::LeftButton || !rect().contains(event->pos()))
        return;
    if (!isPickable())
        return;
    // The callback may lead to this cell being destroyed; the local copy keeps the function alive
    // until it returns.
    const std::function<void(QDate)> onTap = m_onTap;
    onTap(m_state.date);
}

void CalendarDayCell::keyPressEvent(QKeyEvent* event)
{
    const int key = event->key();
    if (isPickable() && (key == Qt::Key_Return || key == Qt::Key_Enter || key == Qt::Key_Space)) {
        event->accept();
        const std::function<void(QDate)> onTap = m_onTap;
        onTap(m_state.date);
        return;
    }
    QWidget::keyPressEvent(event);
}

bool CalendarDayCell::isPickable() const
{
    // The last test is for an empty callback, which would throw when called.
    return m_state.date.isValid() && !m_state.isDisabled && m_onTap;
}

void CalendarDayCell::paintEvent(QPaintEvent*)
{
    if (!m_state.date.isValid())
        return;
    const bool dark = AppTheme::isDark(this);
    const QColor accent = DeskPalette::accent();
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // Shrinks with the cell: at 30 px wide and 44 high the disc is at most 30.
    const qreal disc = qMin<qreal>(kDisc, qMin(width(), height()));
    const QPointF centre = QRectF(rect()).center();
    if (m_state.inRange && !m_state.isDisabled) {
        // Spans the full width, so the bands of neighbouring cells can meet.
        const QRectF band(0, centre.y() - disc / 2, width(), disc);
        const qreal r = disc / 2;
        QPainterPath path;
        path.addRoundedRect(band, r, r);
        // Square off the ends that continue into the neighbouring days.
        if (!roundsLeft())
            path.addRect(QRectF(band.left(), band.top(), r, band.height()));
        if (!roundsRight())
            path.addRect(QRectF(band.right() - r, band.top(), r, band.height()));
        // The squared ends overlap the rounded shape; under the default odd-even rule the overlaps
        // would become holes. It has to be set before simplified(), which merges the shapes by
        // this rule.
        path.setFillRule(Qt::WindingFill);
        painter.fillPath(path.simplified(), withOpacity(accent, dark ? 0.22 : 0.10));
    }
    const QRectF circle(centre.x() - disc / 2, centre.y() - disc / 2, disc, disc);
    if (m_disc > 0 && m_state.isPicked) {
        painter.setPen(Qt::NoPen);
        painter.setBrush(withOpacity(accent, 0.25 * m_disc));
        // A soft shadow, 1 px larger on each side and 2 px lower than the disc, at a quarter of
        // its opacity.
        painter.drawEllipse(circle.translated(0, 2).adjusted(-1, -1, 1, 1));
        painter.setBrush(withOpacity(accent, m_disc));
        painter.drawEllipse(circle);
    } else if (m_disc > 0 && m_state.isToday) {
        painter.setPen(QPen(withOpacity(accent, m_disc), 1.5));
        painter.setBrush(Qt::NoBrush);
        // The pen straddles its path, so an inset of half its 1.5 px width keeps the ring's outer
        // edge on the disc's edge.
        painter.drawEllipse(circle.adjusted(0.75, 0.75, -0.75, -0.75));
    }
    const bool bold = m_state.isPicked || m_state.isToday || m_state.isRangeStart;
    painter.setFont(AppFonts::text(15, bold ? 700 : 500));
    painter.setPen(numberColor(dark));
    painter.drawText(rect(), Qt::AlignCenter, QString::number(m_state.date.day()));
}
