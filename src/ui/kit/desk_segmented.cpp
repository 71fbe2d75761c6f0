/*
 * Draws a strip of segments and turns clicks and keys into requests to its owner. Mouse and
 * keyboard both end in `choose`, which calls the owner's function and leaves the shown value
 * alone; only `setValue` moves the selection, and it starts the fade that `paintEvent` reads from
 * `m_fade`. Painting and hit testing share `segmentRect`, so what is drawn and what is clickable
 * stay in step. Segments are found by key on each use, so no selected index is stored that new
 * segments could make stale.
 */
#include "ui/kit/desk_segmented.h"

#include "ui/kit/desk_decoration.h"
#include "ui/kit/desk_focus_ring.h"
#include "ui/kit/desk_palette.h"
#include "ui/kit/page_motion.h"
#include "ui/theme/app_fonts.h"
#include "ui/theme/app_theme.h"
#include "ui/theme/color_opacity.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QVariantAnimation>

namespace {
constexpr int kHeight = 32;
constexpr int kInset = 2;
constexpr int kLabelPadding = 12;
constexpr qreal kLabelSize = 12.5;

QColor selectedFill(bool dark)
{
    return dark ? QColor(0xFF3A3A3A) : QColor(0xFFE2E2E2);
}
} // namespace

DeskSegmented::DeskSegmented(QList<Segment> segments, QVariant value,
                             std::function<void(const QVariant&)> onChanged, QWidget* parent)
    : QWidget(parent), m_segments(std::move(segments)), m_value(std::move(value)),
      m_onChanged(std::move(onChanged)), m_animation(new QVariantAnimation(this))
{
    DeskFocusRing::setRadius(this, 8);
    setObjectName(QStringLiteral("deskSegmented"));
    // Tab reaches the control, while a click does not take the focus from where it was.
    setFocusPolicy(Qt::TabFocus);
    // Without tracking, moves would arrive only while a button is down and the cursor would not
    // follow the hover.
    setMouseTracking(true);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    m_animation->setDuration(175);
    m_animation->setEasingCurve(PageMotion::emphasizedCurve());
    m_animation->setStartValue(0.0);
    m_animation->setEndValue(1.0);
    connect(m_animation, &QVariantAnimation::valueChanged, this, [this](const QVariant& v) {
        m_fade = v.toReal();
        update();
    });
}

void DeskSegmented::setValue(const QVariant& value)
{
    if (value == m_value)
        return;
    // Must be read before `m_value` changes, since `selectedIndex` looks the old key up; it is -1
    // when nothing was selected, and then only the new segment fades in.
    m_previous = selectedIndex();
    m_value = value;
    // A hidden control jumps to the end of the fade, so it does not appear half drawn when shown
    // later.
    if (isVisible()) {
        m_fade = 0;
        m_animation->stop();
        m_animation->start();
    } else {
        m_fade = 1;
    }
    update();
}

void DeskSegmented::setSegments(QList<Segment> segments)
{
    m_segments = std::move(segments);
    // The old index belongs to the replaced list and could point at an unrelated segment.
    m_previous = -1;
    // The size policy is fixed and the hint is the sum of the label widths, so the layout has to
    // ask for it again.
    updateGeometry();
    update();
}

int DeskSegmented::selectedIndex() const
{
    for (int i = 0; i < m_segments.size(); ++i) {
        if (m_segments[i].key == m_value)
            return i;
    }
    return -1;
}

int DeskSegmented::segmentWidth(int index) const
{
    // Measured in the selected weight, so the strip keeps its width when the selection moves.
    const QFontMetrics metrics(AppFonts::text(kLabelSize, 600));
    return metrics.horizontalAdvance(m_segments[index].label) + 2 * kLabelPadding;
}

QRect DeskSegmented::segmentRect(int index) const
{
    // Segments follow each other without gaps. With text widths of 40 and 60 they are 64 and 84
    // wide, the second starts at 2 + 64 = 66, and the whole strip is 4 + 64 + 84 = 152.
    int x = kInset;
    for (int i = 0; i < index; ++i)
        x += segmentWidth(i);
    return {x, kInset, segmentWidth(index), kHeight - 2 * kInset};
}

QSize DeskSegmented::sizeHint() const
{
    int width = 2 * kInset;
    for (int i = 0; i < m_segments.size(); ++i)
        width += segmentWidth(i);
    return {width, kHeight};
}

int DeskSegmented::segmentAt(const QPoint& pos) const
{
    for (int i = 0; i < m_segments.size(); ++i) {
        if (segmentRect(i).contains(pos))
            return i;
    }
    return -1;
}

void DeskSegmented::choose(int index)
{
    // Also catches the -1 that the key handling passes for an empty strip.
    if (index < 0 || index >= m_segments.size() || !m_onChanged)
        return;
    const std::function<void(const QVariant&)> onChanged = m_onChanged;
    onChanged(m_segments[index].key);
}

void DeskSegmented::mousePressEvent(QMouseEvent* event)
{
    m_pressed = event->button() == Qt::LeftButton ? segmentAt(event->pos()) : -1;
    event->accept();
}

void DeskSegmented::mouseReleaseEvent(QMouseEvent* event)
{
    const int index = segmentAt(event->pos());
    // Press and release must hit the same segment: sliding from one to another, or starting on the
    // 2 px rim, where the index is -1, chooses nothing.
    const bool click = event->button() == Qt::LeftButton && index >= 0 && index == m_pressed;
    m_pressed = -1;
    if (click)
        choose(index);
}

void DeskSegmented::mouseMoveEvent(QMouseEvent* event)
{
    setCursor(segmentAt(event->pos()) >= 0 ? Qt::PointingHandCursor : Qt::ArrowCursor);
    QWidget::mouseMoveEvent(event);
}

void DeskSegmented::leaveEvent(QEvent* event)
{
    unsetCursor();
    QWidget::leaveEvent(event);
}

void DeskSegmented::keyPressEvent(QKeyEvent* event)
{
    const int count = int(m_segments.size());
    const int current = selectedIndex();
    switch (event->key()) {
    case Qt::Key_Left:
    case Qt::Key_Up:
        // With nothing selected, going back starts at the last segment and going forward at the
        // first. Otherwise the steps stop at the ends without wrapping: of three segments, Right
        // on index 2 asks for index 2 again.
        choose(current < 0 ? count - 1 : qMax(0, current - 1));
        break;
    case Qt::Key_Right:
    case Qt::Key_Down:
        choose(current < 0 ? 0 : qMin(count - 1, current + 1));
        break;
    case Qt::Key_Home:
        choose(0);
        break;
    case Qt::Key_End:
        choose(count - 1);
        break;
    default:
        QWidget::keyPressEvent(event);
        return;
    }
    event->accept();
}

void DeskSegmented::paintEvent(QPaintEvent*)
{
    const bool dark = AppTheme::isDark(this);
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    glassControlDecoration(dark, 8).paint(painter, rect());
    const int selected = selectedIndex();
    const QColor fill = selectedFill(dark);
    for (int i = 0; i < m_segments.size(); ++i) {
        const QRect box = segmentRect(i);
        // The two fills cross over: at a fade of 0.25 the selected segment has a quarter of the
        // fill's opacity and the previous one three quarters. Once the fade is at 1 the previous
        // level is 0 and its box is skipped.
        qreal level = 0;
        if (i == selected)
            level = m_fade;
        else if (i == m_previous)
            level = 1 - m_fade;
        if (level > 0)
            DeskDecoration{withOpacity(fill, fill.alphaF() * level), QColor(), 6}.paint(painter, box);
        const bool on = i == selected;
        painter.setFont(AppFonts::text(kLabelSize, on ? 600 : 500));
        painter.setPen(on ? DeskPalette::text(dark) : DeskPalette::muted(dark));
        painter.drawText(box, Qt::AlignCenter, m_segments[i].label);
    }
}
