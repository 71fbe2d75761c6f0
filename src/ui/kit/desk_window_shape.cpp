/*
 * Cuts a window to a rounded mask and paints its card look inside it. apply() attaches an event
 * filter that renews the mask at each resize, and paint() later reads that mask back from the
 * window.
 */
#include "ui/kit/desk_window_shape.h"

#include "ui/kit/desk_decoration.h"

#include <QEvent>
#include <QPainter>
#include <QPainterPath>
#include <QWidget>

namespace {
// Parented to the window it watches, so it needs no other owner and goes away with it.
class ShapeKeeper : public QObject {
  public:
    ShapeKeeper(QWidget* window, qreal radius) : QObject(window), m_window(window), m_radius(radius)
    {
        window->installEventFilter(this);
        reshape();
    }

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        // A mask has a fixed size and would crop or misfit the window after a resize.
        if (watched == m_window && event->type() == QEvent::Resize)
            reshape();
        return QObject::eventFilter(watched, event);
    }

  private:
    void reshape() { m_window->setMask(DeskWindowShape::region(m_window->size(), m_radius)); }

    QWidget* m_window;
    qreal m_radius;
};
} // namespace

namespace DeskWindowShape {

void apply(QWidget* window, qreal radius)
{
    window->setAttribute(Qt::WA_TranslucentBackground);
    new ShapeKeeper(window, radius);
}

QRegion region(const QSize& size, qreal radius)
{
    QPainterPath outline;
    outline.addRoundedRect(QRectF(QPointF(0, 0), size), radius, radius);
    return QRegion(outline.toFillPolygon().toPolygon(), Qt::WindingFill);
}

void paint(QPainter& painter, const QWidget* window, const DeskDecoration& look)
{
    // A window without a mask skips this step and gets only the look itself.
    if (look.fill.isValid() && !window->mask().isEmpty()) {
        painter.save();
        painter.setClipRegion(window->mask());
        painter.fillRect(window->rect(), look.fill);
        painter.restore();
    }
    look.paint(painter, window->rect());
}

} // namespace DeskWindowShape
