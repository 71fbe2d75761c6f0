/*
 * Turns drags, wheel steps and pinches into two values, a scale and a centre, and derives from
 * them where the picture is drawn. The centre is a fraction of the picture's square rather than a
 * pixel position, so a resize keeps the same part in the frame. Input ends in zoomTo or panBy,
 * which change the values, clamp the centre, repaint and report the new rectangle. Sizes come from
 * the width alone, which relies on the view being laid out square.
 */
#include "ui/widgets/image_crop_view.h"

#include "ui/kit/drag_scrolling.h"
#include "ui/theme/color_opacity.h"

#include <QMouseEvent>
#include <QNativeGestureEvent>
#include <QPainter>
#include <QPainterPath>
#include <QWheelEvent>
#include <cmath>

// The longer side is read from m_image because the parameter has been moved from. A maximum below
// 1 is raised to 1, since at a smaller scale the square would no longer fill the frame.
ImageCropView::ImageCropView(QImage image, qreal maxScale, QWidget* parent)
    : QWidget(parent), m_image(std::move(image)), m_sourceSide(qMax(m_image.width(), m_image.height())),
      m_maxScale(qMax(1.0, maxScale))
{
    setObjectName(QStringLiteral("imageCropView"));
    DragScrolling::keepDrags(this);
    setCursor(Qt::OpenHandCursor);
}

QRectF ImageCropView::imageRect() const
{
    const qreal side = width() * m_scale;
    return {width() / 2.0 - m_centre.x() * side, height() / 2.0 - m_centre.y() * side, side, side};
}

void ImageCropView::clampCentre()
{
    // The frame stays inside the picture's square.
    const qreal half = 0.5 / m_scale;
    // At scale 2 the frame shows half of the square, so the centre may lie from 0.25 to 0.75; at
    // scale 1 it can only be 0.5. A scale below 1 would turn the bounds round, which std::clamp
    // does not allow.
    m_centre.setX(std::clamp(m_centre.x(), half, 1 - half));
    m_centre.setY(std::clamp(m_centre.y(), half, 1 - half));
}

void ImageCropView::zoomTo(qreal scale, const QPointF& anchor)
{
    // The small tolerance lets rounding at the maximum through. The wheel and pinch handlers cap
    // their value first, so they stop at the maximum instead of being refused.
    if (scale > m_maxScale + 1e-9 || width() <= 0)
        return;
    scale = qMax(1.0, scale);
    const QRectF before = imageRect();
    // The anchor as a fraction of the square, taken before the scale changes. In a 200 px view at
    // scale 1, anchor (50, 100) is (0.25, 0.5); zooming to 2 makes the side 400 and the centre
    // 0.25 + 50 / 400 = 0.375 across, which puts that point at x = 50 again.
    const QPointF fixed((anchor.x() - before.left()) / before.width(),
                        (anchor.y() - before.top()) / before.height());
    const qreal side = width() * scale;
    m_scale = scale;
    // The same point of the picture stays under the anchor.
    m_centre = QPointF(fixed.x() + (width() / 2.0 - anchor.x()) / side,
                       fixed.y() + (height() / 2.0 - anchor.y()) / side);
    clampCentre();
    update();
    emit imageRectChanged(imageRect());
}

void ImageCropView::panBy(const QPointF& delta)
{
    const qreal side = width() * m_scale;
    if (side <= 0)
        return;
    // Subtracted because dragging the picture right brings a part further left under the centre:
    // 40 px with a side of 400 moves it by 0.1.
    m_centre -= QPointF(delta.x() / side, delta.y() / side);
    clampCentre();
    update();
    emit imageRectChanged(imageRect());
}

void ImageCropView::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    // Scale and centre stay as they are, but both rectangles are in view coordinates and so change
    // with the size.
    emit cropRectChanged(cropRect());
    emit imageRectChanged(imageRect());
}

void ImageCropView::mousePressEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton) {
        m_dragFrom = event->position();
        setCursor(Qt::ClosedHandCursor);
    }
    event->accept();
}

void ImageCropView::mouseMoveEvent(QMouseEvent* event)
{
    if (m_dragFrom) {
        panBy(event->position() - *m_dragFrom);
        // Moves on even when the clamp stopped the picture, so turning back moves it at once.
        m_dragFrom = event->position();
    }
    event->accept();
}

void ImageCropView::mouseReleaseEvent(QMouseEvent* event)
{
    m_dragFrom.reset();
    setCursor(Qt::OpenHandCursor);
    event->accept();
}

void ImageCropView::wheelEvent(QWheelEvent* event)
{
    // A usual wheel notch is 120 units. Zooming by powers makes a notch back undo a notch forward;
    // a purely horizontal scroll gives 0 and is ignored.
    const qreal steps = event->angleDelta().y() / 120.0;
    if (steps != 0) {
        const qreal wanted = m_scale * std::pow(1.2, steps);
        zoomTo(qMin(wanted, m_maxScale), event->position());
    }
    event->accept();
}

bool ImageCropView::event(QEvent* event)
{
    if (event->type() == QEvent::NativeGesture) {
        auto* gesture = static_cast<QNativeGestureEvent*>(event);
        if (gesture->gestureType() == Qt::ZoomNativeGesture) {
            // The gesture reports a change relative to the current scale, so 0.1 means 10 %
            // larger.
            zoomTo(qMin(m_scale * (1 + gesture->value()), m_maxScale), gesture->position());
            return true;
        }
    }
    return QWidget::event(event);
}

void ImageCropView::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    const qreal radius = width() / 4.0;
    QPainterPath frame;
    frame.addRoundedRect(QRectF(rect()), radius, radius);
    // The mask outside the frame, then the base behind the picture.
    painter.fillRect(rect(), Qt::black);
    painter.setClipPath(frame);
    painter.fillRect(rect(), QColor(0xFF1C1C1E));
    const QRectF square = imageRect();
    // View pixels per image pixel. A 400 x 200 image in a 200 px square has k = 0.5, so it is
    // drawn 200 x 100, 50 px below the square's top.
    const qreal k = square.width() / m_sourceSide;
    const QRectF picture(square.left() + (m_sourceSide - m_image.width()) / 2 * k,
                         square.top() + (m_sourceSide - m_image.height()) / 2 * k, m_image.width() * k,
                         m_image.height() * k);
    painter.drawImage(picture, m_image);
    painter.setClipping(false);
    painter.setPen(QPen(whiteAt(0.6), 1.5));
    painter.setBrush(Qt::NoBrush);
    // Inset by half the pen's width so that the whole stroke stays inside the view.
    painter.drawRoundedRect(QRectF(rect()).adjusted(0.75, 0.75, -0.75, -0.75), radius, radius);
}
