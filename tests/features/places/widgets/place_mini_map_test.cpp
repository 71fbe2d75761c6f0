#include "core/config/app_config.h"
#include "features/places/widgets/place_mini_map.h"
#include "support/http_peer.h"
#include "support/layer_host.h"
#include "support/stand_in_server.h"

#include <QBuffer>
#include <gtest/gtest.h>

namespace {
QByteArray png()
{
    QImage image(256, 256, QImage::Format_ARGB32);
    image.fill(QColor(0xFF88AA66));
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

void useTiles(const QString& pattern)
{
    AppConfig config;
    config.set(QStringLiteral("API_URL"), QStringLiteral("http://127.0.0.1:9"));
    config.set(QStringLiteral("NAME_VERSION"), QStringLiteral("1.2.3"));
    config.set(QStringLiteral("MAP_TILE_URL"), pattern);
    AppConfig::setCurrent(config);
}
} // namespace

TEST(PlaceMiniMap, WebMercatorPixelsAndTheTileTemplate)
{
    EXPECT_EQ(PlaceMiniMap::worldPixel(0, 0, 0), QPointF(128, 128));
    const QPointF corner = PlaceMiniMap::worldPixel(85.05112878, -180, 1);
    EXPECT_NEAR(corner.x(), 0, 1e-6);
    EXPECT_NEAR(corner.y(), 0, 1e-3);
    useTiles(QStringLiteral("https://tiles.example/{z}/{x}/{y}.png?style=a"));
    EXPECT_EQ(PlaceMiniMap::tileUrl(16, 40941, 36360), "https://tiles.example/16/40941/36360.png?style=a");
    useTiles(QString());
    EXPECT_EQ(PlaceMiniMap::tileUrl(3, 1, 2), "https://tile.openstreetmap.org/3/1/2.png");
}

TEST(PlaceMiniMap, FetchesTheTilesAroundThePlaceWithTheAppsUserAgentAndNoToken)
{
    LayerHost host;
    host.platform->secureStorage->values.insert(QStringLiteral("access_token"), QStringLiteral("secret"));
    HttpPeer peer;
    useTiles(peer.baseUrl() + QStringLiteral("/tiles/{z}/{x}/{y}.png"));
    Place place;
    place.id = 4;
    place.latitude = -18.9142;
    place.longitude = 47.5198;
    const QPointF pixel = PlaceMiniMap::worldPixel(place.latitude, place.longitude, PlaceMiniMap::kZoom);
    const int x = int(pixel.x()) / 256;
    const int y = int(pixel.y()) / 256;
    HttpPeer::Reply tile;
    tile.body = png();
    tile.contentType = "image/png";
    // The place's own tile answers; its neighbours fail and stay blank.
    peer.on("GET", QStringLiteral("/tiles/16/%1/%2.png").arg(x).arg(y), tile);

    auto* map = new PlaceMiniMap(place, 280, &host.window);
    map->setGeometry(0, 0, 400, 280);
    map->show();
    ASSERT_TRUE(
        QTest::qWaitFor([&] { return map->loadedTiles() == 1 && peer.requests().size() >= 4; }, 15000));
    QTest::qWait(100);
    EXPECT_EQ(map->loadedTiles(), 1);
    for (const HttpPeer::Request& request : peer.requests()) {
        EXPECT_TRUE(request.path.startsWith(QStringLiteral("/tiles/16/"))) << request.path.toStdString();
        EXPECT_EQ(request.header("user-agent"), "Zelk/1.2.3 (app.zelk.desktop)");
        EXPECT_FALSE(request.hasHeader("authorization"));
    }
    // The loaded tile shows where it belongs; the others stay blank.
    const QRectF tileRect(x * 256 - pixel.x() + 200, y * 256 - pixel.y() + 140, 256, 256);
    const QImage shot = map->grab().toImage();
    int onTile = 0;
    int offTile = 0;
    for (const QPoint point : {QPoint(30, 30), QPoint(370, 30), QPoint(30, 250), QPoint(150, 220),
                               QPoint(300, 60), QPoint(120, 80), QPoint(280, 200)}) {
        const bool inside = tileRect.adjusted(2, 2, -2, -2).contains(point);
        EXPECT_EQ(shot.pixelColor(point) == QColor(0xFF88AA66), inside) << point.x() << "," << point.y();
        (inside ? onTile : offTile)++;
    }
    EXPECT_GT(onTile, 0);
}

TEST(PlaceMiniMap, TheStandInServesABlankTile)
{
    const StandInServer& server = StandInServer::shared();
    const ServerReply reply = server.call("GET", QStringLiteral("/tiles/16/40941/36360.png"));
    EXPECT_EQ(reply.status, 200);
    QImage image;
    EXPECT_TRUE(image.loadFromData(reply.body));
}
