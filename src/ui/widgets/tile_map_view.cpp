/*
 * Draws a slippy map from cached tiles around a camera held as a world pixel at the current zoom.
 * Drags, fling frames, zooms and moveTo all end in setCentrePixel, which normalises the centre,
 * requests the tiles now in view, schedules a repaint and emits cameraChanged. Painting never
 * starts a load: it draws what the loader has cached, and each finished load triggers another
 * paint. Since the centre only has meaning at m_zoom, the zoom must be set before the new centre
 * is passed on.
 */
#include "ui/widgets/tile_map_view.h"

#include "core/network/map_tile_loader.h"
#include "core/utils/web_mercator.h"
#include "ui/kit/desk_fixed_surface.h"
#include "ui/kit/drag_scrolling.h"
#include "ui/widgets/osm_attribution.h"
#include "ui/widgets/ui_language.h"

#include <QFontMetrics>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QTimer>
#include <QWheelEvent>
#include <algorithm>
#include <cmath>

namespace {
// Serves as the timer's interval and as the time step in flingStep, so both must stay the same
// value.
constexpr int kFrameMs = 16;
// Per frame of 16 ms, the fling keeps this share of its speed.
constexpr double kFlingDecay = 0.92;
constexpr double kFlingStop = 0.02;  // pixels per millisecond
constexpr double kFlingStart = 0.15; // pixels per millisecond
constexpr qint64 kFlingFreshMs = 80; // a pause longer than this before release means no fling
const QColor kLand(0xFFE8E4DC);
} // namespace

TileMapView::TileMapView(GeoPosition centre, int zoom, QWidget* parent)
    : QWidget(parent), m_zoom(zoom), m_centre(WebMercator::worldPixel(centre, zoom)),
      m_attribution(new OsmAttribution(this)), m_fling(new QTimer(this))
{
    setObjectName(QStringLiteral("tileMapView"));
    // The map's pictures are the tile server's, the same in both themes.
    DeskFixedSurface::declare(this);
    DragScrolling::keepDrags(this);
    setMinimumSize(120, 80);
    setFocusPolicy(Qt::NoFocus);
    setCursor(Qt::OpenHandCursor);
    m_fling->setInterval(kFrameMs);
    connect(m_fling, &QTimer::timeout, this, &TileMapView::flingStep);
}

void TileMapView::setZoomRange(int minimum, int maximum)
{
    m_minZoom = minimum;
    // A maximum below the minimum is raised to it, because std::clamp needs ordered bounds.
    m_maxZoom = std::max(minimum, maximum);
    const int clamped = std::clamp(m_zoom, m_minZoom, m_maxZoom);
    if (clamped != m_zoom)
        zoomAbout(clamped, QPointF(width() / 2.0, height() / 2.0));
}

void TileMapView::setInteractive(bool interactive)
{
    m_interactive = interactive;
    setCursor(interactive ? Qt::OpenHandCursor : Qt::ArrowCursor);
    if (!interactive)
        m_fling->stop();
}

void TileMapView::setCornerRadius(qreal radius)
{
    m_cornerRadius = radius;
    update();
}

GeoPosition TileMapView::centre() const
{
    return WebMercator::position(m_centre, m_zoom);
}

bool TileMapView::isFlinging() const
{
    return m_fling->isActive();
}

void TileMapView::moveTo(GeoPosition centre, int zoom)
{
    m_fling->stop();
    // The zoom is clamped first, as the world pixel of a position differs from level to level.
    m_zoom = std::clamp(zoom, m_minZoom, m_maxZoom);
    setCentrePixel(WebMercator::worldPixel(centre, m_zoom));
}

void TileMapView::setCentrePixel(QPointF pixel)
{
    // East and west repeat; north and south stop at the edge of the world.
    const double size = WebMercator::worldSize(m_zoom);
    // fmod keeps the sign of its first argument, so the size is added and the remainder taken
    // again: in a world 256 wide, -10 becomes 246 and 266 becomes 10.
    pixel.setX(std::fmod(std::fmod(pixel.x(), size) + size, size));
    // This limits the centre, not the view's edges, so near the top or bottom of the world a part
    // of the view has no tile rows and shows the land colour.
    pixel.setY(std::clamp(pixel.y(), 0.0, size));
    m_centre = pixel;
    fetchVisible();
    update();
    emit cameraChanged(centre(), m_zoom);
}

void TileMapView::zoomAbout(int zoom, QPointF viewPoint)
{
    // At a limit the clamped zoom equals the current one, and the call ends without moving the
    // camera or emitting anything.
    zoom = std::clamp(zoom, m_minZoom, m_maxZoom);
    if (zoom == m_zoom)
        return;
    m_fling->stop();
    // The point under the pointer stays under it.
    const QPointF offset = viewPoint - QPointF(width() / 2.0, height() / 2.0);
    const QPointF anchor = m_centre + offset;
    // Each level doubles the world's size: from 10 to 12 the scale is 4, from 12 to 11 it is 0.5.
    const double scale = std::ldexp(1.0, zoom - m_zoom);
    m_zoom = zoom;
    // With the centre at 1000 and the pointer 100 px to its right, one level in takes the anchor
    // from 1100 to 2200 and the centre to 2100, so the anchor is again 100 px to the right.
    setCentrePixel(anchor * scale - offset);
}

QPointF TileMapView::viewOrigin() const
{
    return m_centre - QPointF(width() / 2.0, height() / 2.0);
}

void TileMapView::fetchVisible()
{
    if (width() <= 0 || height() <= 0)
        return;
    const QRect tiles = WebMercator::tilesCovering(m_centre, size());
    for (int y = tiles.top(); y <= tiles.bottom(); ++y) {
        if (!WebMercator::hasRow(y, m_zoom))
            continue;
        for (int x = tiles.left(); x <= tiles.right(); ++x) {
            // Columns run past the world's edge and are wrapped for the URL only. A view wider
            // than the world meets the same URL twice, and the checks below keep that to one
            // request.
            const QString url = MapTileLoader::tileUrl(m_zoom, WebMercator::wrapColumn(x, m_zoom), y);
            MapTileLoader& loader = MapTileLoader::instance();
            if (m_pending.contains(url) || m_failed.contains(url) || loader.cached(url))
                continue;
            // Marked before the load starts, so that a callback run straight away would still find
            // the entry to remove.
            m_pending.insert(url);
            loader.load(url, this, [this, url](const QImage& image) {
                m_pending.remove(url);
                if (image.isNull())
                    m_failed.insert(url);
                update();
            });
        }
    }
}

void TileMapView::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    m_attribution->move(width() - m_attribution->width() - 6, height() - m_attribution->height() - 6);
    fetchVisible();
}

void TileMapView::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    if (m_cornerRadius > 0) {
        painter.setRenderHint(QPainter::Antialiasing);
        QPainterPath clip;
        clip.addRoundedRect(QRectF(rect()), m_cornerRadius, m_cornerRadius);
        painter.setClipPath(clip);
    }
    painter.fillRect(rect(), kLand);
    const QRect tiles = WebMercator::tilesCovering(m_centre, size());
    const QPointF origin = viewOrigin();
    const MapTileLoader& loader = MapTileLoader::instance();
    // These counts cover the visible tiles only, and decide below whether the notice is needed.
    int loaded = 0;
    int failed = 0;
    for (int y = tiles.top(); y <= tiles.bottom(); ++y) {
        if (!WebMercator::hasRow(y, m_zoom))
            continue;
        for (int x = tiles.left(); x <= tiles.right(); ++x) {
            const QString url = MapTileLoader::tileUrl(m_zoom, WebMercator::wrapColumn(x, m_zoom), y);
            const std::optional<QImage> tile = loader.cached(url);
            if (!tile) {
                failed += m_failed.contains(url) ? 1 : 0;
                continue;
            }
            // The unwrapped column places the tile, so a repeated world continues beside the
            // first: with the origin at 500, column 2 starts at 512 - 500 = 12 px.
            const QPointF at(x * WebMercator::kTileSize - origin.x(),
                             y * WebMercator::kTileSize - origin.y());
            painter.drawImage(QRectF(at, QSizeF(WebMercator::kTileSize, WebMercator::kTileSize)), *tile);
            ++loaded;
        }
    }
    m_loaded = loaded;
    // Without a network the map would be a blank square: say why instead.
    m_notice =
        loaded == 0 && failed > 0 ? UiLanguage::text(QStringLiteral("map_tiles_unavailable")) : QString();
    if (!m_notice.isEmpty())
        paintNotice(painter);
}

namespace {
constexpr int kNoticeFlags = Qt::AlignHCenter | Qt::AlignTop | Qt::TextWordWrap;

QFont noticeFont(QFont font)
{
    font.setPixelSize(12);
    return font;
}
} // namespace

QRect TileMapView::noticeRect() const
{
    if (m_notice.isEmpty())
        return {};
    // Under the centre, where the views stand their pin: the message and the pin never cover each other.
    const QRect room = rect().adjusted(16, height() / 2 + kNoticeBelowCentre, -16, -12);
    // Measured with the font and flags that paintNotice draws with; if they differed, the text
    // could wrap otherwise than its chip allows.
    const QRect text = QFontMetrics(noticeFont(font())).boundingRect(room, kNoticeFlags, m_notice);
    return text.adjusted(-10, -6, 10, 6);
}

void TileMapView::paintNotice(QPainter& painter) const
{
    painter.setFont(noticeFont(font()));
    const QRect chip = noticeRect();
    QPainterPath shape;
    shape.addRoundedRect(QRectF(chip), 8, 8);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.fillPath(shape, QColor(255, 255, 255, 230));
    painter.setPen(QColor(0xFF424242));
    // Takes off the padding that noticeRect added, which gives back the measured text area.
    painter.drawText(chip.adjusted(10, 6, -10, -6), kNoticeFlags, m_notice);
}

void TileMapView::mousePressEvent(QMouseEvent* event)
{
    if (!m_interactive || event->button() != Qt::LeftButton) {
        event->ignore();
        return;
    }
    // A press catches a map that is still gliding.
    m_fling->stop();
    m_dragging = true;
    m_lastPointer = event->position();
    m_velocity = {};
    m_moveClock.start();
    setCursor(Qt::ClosedHandCursor);
}

void TileMapView::mouseMoveEvent(QMouseEvent* event)
{
    if (!m_dragging) {
        event->ignore();
        return;
    }
    const QPointF delta = event->position() - m_lastPointer;
    m_lastPointer = event->position();
    // At least 1 ms, since two events within the same millisecond would divide by zero. From rest,
    // 12 px in 16 ms is 0.75 px/ms, of which the smoothing takes 0.45.
    const qint64 elapsed = std::max<qint64>(1, m_moveClock.restart());
    // Smoothed, so that one uneven event does not decide the fling.
    m_velocity = m_velocity * 0.4 + (delta / double(elapsed)) * 0.6;
    // The map follows the pointer, so the centre moves the opposite way.
    setCentrePixel(m_centre - delta);
}

void TileMapView::mouseReleaseEvent(QMouseEvent* event)
{
    if (!m_dragging) {
        event->ignore();
        return;
    }
    m_dragging = false;
    setCursor(Qt::OpenHandCursor);
    // The clock restarts at each move, so this is the time the pointer has rested before release.
    // A press without a move leaves the velocity at zero and starts no fling.
    const bool fresh = m_moveClock.isValid() && m_moveClock.elapsed() <= kFlingFreshMs;
    if (fresh && std::hypot(m_velocity.x(), m_velocity.y()) >= kFlingStart)
        m_fling->start();
}

void TileMapView::flingStep()
{
    // A fling released at 1 px/ms falls below the stop speed at the 47th step, after about 750 ms
    // and 180 px.
    m_velocity *= kFlingDecay;
    if (std::hypot(m_velocity.x(), m_velocity.y()) < kFlingStop) {
        m_fling->stop();
        return;
    }
    setCentrePixel(m_centre - m_velocity * kFrameMs);
}

void TileMapView::mouseDoubleClickEvent(QMouseEvent* event)
{
    if (!m_interactive || event->button() != Qt::LeftButton) {
        event->ignore();
        return;
    }
    // Qt sends this in place of the second press, so no drag begins and the release that follows
    // is ignored.
    zoomAbout(m_zoom + 1, event->position());
}

void TileMapView::wheelEvent(QWheelEvent* event)
{
    if (!m_interactive) {
        event->ignore();
        return;
    }
    // One notch (120) is one zoom level; touchpads send smaller steps that add up.
    m_wheelRest += event->angleDelta().y();
    // Division truncates towards zero, so both directions work alike: 150 gives one step and
    // leaves 30, while -50 gives none and waits for more.
    const int steps = m_wheelRest / 120;
    if (steps == 0)
        return;
    m_wheelRest -= steps * 120;
    zoomAbout(m_zoom + steps, event->position());
}
