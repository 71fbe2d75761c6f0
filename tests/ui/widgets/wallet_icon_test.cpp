/*
 * Checks where a wallet's picture comes from: the server's logo when there is one, otherwise a
 * fallback widget such as a glyph. The fixture points the app configuration at a local HTTP peer
 * that knows one good logo, one missing one and one that isn't an image. Tests create logo widgets
 * with differently written keys and count the requests, because spellings of the same key are
 * meant to share one download and one outcome.
 */
#include "core/config/app_config.h"
#include "support/http_peer.h"
#include "support/qt_printers.h"
#include "ui/widgets/remote_wallet_logo.h"
#include "ui/widgets/wallet_glyph.h"
#include "ui/widgets/wallet_icon.h"

#include <QBuffer>
#include <QSignalSpy>
#include <QTest>
#include <gtest/gtest.h>

namespace {
QByteArray pngBytes()
{
    // The picture is twice as wide as high, yet the widget that shows it is expected to stay
    // square.
    QImage image(8, 4, QImage::Format_ARGB32);
    image.fill(Qt::red);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

class WalletIconTest : public testing::Test {
  protected:
    void SetUp() override
    {
        AppConfig config;
        // The peer is a member, so it exists before SetUp runs and its address can go into the
        // configuration.
        config.set("API_URL", peer.baseUrl());
        AppConfig::setCurrent(config);
        // The helper is used for its status and body; the content type is then corrected to match
        // the PNG bytes.
        HttpPeer::Reply png = HttpPeer::json(200, pngBytes());
        png.contentType = "image/png";
        peer.on("GET", "/uploads/wallet-icons/mvola.png", png);
        peer.on("GET", "/uploads/wallet-icons/missing_brand.png", HttpPeer::json(404, "{}"));
        // This one answers with success but its body can't be decoded, unlike the missing logo,
        // which fails by its status.
        peer.on("GET", "/uploads/wallet-icons/not_an_image.png", HttpPeer::json(200, "{}"));
    }
    static QString glyphOf(const QWidget* fallback)
    {
        const auto* glyph = qobject_cast<const WalletGlyph*>(fallback);
        // A fallback that is not a glyph gives a null string, which matches none of the expected
        // names.
        return glyph ? glyph->glyphName() : QString();
    }

    HttpPeer peer;
};
} // namespace

TEST_F(WalletIconTest, TheServersLogoReplacesTheFallbackOnceLoaded)
{
    RemoteWalletLogo logo("MVola.png", 24, new QWidget);
    EXPECT_FALSE(logo.showsLogo());
    // The spy is attached after the widget is built, so the test relies on the logo arriving in a
    // later turn of the event loop.
    QSignalSpy shown(&logo, &RemoteWalletLogo::logoShown);
    ASSERT_TRUE(shown.wait(10000));
    EXPECT_TRUE(logo.showsLogo());
    EXPECT_TRUE(logo.fallback()->isHidden());
    EXPECT_EQ(logo.size(), QSize(24, 24));
    EXPECT_EQ(peer.lastRequest().path, "/uploads/wallet-icons/mvola.png");
    EXPECT_FALSE(peer.lastRequest().hasHeader("Authorization"));

    // Another view of the same logo shows it at once.
    RemoteWalletLogo again("mvola", 24, new QWidget);
    EXPECT_TRUE(again.showsLogo());
    EXPECT_EQ(peer.requests().size(), 1);
}

TEST_F(WalletIconTest, AFailedLogoCostsOneRequestPerRun)
{
    for (const char* key : {"missing_brand", "not_an_image"}) {
        SCOPED_TRACE(key);
        // Requests are counted per key, so those of the previous pass must go.
        peer.clearRequests();
        auto first = std::make_unique<RemoteWalletLogo>(key, 24, new QWidget);
        // Created before the first download has run, with the extension added: it has to join that
        // request and not start its own.
        auto waiting = std::make_unique<RemoteWalletLogo>(QString(key) + ".png", 24, new QWidget);
        ASSERT_TRUE(QTest::qWaitFor([&] { return peer.requests().size() == 1; }, 10000));
        // Leaves time for an unwanted second request to arrive before the count is checked.
        QTest::qWait(200);
        EXPECT_FALSE(first->showsLogo());
        EXPECT_FALSE(waiting->showsLogo());

        // Written in capitals and created after the failure, it shows that the failure is
        // remembered under the normalised key.
        RemoteWalletLogo later(QString(key).toUpper(), 24, new QWidget);
        QTest::qWait(200);
        EXPECT_FALSE(later.showsLogo());
        EXPECT_EQ(peer.requests().size(), 1);
    }
}

TEST_F(WalletIconTest, GenericKeysAndWalletsWithoutPackagedFileShowTheirGlyphWithoutAsking)
{
    struct Case {
        std::optional<QString> icon;
        const char* glyph;
    };
    // A missing icon gets the wallet glyph and "cash" its own. A path ending in cash is not taken
    // for the cash key and gets the wallet glyph too.
    for (const Case& c :
         {Case{std::nullopt, "account_balance_wallet"}, Case{"cash", "payments"},
          Case{" Bank ", "account_balance_wallet"}, Case{"../cash", "account_balance_wallet"}}) {
        SCOPED_TRACE(c.icon.value_or("<none>").toStdString());
        WalletIcon icon(c.icon, 32, Qt::blue);
        EXPECT_FALSE(icon.showsPackagedImage());
        ASSERT_TRUE(icon.remoteLogo());
        EXPECT_EQ(glyphOf(icon.remoteLogo()->fallback()), c.glyph);
        EXPECT_EQ(icon.size(), QSize(32, 32));
    }
    RemoteWalletLogo bank(" Bank ", 24, new QWidget);
    // The wait gives a late request time to reach the peer. The glyph alone would not show that "
    // Bank " was recognised, since it is also the default one; the empty request list does.
    QTest::qWait(200);
    EXPECT_TRUE(peer.requests().isEmpty());
}
