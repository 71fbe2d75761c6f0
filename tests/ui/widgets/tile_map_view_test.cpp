/*
 * Tests the tile map from the address of a tile to the behaviour of the camera. useTiles() sets
 * the tile address pattern in the shared app configuration, so it has to run before the map that
 * should use it is created. Loading tests serve tiles from a local HTTP peer and compare requests,
 * headers and notices. Camera tests point at a local port expected to refuse connections, then
 * send mouse and wheel events and measure the centre in world pixels at a given zoom.
 */
#include "core/config/app_config.h"
#include "core/network/map_tile_loader.h"
#include "core/utils/web_mercator.h"
#include "support/http_peer.h"
#include "support/layer_host.h"
#include "ui/widgets/tile_map_view.h"

#include <QApplication>
#include <QBuffer>
#include <QMouseEvent>
#include <QSet>
#include <QWheelEvent>
#include <gtest/gtest.h>

namespace {
void useTiles(const QString& pattern)
{
    // A new configuration replaces the current one entirely, so no value set by an earlier test
    // remains. The version set here reappears in the user agent expected below.
    AppConfig config;
    config.set(QStringLiteral("API_URL"), QStringLiteral("http://127.0.0.1:9"));
    config.set(QStringLiteral("NAME_VERSION"), QStringLiteral("2.4.0"));
    config.set(QStringLiteral("MAP_TILE_URL"), pattern);
    AppConfig::setCurrent(config);
}

QByteArray png()
{
    QImage image(256, 256, QImage::Format_ARGB32);
    image.fill(QColor(0xFF557799));
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

void moveMouse(QWidget* widget, QPointF at)
{
    // A move isn't caused by a button, hence NoButton first; the left button is listed as held,
    // which is what makes this a drag. The event is delivered synchronously, so its effect can be
    // read on return.
    QMouseEvent move(QEvent::MouseMove, at, widget->mapToGlobal(at), Qt::NoButton, Qt::LeftButton,
                     Qt::NoModifier);
    QApplication::sendEvent(widget, &move);
}

void wheel(QWidget* widget, QPointF at, int delta)
{
    // Only the angle is filled in, in eighths of a degree: 120 is one notch, and a positive value
    // zooms in.
    QWheelEvent event(at, widget->mapToGlobal(at), {}, QPoint(0, delta), Qt::NoButton, Qt::NoModifier,
                      Qt::NoScrollPhase, false);
    QApplication::sendEvent(widget, &event);
}

// Drags in steps of `stepMs`; a pause before the release lets the map come to rest.
void drag(QWidget* widget, QPointF from, QPointF to, int steps, int stepMs, int pauseMs)
{
    QTest::mousePress(widget, Qt::LeftButton, {}, from.toPoint());
    for (int i = 1; i <= steps; ++i) {
        QTest::qWait(stepMs);
        // Going from (400, 300) to (200, 200) in 5 steps moves 40 px left and 20 px up each time.
        // The last step lands exactly on the end point, so the release adds no movement.
        moveMouse(widget, from + (to - from) * (double(i) / steps));
    }
    QTest::qWait(pauseMs);
    QTest::mouseRelease(widget, Qt::LeftButton, {}, to.toPoint());
}

constexpr GeoPosition kCentre{-18.9142, 47.5198};
} // namespace

TEST(TileMapView, TilesComeFromTheTemplateOrThePublicServer)
{
    useTiles(QStringLiteral("https://tiles.example/{z}/{x}/{y}.png?style=a"));
    // The arguments are zoom, column and row, and the pattern's query string survives the
    // substitution.
    EXPECT_EQ(MapTileLoader::tileUrl(16, 40941, 36360), "https://tiles.example/16/40941/36360.png?style=a");
    useTiles(QString());
    EXPECT_EQ(MapTileLoader::tileUrl(3, 1, 2), "https://tile.openstreetmap.org/3/1/2.png");
    EXPECT_EQ(MapTileLoader::userAgent(), "Zelk/2.4.0 (app.zelk.desktop)");
}

TEST(TileMapView, AsksForTheViewportsTilesWithTheAppsUserAgentAndNoToken)
{
    LayerHost host;
    // A token is in storage on purpose: the checks for missing headers below would prove little if
    // there were nothing to send.
    host.platform->secureStorage->values.insert(QStringLiteral("access_token"), QStringLiteral("secret"));
    HttpPeer peer;
    useTiles(peer.baseUrl() + QStringLiteral("/osm/{z}/{x}/{y}.png"));
    // The expected tiles are worked out from the same centre, zoom and size as the map, so the
    // peer knows just the addresses the viewport needs.
    const QRect tiles = WebMercator::tilesCovering(WebMercator::worldPixel(kCentre, 15), QSizeF(500, 300));
    QSet<QString> expected;
    HttpPeer::Reply tile;
    tile.body = png();
    tile.contentType = "image/png";
    for (int y = tiles.top(); y <= tiles.bottom(); ++y)
        for (int x = tiles.left(); x <= tiles.right(); ++x) {
            const QString path = QStringLiteral("/osm/15/%1/%2.png").arg(x).arg(y);
            expected.insert(path);
            peer.on("GET", path, tile);
        }

    auto* map = new TileMapView(kCentre, 15, &host.window);
    map->setGeometry(0, 0, 500, 300);
    map->show();
    ASSERT_TRUE(QTest::qWaitFor([&] { return map->loadedTiles() == expected.size(); }, 15000));
    // A set ignores order and repeats. Comparing it with the expected set catches both a missing
    // tile and one asked for outside the viewport.
    QSet<QString> asked;
    for (const HttpPeer::Request& request : peer.requests()) {
        asked.insert(request.path);
        EXPECT_EQ(request.header("user-agent"), "Zelk/2.4.0 (app.zelk.desktop)");
        EXPECT_FALSE(request.hasHeader("authorization"));
        EXPECT_FALSE(request.hasHeader("cookie"));
    }
    EXPECT_EQ(asked, expected);
    // A second view of the same spot is drawn from memory without asking again.
    const int before = int(peer.requests().size());
    auto* again = new TileMapView(kCentre, 15, &host.window);
    again->setGeometry(0, 0, 500, 300);
    again->show();
    QCoreApplication::processEvents();
    // Painting the second view gives it the chance to pick up its tiles. There is no wait for the
    // network here, so they must come from memory.
    again->grab();
    EXPECT_EQ(again->loadedTiles(), expected.size());
    EXPECT_EQ(peer.requests().size(), before);
}

TEST(TileMapView, AMapWhoseTilesCannotBeLoadedSaysSoAndOneThatLoadsSaysNothing)
{
    LayerHost host;
    // The peer answers 404 to the tiles it was not given.
    HttpPeer peer;
    HttpPeer::Reply tile;
    tile.body = png();
    tile.contentType = "image/png";
    // Only the addresses under /ok for this viewport get a picture; those under /down are left to
    // the peer's 404.
    const QRect tiles = WebMercator::tilesCovering(WebMercator::worldPixel(kCentre, 12), QSizeF(300, 140));
    for (int y = tiles.top(); y <= tiles.bottom(); ++y)
        for (int x = tiles.left(); x <= tiles.right(); ++x)
            peer.on("GET", QStringLiteral("/ok/12/%1/%2.png").arg(x).arg(y), tile);
    const struct {
        const char* name;
        QString pattern;
        QLocale::Language language;
        const char* notice;
    } cases[] = {
        {"nothing listens", QStringLiteral("http://127.0.0.1:9/{z}/{x}/{y}.png"), QLocale::French,
         "Impossible de charger le fond de carte. Vérifiez votre connexion."},
        {"the server fails", peer.baseUrl() + QStringLiteral("/down/{z}/{x}/{y}.png"), QLocale::English,
         "The map can't be loaded. Check your connection."},
        {"tiles load", peer.baseUrl() + QStringLiteral("/ok/{z}/{x}/{y}.png"), QLocale::French, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        QLocale::setDefault(QLocale(c.language));
        useTiles(c.pattern);
        auto* map = new TileMapView(kCentre, 12, &host.window);
        map->setGeometry(0, 0, 300, 140);
        map->show();
        EXPECT_TRUE(QTest::qWaitFor(
            [&] {
                // Painting on each poll keeps the wait from depending on when the window system
                // asks for a repaint. The wait ends on the first notice or the first tile,
                // whichever comes.
                map->grab();
                return !map->notice().isEmpty() || map->loadedTiles() > 0;
            },
            15000));
        EXPECT_EQ(map->notice(), QString::fromUtf8(c.notice));
        // Below the centre, where a pin stands, and inside the map.
        if (!map->notice().isEmpty()) {
            // The map is 140 px high, so the notice has to start below 70.
            EXPECT_GT(map->noticeRect().top(), map->height() / 2);
            EXPECT_TRUE(map->rect().contains(map->noticeRect()));
        }
        // The map goes before the next case changes the locale and the tile pattern, so two maps
        // never share the window.
        delete map;
    }
    QLocale::setDefault(QLocale(QLocale::French));
}

TEST(TileMapView, ADragMovesTheCentreAndAQuickOneFlings)
{
    LayerHost host;
    useTiles(QStringLiteral("http://127.0.0.1:9/{z}/{x}/{y}.png"));
    auto* map = new TileMapView(kCentre, 17, &host.window);
    map->setGeometry(0, 0, 600, 400);
    map->show();
    int changes = 0;
    QObject::connect(map, &TileMapView::cameraChanged, map, [&] { ++changes; });

    // Dragging the map left by 200 px and up by 100 px brings what was east and south to the centre.
    const QPointF start = WebMercator::worldPixel(kCentre, 17);
    // The 150 ms pause before the release takes the speed out of the gesture, so the distance can
    // be checked exactly with no fling added.
    drag(map, {400, 300}, {200, 200}, 5, 10, 150);
    const QPointF moved = WebMercator::worldPixel(map->centre(), 17);
    // The centre moves against the drag: the pointer goes by (-200, -100), the centre by (+200,
    // +100).
    EXPECT_NEAR(moved.x() - start.x(), 200, 0.01);
    EXPECT_NEAR(moved.y() - start.y(), 100, 0.01);
    EXPECT_FALSE(map->isFlinging());
    // One change for each of the five moves; neither the press nor the release reports one.
    EXPECT_EQ(changes, 5);

    // Released while moving fast, the map keeps going, then stops.
    drag(map, {500, 200}, {100, 200}, 4, 8, 0);
    const double released = WebMercator::worldPixel(map->centre(), 17).x();
    EXPECT_TRUE(map->isFlinging());
    ASSERT_TRUE(QTest::qWaitFor([&] { return !map->isFlinging(); }, 10000));
    // The position was read right after the release, so these further 20 px can only come from the
    // fling.
    EXPECT_GT(WebMercator::worldPixel(map->centre(), 17).x(), released + 20);
}

TEST(TileMapView, TheWheelAndDoubleClicksZoomWithinTheLimits)
{
    LayerHost host;
    useTiles(QStringLiteral("http://127.0.0.1:9/{z}/{x}/{y}.png"));
    auto* map = new TileMapView(kCentre, 17, &host.window);
    map->setZoomRange(3, 19);
    map->setGeometry(0, 0, 600, 400);
    map->show();

    wheel(map, {300, 200}, 120);
    EXPECT_EQ(map->zoom(), 18);
    QTest::mouseDClick(map, Qt::LeftButton, {}, QPoint(300, 200));
    EXPECT_EQ(map->zoom(), 19);
    // Two notches at once at the upper limit change nothing.
    wheel(map, {300, 200}, 240);
    EXPECT_EQ(map->zoom(), 19);
    // Zooming about the centre keeps the centre.
    EXPECT_NEAR(map->centre().latitude, kCentre.latitude, 1e-6);
    EXPECT_NEAR(map->centre().longitude, kCentre.longitude, 1e-6);
    // Half notches add up; zooming out stops at 3.
    wheel(map, {300, 200}, -60);
    EXPECT_EQ(map->zoom(), 19);
    wheel(map, {300, 200}, -60);
    EXPECT_EQ(map->zoom(), 18);
    // Thirty notches would go far below zero; the range set above holds the zoom at 3.
    wheel(map, {300, 200}, -120 * 30);
    EXPECT_EQ(map->zoom(), 3);
    // Zooming about another point keeps that point under the pointer.
    map->moveTo(kCentre, 10);
    // The map's middle is (300, 200), so the pointer at (400, 250) is 100 px right of and 50 px
    // below the centre. This is the place on the ground under it at zoom 10.
    const GeoPosition underPointer =
        WebMercator::position(WebMercator::worldPixel(kCentre, 10) + QPointF(100, 50), 10);
    wheel(map, {400, 250}, 120);
    // World pixels double with each zoom level, so the centre must shift for the same offset to
    // give the same place. If it stayed put, the place under the pointer would change.
    const QPointF after = WebMercator::worldPixel(map->centre(), 11) + QPointF(100, 50);
    const GeoPosition stillThere = WebMercator::position(after, 11);
    EXPECT_NEAR(stillThere.latitude, underPointer.latitude, 1e-6);
    EXPECT_NEAR(stillThere.longitude, underPointer.longitude, 1e-6);
}
