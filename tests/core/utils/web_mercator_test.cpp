#include "core/utils/web_mercator.h"

#include <gtest/gtest.h>

namespace {
struct PixelCase {
    GeoPosition position;
    int zoom;
    QPointF pixel;
};

struct TileCase {
    GeoPosition position;
    int zoom;
    QPoint tile;
};
} // namespace

TEST(WebMercator, PlacesPositionsInTheWorldOfTiles)
{
    const PixelCase cases[] = {
        {{0, 0}, 0, {128, 128}},
        {{0, 0}, 3, {1024, 1024}},
        {{0, -180}, 1, {0, 256}},
        {{0, 180}, 1, {512, 256}},
        {{85.05112878, -180}, 2, {0, 0}},
        {{-85.05112878, 180}, 2, {1024, 1024}},
        // Beyond the square world, latitudes stop at its edge.
        {{89.9, 0}, 4, {2048, 0}},
        {{-90, 0}, 4, {2048, 4096}},
        // Longitudes outside [-180, 180] are held at the edge.
        {{0, 200}, 1, {512, 256}},
    };
    for (const PixelCase& c : cases) {
        const QPointF pixel = WebMercator::worldPixel(c.position, c.zoom);
        EXPECT_NEAR(pixel.x(), c.pixel.x(), 1e-3) << c.position.latitude << "," << c.position.longitude;
        EXPECT_NEAR(pixel.y(), c.pixel.y(), 1e-3) << c.position.latitude << "," << c.position.longitude;
    }
}

TEST(WebMercator, FindsTheTileOfAPosition)
{
    const TileCase cases[] = {
        {{0, 0}, 0, {0, 0}},
        {{0, 0}, 1, {1, 1}},
        {{-18.9142, 47.5198}, 16, {41418, 36275}},
        {{-18.8792, 47.5079}, 17, {82833, 72537}},
        {{48.8584, 2.2945}, 12, {2074, 1409}},
        // The last row and column hold the far edges.
        {{-85.05112878, 180}, 3, {7, 7}},
        {{85.05112878, -180}, 19, {0, 0}},
    };
    for (const TileCase& c : cases)
        EXPECT_EQ(WebMercator::tileOf(c.position, c.zoom), c.tile)
            << c.position.latitude << "," << c.position.longitude << " z" << c.zoom;
}

TEST(WebMercator, GoesBackFromPixelsToPositions)
{
    for (const GeoPosition position : {GeoPosition{-18.8792, 47.5079}, GeoPosition{48.8584, 2.2945},
                                       GeoPosition{-33.8568, 151.2153}, GeoPosition{0, 0}}) {
        for (const int zoom : {3, 10, 17, 19}) {
            const GeoPosition back = WebMercator::position(WebMercator::worldPixel(position, zoom), zoom);
            EXPECT_NEAR(back.latitude, position.latitude, 1e-9);
            EXPECT_NEAR(back.longitude, position.longitude, 1e-9);
        }
    }
    // East of the world comes back on its west; north of it stops at the edge.
    const GeoPosition wrapped = WebMercator::position({512 + 128, -100}, 1);
    EXPECT_NEAR(wrapped.longitude, -90, 1e-9);
    EXPECT_NEAR(wrapped.latitude, WebMercator::kMaxLatitude, 1e-6);
}

TEST(WebMercator, ListsTheTilesAViewportTouches)
{
    // 400 × 280 centred on the middle of tile (10, 20): one tile each side across, one up and down.
    EXPECT_EQ(WebMercator::tilesCovering({10 * 256 + 128, 20 * 256 + 128}, {400, 280}),
              QRect(QPoint(9, 19), QPoint(11, 21)));
    // A viewport exactly on tile edges asks for no tile beyond them.
    EXPECT_EQ(WebMercator::tilesCovering({512, 512}, {512, 256}), QRect(QPoint(1, 1), QPoint(2, 2)));
    EXPECT_EQ(WebMercator::wrapColumn(-1, 2), 3);
    EXPECT_EQ(WebMercator::wrapColumn(4, 2), 0);
    EXPECT_EQ(WebMercator::wrapColumn(2, 2), 2);
    EXPECT_FALSE(WebMercator::hasRow(-1, 2));
    EXPECT_FALSE(WebMercator::hasRow(4, 2));
    EXPECT_TRUE(WebMercator::hasRow(3, 2));
}
