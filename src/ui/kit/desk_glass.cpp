/*
 * Paints a translucent panel over a stored, blurred picture of the source widget. The picture is
 * taken when the panel is shown, moved or resized, or on request, and not while painting, so a
 * change in the source alone needs refreshBackdrop. paintEvent then layers the picture or a solid
 * base, the tint and the border, while the shadow is a graphics effect recoloured with the
 * palette.
 */
#include "ui/kit/desk_glass.h"

#include "ui/kit/backdrop_blur.h"
#include "ui/theme/app_theme.h"
#include "ui/theme/color_opacity.h"

#include <QEvent>
#include <QGraphicsDropShadowEffect>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QVBoxLayout>

DeskGlass::DeskGlass(qreal radius, QWidget* parent) : QWidget(parent), m_radius(radius)
{
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    updateShadow();
}

std::pair<QColor, QColor> DeskGlass::tint(bool dark)
{
    if (dark)
        return {withOpacity(QColor(0xFF2E2E2E), 0.74), withOpacity(QColor(0xFF1E1E1E), 0.68)};
    return {whiteAt(0.80), whiteAt(0.66)};
}

void DeskGlass::setChild(QWidget* child)
{
    // deleteLater lets a child be replaced from one of its own handlers.
    if (m_child)
        m_child->deleteLater();
    m_child = child;
    if (child)
        layout()->addWidget(child);
}

void DeskGlass::setBackdropSource(QWidget* source)
{
    m_source = source;
    refreshBackdrop();
}

void DeskGlass::refreshBackdrop()
{
    // Dropped first, so that no early return keeps a picture from an old place or size.
    m_backdrop = {};
    if (!m_source || !isVisible() || width() <= 0 || height() <= 0)
        return;
    const QRect area(m_source->mapFromGlobal(mapToGlobal(QPoint(0, 0))), size());
    const QRect inside = area.intersected(m_source->rect());
    if (inside.isEmpty())
        return;
    // The image holds device pixels: a 400 x 300 panel at a ratio of 2 needs 800 x 600.
    QImage shot(size() * devicePixelRatioF(), QImage::Format_ARGB32_Premultiplied);
    shot.setDevicePixelRatio(devicePixelRatioF());
    shot.fill(palette().color(QPalette::Window));
    {
        // The block ends the painter before the blur reads the image.
        QPainter painter(&shot);
        // Where the panel hangs 30 px past the source's left edge, area starts at -30 and inside
        // at 0, so drawing starts 30 px in and the window colour stays in the rest.
        m_source->render(&painter, inside.topLeft() - area.topLeft(), QRegion(inside),
                         QWidget::DrawWindowBackground | QWidget::DrawChildren);
    }
    m_backdrop = BackdropBlur::blurred(shot, kBlurSigma);
    update();
}

void DeskGlass::paintEvent(QPaintEvent*)
{
    const bool dark = AppTheme::isDark(this);
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF box = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    QPainterPath shape;
    shape.addRoundedRect(box, m_radius, m_radius);
    painter.save();
    painter.setClipPath(shape);
    if (!m_backdrop.isNull())
        painter.drawImage(QPointF(0, 0), m_backdrop);
    else
        painter.fillRect(rect(), dark ? QColor(0xFF1B1B1B) : QColor(0xFFF1F1F1));
    const auto [top, bottom] = tint(dark);
    QLinearGradient gradient(0, 0, 0, height());
    gradient.setColorAt(0, top);
    gradient.setColorAt(1, bottom);
    painter.fillRect(rect(), gradient);
    // The clip goes before the border is drawn, since it would cut off the outer half of the line.
    painter.restore();
    painter.setPen(QPen(dark ? whiteAt(0.12) : whiteAt(0.90), 1));
    painter.setBrush(Qt::NoBrush);
    painter.drawPath(shape);
}

void DeskGlass::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    refreshBackdrop();
}

void DeskGlass::moveEvent(QMoveEvent* event)
{
    QWidget::moveEvent(event);
    refreshBackdrop();
}

void DeskGlass::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    refreshBackdrop();
}

void DeskGlass::changeEvent(QEvent* event)
{
    if (event->type() == QEvent::PaletteChange)
        updateShadow();
    QWidget::changeEvent(event);
}

void DeskGlass::updateShadow()
{
    auto* shadow = qobject_cast<QGraphicsDropShadowEffect*>(graphicsEffect());
    if (!shadow) {
        shadow = new QGraphicsDropShadowEffect(this);
        setGraphicsEffect(shadow);
    }
    shadow->setColor(blackAt(AppTheme::isDark(this) ? 0.45 : 0.14));
    shadow->setOffset(0, 18);
    shadow->setBlurRadius(48);
}
