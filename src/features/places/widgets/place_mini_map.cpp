#include "features/places/widgets/place_mini_map.h"

#include "app/theme/material_icons.h"
#include "core/config/app_config.h"

#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QPainter>
#include <QPainterPath>
#include <QPointer>
#include <QSet>
#include <cmath>

namespace {
constexpr double kPi = 3.14159265358979323846;
} // namespace

PlaceMiniMap::PlaceMiniMap(const Place& place, int height, QWidget* parent)
    : QWidget(parent), m_place(place), m_centre(worldPixel(place.latitude, place.longitude, kZoom)),
      m_network(new QNetworkAccessManager(this))
{
    setFixedHeight(height);
    setMinimumWidth(120);
    setFocusPolicy(Qt::NoFocus);
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setAccessibleName(place.name);
}

QString PlaceMiniMap::tileUrl(int zoom, int x, int y)
{
    QString pattern = AppConfig::current().value(QStringLiteral("MAP_TILE_URL")).trimmed();
    if (pattern.isEmpty())
        pattern = QString::fromLatin1(kDefaultTileUrl);
    return pattern.replace(QStringLiteral("{z}"), QString::number(zoom))
        .replace(QStringLiteral("{x}"), QString::number(x))
        .replace(QStringLiteral("{y}"), QString::number(y));
}

QByteArray PlaceMiniMap::userAgent()
{
    QByteArray version = AppConfig::current().nameVersion().toUtf8();
    if (version.isEmpty())
        version = "1.0.0";
    return "Zelk/" + version + " (app.zelk.desktop)";
}

QPointF PlaceMiniMap::worldPixel(double latitude, double longitude, int zoom)
{
    const double scale = kTileSize * std::pow(2.0, zoom);
    const double lat = std::clamp(latitude, -85.05112878, 85.05112878) * kPi / 180.0;
    const double x = (std::clamp(longitude, -180.0, 180.0) + 180.0) / 360.0 * scale;
    const double y = (1.0 - std::log(std::tan(lat) + 1.0 / std::cos(lat)) / kPi) / 2.0 * scale;
    return {x, y};
}

QRect PlaceMiniMap::visibleTiles() const
{
    const QPointF topLeft = m_centre - QPointF(width() / 2.0, height() / 2.0);
    const int left = int(std::floor(topLeft.x() / kTileSize));
    const int top = int(std::floor(topLeft.y() / kTileSize));
    const int right = int(std::floor((topLeft.x() + width()) / kTileSize));
    const int bottom = int(std::floor((topLeft.y() + height()) / kTileSize));
    return QRect(QPoint(left, top), QPoint(right, bottom));
}

void PlaceMiniMap::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    fetchVisible();
}

void PlaceMiniMap::fetchVisible()
{
    const int count = 1 << kZoom;
    const QRect tiles = visibleTiles();
    for (int y = tiles.top(); y <= tiles.bottom(); ++y) {
        for (int x = tiles.left(); x <= tiles.right(); ++x) {
            const QPoint key(x, y);
            if (y < 0 || y >= count || m_asked.contains(key))
                continue;
            m_asked.insert(key);
            const int wrapped = ((x % count) + count) % count;
            QNetworkRequest request{QUrl(tileUrl(kZoom, wrapped, y))};
            request.setHeader(QNetworkRequest::UserAgentHeader, userAgent());
            request.setTransferTimeout(20000);
            QNetworkReply* reply = m_network->get(request);
            connect(reply, &QNetworkReply::finished, this, [this, reply, key] {
                reply->deleteLater();
                if (reply->error() != QNetworkReply::NoError)
                    return;
                QImage image;
                if (!image.loadFromData(reply->readAll()))
                    return;
                m_tiles.insert(key, image);
                update();
            });
        }
    }
}

void PlaceMiniMap::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    QPainterPath clip;
    clip.addRoundedRect(QRectF(rect()), 16, 16);
    painter.setClipPath(clip);
    painter.fillRect(rect(), QColor(0xFFE8E4DC));

    const QPointF origin = m_centre - QPointF(width() / 2.0, height() / 2.0);
    for (auto it = m_tiles.cbegin(); it != m_tiles.cend(); ++it) {
        const QPointF at(it.key().x() * kTileSize - origin.x(), it.key().y() * kTileSize - origin.y());
        painter.drawImage(QRectF(at, QSizeF(kTileSize, kTileSize)), it.value());
    }

    // The pin's tip on the place.
    const QRectF pin(width() / 2.0 - 17, height() / 2.0 - 34, 34, 34);
    MaterialIcons::paint(painter, pin.translated(0, 2), QStringLiteral("place"), QColor(0, 0, 0, 60), 34);
    MaterialIcons::paint(painter, pin, QStringLiteral("place"), QColor(0xFFE53935), 34);

    QFont font = this->font();
    font.setPixelSize(10);
    painter.setFont(font);
    const QString credit = QStringLiteral("\u00A9 OpenStreetMap");
    const QSizeF size(QFontMetricsF(font).horizontalAdvance(credit) + 10, 16);
    const QRectF chip(width() - size.width() - 6, height() - size.height() - 6, size.width(), size.height());
    QPainterPath chipPath;
    chipPath.addRoundedRect(chip, 4, 4);
    painter.fillPath(chipPath, QColor(255, 255, 255, 217));
    painter.setPen(QColor(0xFF424242));
    painter.drawText(chip, Qt::AlignCenter, credit);
}
