/*
 * Checks what a category tile shows: a photo fetched over HTTP, a known brand's logo, a child
 * widget or the default coloured tile. A local HTTP peer serves small one-colour images, and the
 * tests read the tile's centre pixel to tell which one is drawn. Photo overrides are set by
 * category id through a free function, outside the icon, so each test uses ids of its own. The
 * last test needs no widget and computes the contrast of glyph colours on dark tiles.
 */
#include "core/network/remote_images.h"
#include "features/transactions/utils/category_visuals.h"
#include "support/http_peer.h"
#include "support/platform_doubles.h"
#include "ui/theme/color_contrast.h"
#include "ui/widgets/category_glyph.h"
#include "ui/widgets/category_icon.h"

#include <QBuffer>
#include <QImage>
#include <QLabel>
#include <QTest>
#include <gtest/gtest.h>

namespace {
// The same name goes in for French and English, so the result does not hang on the current
// language.
TransactionCategory userCategory(qint64 id, const QString& name, std::optional<QString> photo = std::nullopt)
{
    TransactionCategory category;
    category.id = id;
    category.value = {{QStringLiteral("fr"), name}, {QStringLiteral("en"), name}};
    category.type = QStringLiteral("expense");
    category.isGlobal = false;
    category.photoUrl = photo;
    return category;
}

// A plain square in one colour. PNG loses nothing, so the pixel read back from the tile can be
// compared exactly.
QByteArray png(QColor colour)
{
    QImage image(16, 16, QImage::Format_ARGB32);
    image.fill(colour);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

// Renders the widget into an image and reads its middle, (20, 20) for a tile of 40, away from the
// edges.
QColor centre(QWidget& widget)
{
    return widget.grab().toImage().pixelColor(widget.width() / 2, widget.height() / 2);
}
} // namespace

TEST(CategoryIcon, ShowsThePhotoOnceItArrivesAndFollowsThisRunsOverrides)
{
    auto platform = TestPlatform::install();
    HttpPeer peer;
    HttpPeer::Reply red{.status = 200, .body = png(Qt::red), .contentType = "image/png"};
    HttpPeer::Reply blue{.status = 200, .body = png(Qt::blue), .contentType = "image/png"};
    peer.on("GET", QStringLiteral("/red.png"), red);
    peer.on("GET", QStringLiteral("/blue.png"), blue);
    const qint64 id = 9001;
    const TransactionCategory category =
        userCategory(id, QStringLiteral("Tontine"), peer.baseUrl() + "/red.png");

    // The icon is given the stored photo's address only; the image itself arrives later, through
    // the event loop.
    CategoryIcon icon({.visual = categoryVisualFor(category), .size = 40});
    icon.show();
    // The default tile until the photo has come.
    EXPECT_FALSE(icon.showsPhoto());
    ASSERT_TRUE(QTest::qWaitFor([&] { return icon.showsPhoto(); }, 10000));
    EXPECT_EQ(centre(icon), QColor(Qt::red));

    // A new photo during the run replaces it in every tile carrying the id.
    setCategoryPhotoOverride(id, peer.baseUrl() + "/blue.png");
    // Waits on the pixel, not on showsPhoto(), which is already true because of the red photo.
    ASSERT_TRUE(QTest::qWaitFor([&] { return centre(icon) == QColor(Qt::blue); }, 10000));
    // A removal hides the stored photo at once.
    setCategoryPhotoOverride(id, std::nullopt);
    EXPECT_FALSE(icon.showsPhoto());
    // The category still carries the address of red.png; the removal override hides it.
    EXPECT_EQ(icon.photoUrl(), std::nullopt);
    // No request carried a token, whatever the host.
    for (const HttpPeer::Request& request : peer.requests())
        EXPECT_FALSE(request.hasHeader("Authorization"));
}

TEST(CategoryIcon, AGlobalCategoryWithoutPhotoIgnoresOverridesAndAFailedPhotoKeepsTheTile)
{
    auto platform = TestPlatform::install();
    TransactionCategory global;
    global.id = 9100;
    global.value = {{QStringLiteral("en"), QStringLiteral("Food")}};
    global.type = QStringLiteral("expense");
    global.isGlobal = true;
    // Set before the visual is made, so the override is there to be found. A global category must
    // ignore it all the same.
    setCategoryPhotoOverride(9100, QStringLiteral("https://example.invalid/x.png"));
    CategoryIcon food({.visual = categoryVisualFor(global), .size = 40});
    EXPECT_EQ(food.photoUrl(), std::nullopt);

    HttpPeer peer;
    peer.on("GET", QStringLiteral("/missing.png"), HttpPeer::json(404, "{}"));
    CategoryIcon missing({.visual = categoryVisualFor(
                              userCategory(9101, QStringLiteral("Abc"), peer.baseUrl() + "/missing.png")),
                          .size = 40});
    missing.show();
    // The test expects that nothing appears, so it first makes sure the request was sent, then
    // leaves 50 ms for the 404 to be handled. Checked earlier, the tile would pass simply because
    // no answer had come.
    ASSERT_TRUE(QTest::qWaitFor([&] { return !peer.requests().isEmpty(); }, 10000));
    QTest::qWait(50);
    EXPECT_FALSE(missing.showsPhoto());
    // The default tile: the initial's colour at 12 % in the light theme.
    EXPECT_NEAR(CategoryIcon::tileColor(missing.visual(), false).alphaF(), 0.12, 0.002);
}

TEST(CategoryIcon, DrawsALogoOnWhiteAndAChildInsteadOfTheTile)
{
    // There is no category here: the name alone leads to the logo.
    const CategoryVisual netflix = categoryVisualFor(std::nullopt, QStringLiteral("Netflix"));
    ASSERT_TRUE(netflix.logoAsset);
    EXPECT_TRUE(CategoryGlyph::hasDrawableLogo(netflix));
    // The logo's tile is white even when the dark theme is asked for.
    EXPECT_EQ(CategoryIcon::tileColor(netflix, true), QColor(Qt::white));

    auto* child = new QLabel(QStringLiteral("x"));
    CategoryIcon withChild({.visual = categoryVisualFor(std::nullopt), .size = 20, .child = child});
    withChild.show();
    // A label made without a parent and not shown would not be visible, so this tells that the
    // icon has taken the child in and shown it.
    EXPECT_TRUE(child->isVisible());
    EXPECT_EQ(withChild.size(), QSize(20, 20));
}

TEST(CategoryIcon, ACategorysColourReadsOnItsDarkTileWithItsHueKept)
{
    // Lays a translucent colour over an opaque one, channel by channel. With an alpha of 0.12, a
    // full channel over 0.11 gives 0.12 + 0.88 × 0.11, about 0.22. The tile is translucent, so
    // contrast has to be measured against this mix and not against the tile's own colour.
    const auto over = [](const QColor& top, const QColor& bottom) {
        const qreal a = top.alphaF();
        return QColor::fromRgbF(float(top.redF() * a + bottom.redF() * (1 - a)),
                                float(top.greenF() * a + bottom.greenF() * (1 - a)),
                                float(top.blueF() * a + bottom.blueF() * (1 - a)));
    };
    const QColor darkCard(0xFF1C1C1E);
    // Transport's blue next to the accent, a deep indigo, a red, a brown, and a grey left as it is.
    for (const QRgb rgb : {0xFF0A84FFu, 0xFF5856D6u, 0xFFFF3B30u, 0xFF8E6E53u, 0xFF8E8E93u}) {
        CategoryVisual visual;
        visual.icon = QStringLiteral("category");
        visual.color = QColor::fromRgba(rgb);
        SCOPED_TRACE(visual.color.name().toStdString());
        const QColor ink = CategoryGlyph::ink(visual.color, true);
        const QColor tile = over(CategoryIcon::tileColor(visual, true), darkCard);
        EXPECT_GE(ColorContrast::ratio(ink, tile), 3.0);
        // Hue runs from 0 to 1 around the colour wheel, so 0.01 allows a shift of 3.6 degrees: the
        // ink may get lighter or darker but must stay the same colour.
        EXPECT_NEAR(ink.hslHueF(), visual.color.hslHueF(), 0.01);
        // In the light theme the colour is used unchanged.
        EXPECT_EQ(CategoryGlyph::ink(visual.color, false), visual.color);
    }
}
