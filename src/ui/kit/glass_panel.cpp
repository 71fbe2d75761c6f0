#include "ui/kit/glass_panel.h"

#include "ui/kit/desk_decoration.h"
#include "ui/theme/app_theme.h"
#include "ui/theme/color_opacity.h"

#include <QPaintEvent>
#include <QPainter>
#include <QPixmap>
#include <QPixmapCache>
#include <QVBoxLayout>
#include <cmath>

namespace {
void paintShape(QPainter& painter, const GlassPanel& panel, bool dark)
{
    QRectF box = panel.rect();
    if (panel.castsShadow()) {
        // Black at 3 %, 1 px down: drawn inside the widget so that no
        // offscreen effect has to render the whole panel.
        box.adjust(0, 0, 0, -1);
        DeskDecoration{blackAt(0.03), QColor(), panel.radius()}.paint(painter, box.translated(0, 1));
    }
    DeskDecoration{GlassPanel::surface(dark), dark ? whiteAt(0.07) : blackAt(0.06), panel.radius()}.paint(
        painter, box);
}

// The panel's shape as it lies in `band`, kept for the panel's size and theme.
QPixmap bandPixmap(const GlassPanel& panel, const QRect& band, bool dark)
{
    const qreal ratio = panel.devicePixelRatioF();
    const QString key = QStringLiteral("glassPanel:%1x%2:%3:%4:%5:%6,%7")
                            .arg(panel.width())
                            .arg(panel.height())
                            .arg(panel.radius())
                            .arg(ratio)
                            .arg(dark)
                            .arg(band.x())
                            .arg(band.y());
    QPixmap pixmap;
    if (QPixmapCache::find(key, &pixmap))
        return pixmap;
    QImage image(band.size() * ratio, QImage::Format_ARGB32_Premultiplied);
    image.setDevicePixelRatio(ratio);
    image.fill(Qt::transparent);
    {
        QPainter painter(&image);
        painter.translate(-band.topLeft());
        paintShape(painter, panel, dark);
    }
    pixmap = QPixmap::fromImage(std::move(image));
    QPixmapCache::insert(key, pixmap);
    return pixmap;
}
} // namespace

GlassPanel::GlassPanel(qreal radius, QMargins padding, QWidget* parent) : QWidget(parent), m_radius(radius)
{
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    setContentsMargins(padding);
}

void GlassPanel::setChild(QWidget* child)
{
    if (m_child)
        m_child->deleteLater();
    m_child = child;
    if (child)
        layout()->addWidget(child);
}

QColor GlassPanel::surface(bool dark)
{
    return dark ? QColor(0xFF262626) : QColor(Qt::white);
}

bool GlassPanel::castsShadow() const
{
    return !AppTheme::isDark(this);
}

void GlassPanel::paintEvent(QPaintEvent* event)
{
    const bool dark = AppTheme::isDark(this);
    QPainter painter(this);
    // Inside its edges the panel is one opaque colour: what a scrolling child
    // exposes there is a plain fill, and only the edges take the rounded shape.
    const int edge = int(std::ceil(m_radius)) + 2;
    const QRegion inside =
        QRegion(rect().adjusted(2, edge, -2, -edge)) | QRegion(rect().adjusted(edge, 2, -edge, -2));
    for (const QRect& plain : event->region() & inside)
        painter.fillRect(plain, surface(dark));
    const QRegion edges = event->region() - inside;
    if (edges.isEmpty())
        return;
    if (width() < 2 * edge || height() < 2 * edge) {
        painter.setClipRegion(edges);
        paintShape(painter, *this, dark);
        return;
    }
    // The edges are copied from the bands along the sides, drawn once per
    // size and theme. Drawn here, the shape clipped to a side is filled over
    // the panel's whole height, and Qt spreads such tall translucent fills
    // over its thread pool: on each frame of a list scrolling inside, the
    // hand-off cost more than the rest of the frame.
    const QRect bands[] = {{0, 0, edge, height()},
                           {width() - edge, 0, edge, height()},
                           {edge, 0, width() - 2 * edge, edge},
                           {edge, height() - edge, width() - 2 * edge, edge}};
    const qreal ratio = devicePixelRatioF();
    for (const QRect& band : bands) {
        const QRegion part = edges & band;
        if (part.isEmpty())
            continue;
        const QPixmap pixmap = bandPixmap(*this, band, dark);
        for (const QRect& piece : part) {
            const QRectF source(QPointF(piece.topLeft() - band.topLeft()) * ratio,
                                QSizeF(piece.size()) * ratio);
            painter.drawPixmap(QRectF(piece), pixmap, source);
        }
    }
}
