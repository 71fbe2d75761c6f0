/*
 * Checks which tiles the small map of a place requests, where it draws them, and that gestures
 * leave it still. The tile address comes from the app's global configuration, so it is set before
 * a map is built. One test answers a single tile in a flat colour, then reads pixels of the
 * grabbed map to tell that tile from blank ground. Another sends mouse and wheel events and
 * compares the centre and zoom with those at the start.
 */
#include "core/config/app_config.h"
#include "core/utils/web_mercator.h"
#include "features/places/widgets/place_mini_map.h"
#include "support/http_peer.h"
#include "support/layer_host.h"
#include "support/stand_in_server.h"
#include "ui/widgets/tile_map_view.h"

#include <QApplication>
#include <QBuffer>
#include <QMouseEvent>
#include <QWheelEvent>
#include <gtest/gtest.h>

namespace {
// PNG keeps colours exactly, so a pixel of the drawn tile can be compared for equality with this
// fill colour.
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

// Replaces the whole current configuration. The version set here is the one expected in the
// User-Agent header.
void useTiles(const QString& pattern)
{
    AppConfig config;
    config.set(QStringLiteral("API_URL"), QStringLiteral("http://127.0.0.1:9"));
    config.set(QStringLiteral("NAME_VERSION"), QStringLiteral("1.2.3"));
    config.set(QStringLiteral("MAP_TILE_URL"), pattern);
    AppConfig::setCurrent(config);
}
} // namespace

TEST(PlaceMiniMap, FetchesTheTilesAroundThePlaceWithTheAppsUserAgentAndNoToken)
{
    LayerHost host;
    // A token is stored so that its absence from the tile requests proves something.
    host.platform->secureStorage->values.insert(QStringLiteral("access_token"), QStringLiteral("secret"));
    HttpPeer peer;
    useTiles(peer.baseUrl() + QStringLiteral("/tiles/{z}/{x}/{y}.png"));
    Place place;
    place.id = 4;
    place.latitude = -18.9142;
    place.longitude = 47.5198;
    // Dividing the world pixel by 256 gives the tile numbers. At zoom 16, longitude 47.5198 gives
    // (47.5198 + 180) / 360 × 65536 = 41418.7, so x is 41418 and the place lies about 183 pixels
    // into that tile.
    const QPointF pixel = WebMercator::worldPixel({place.latitude, place.longitude}, PlaceMiniMap::kZoom);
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
    // Four requests or more show that the neighbours were asked for too, although only one tile
    // can load.
    ASSERT_TRUE(QTest::qWaitFor([&] { return map->map()->loadedTiles() == 1 && peer.requests().size() >= 4; },
                                15000));
    // Leaves time for a late answer that would wrongly raise the count.
    QTest::qWait(100);
    EXPECT_EQ(map->map()->loadedTiles(), 1);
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
    // The place sits at the map's centre, (200, 140), so the tile runs from about x = 17 to 273:
    // (150, 220) falls on it and (280, 200) beside it.
    for (const QPoint point : {QPoint(30, 30), QPoint(370, 30), QPoint(30, 250), QPoint(150, 220),
                               QPoint(300, 60), QPoint(120, 80), QPoint(280, 200)}) {
        // Two pixels are left out along the edges, where rounding could decide the colour.
        const bool inside = tileRect.adjusted(2, 2, -2, -2).contains(point);
        EXPECT_EQ(shot.pixelColor(point) == QColor(0xFF88AA66), inside) << point.x() << "," << point.y();
        (inside ? onTile : offTile)++;
    }
    // Without a point on the tile, the loop could pass on blank ground alone.
    EXPECT_GT(onTile, 0);
}

TEST(PlaceMiniMap, TheStandInServesABlankTile)
{
    const StandInServer& server = StandInServer::shared();
    const ServerReply reply = server.call("GET", QStringLiteral("/tiles/16/40941/36360.png"));
    EXPECT_EQ(reply.status, 200);
    QImage image;
    // The body must decode as an image, not merely arrive with status 200.
    EXPECT_TRUE(image.loadFromData(reply.body));
}

TEST(PlaceMiniMap, IgnoresDragsZoomsAndTheWheel)
{
    LayerHost host;
    useTiles(QStringLiteral("http://127.0.0.1:9/{z}/{x}/{y}.png"));
    Place place;
    place.latitude = -18.9142;
    place.longitude = 47.5198;
    auto* map = new PlaceMiniMap(place, 140, &host.window);
    map->setGeometry(0, 0, 300, 140);
    map->show();
    const GeoPosition before = map->map()->centre();
    QTest::mousePress(map->map(), Qt::LeftButton, {}, QPoint(150, 70));
    // The move is built by hand with the left button held, which makes it a drag of 90 pixels left
    // and 40 up.
    QMouseEvent move(QEvent::MouseMove, QPointF(60, 30), map->map()->mapToGlobal(QPointF(60, 30)),
                     Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(map->map(), &move);
    QTest::mouseRelease(map->map(), Qt::LeftButton, {}, QPoint(60, 30));
    QTest::mouseDClick(map->map(), Qt::LeftButton, {}, QPoint(150, 70));
    // An angle of 240 is two notches of a common wheel.
    QWheelEvent wheel(QPointF(150, 70), map->map()->mapToGlobal(QPointF(150, 70)), {}, QPoint(0, 240),
                      Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(map->map(), &wheel);
    // Compared once after all the gestures, so a change from any one of them would show unless
    // another undid it.
    EXPECT_EQ(map->map()->centre(), before);
    EXPECT_EQ(map->map()->zoom(), PlaceMiniMap::kZoom);
}
