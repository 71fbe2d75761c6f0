/*
 * Checks how a wallet's icon key leads to an image: packaged files first, a server address for
 * plain brand names, and a generic glyph as the last resort. Keys are normalised before use, and
 * keys that failed are remembered between calls. The file loader is passed in as a function, so
 * the search order is tested without reading files.
 */
#include "core/config/app_config.h"
#include "core/utils/wallet_logos.h"
#include "support/qt_printers.h"

#include <gtest/gtest.h>

namespace {
// Sets a known API_URL before each test, so the expected addresses do not depend on what ran
// earlier.
class WalletLogosTest : public testing::Test {
  protected:
    void SetUp() override
    {
        AppConfig config;
        config.set("API_URL", "https://api.example.com/");
        AppConfig::setCurrent(config);
    }
};
} // namespace

TEST_F(WalletLogosTest, TheServerIsAskedOnlyForPlainBrandKeys)
{
    struct Case {
        const char* name;
        const char* url; // empty: nothing asked
    };
    // A key is trimmed, lowered and stripped of ".png" before it is judged, so " Bank " and
    // "piggy_bank.png" are still recognised as generic keys and not asked for. Path and query
    // characters must never reach the address.
    const Case cases[] = {
        {"MVola.png", "https://api.example.com/uploads/wallet-icons/mvola.png"},
        {" orange_money ", "https://api.example.com/uploads/wallet-icons/orange_money.png"},
        {"bank", ""},
        {" Bank ", ""},
        {"piggy_bank.png", ""},
        {"", ""},
        {".png", ""},
        {"../secret", ""},
        {"a/b", ""},
        {"logo.svg", ""},
        {"x?y=1", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::optional<QUrl> url = WalletLogos::serverLogoUrl(c.name);
        EXPECT_EQ(url ? url->toString() : QString(), QString::fromUtf8(c.url));
    }
}

TEST_F(WalletLogosTest, AFailedKeyIsNeverAskedAgainWhateverItsCase)
{
    ASSERT_TRUE(WalletLogos::serverLogoUrl("gone_bank_x"));
    // The failure is recorded under the normalised key, which is why the later spelling with
    // capitals and ".PNG" is refused too. The record is static state, so the names here are ones
    // no other test uses.
    WalletLogos::markFailed(WalletLogos::serverKey("gone_bank_x"));
    EXPECT_FALSE(WalletLogos::serverLogoUrl("Gone_Bank_X.PNG"));
    EXPECT_TRUE(WalletLogos::serverLogoUrl("other_bank_x"));
}

TEST_F(WalletLogosTest, GenericKeysHaveTheirGlyphAndAnyOtherKeyTheWallet)
{
    EXPECT_EQ(WalletLogos::genericGlyph("cash"), "payments");
    EXPECT_EQ(WalletLogos::genericGlyph("bank"), "account_balance");
    EXPECT_EQ(WalletLogos::genericGlyph("piggy_bank"), "savings");
    EXPECT_EQ(WalletLogos::genericGlyph("mvola"), "account_balance_wallet");
}

TEST_F(WalletLogosTest, AWalletsKeyTriesItsPackagedFilesInTurnThenFallsBack)
{
    const QString root = WalletLogos::kPackagedRoot;
    struct Case {
        std::optional<QString> key;
        QStringList packaged;
        QString fallback;
    };
    // A key with an extension names exactly one file and keeps its case; one without tries four
    // extensions in a fixed order. A refused key gives no path at all and falls back to "wallet".
    const Case cases[] = {
        {std::nullopt, {}, "wallet"},
        {"", {}, "wallet"},
        {"../../etc/passwd", {}, "wallet"},
        {"MVola.jpg", {root + "MVola.jpg"}, "MVola"},
        {"cash", {root + "cash.png", root + "cash.jpg", root + "cash.jpeg", root + "cash.webp"}, "cash"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.key.value_or("<none>").toStdString());
        const WalletLogos::IconPlan plan = WalletLogos::iconPlan(c.key);
        EXPECT_EQ(plan.packaged, c.packaged);
        EXPECT_EQ(plan.fallbackKey, c.fallback);
    }

    // Only a .webp file packaged: shown after three failed tries.
    QStringList tried;
    // Its pixels are never set, as the test only asks whether the image is null.
    QImage webp(4, 4, QImage::Format_ARGB32);
    // A null image means "try the next path", and the recorded names show both the order and that
    // no extension was skipped.
    const QImage shown =
        WalletLogos::loadFirst(WalletLogos::iconPlan("mvola").packaged, [&](const QString& path) {
            tried << path.mid(root.size());
            return path.endsWith(".webp") ? webp : QImage();
        });
    EXPECT_FALSE(shown.isNull());
    EXPECT_EQ(tried, (QStringList{"mvola.png", "mvola.jpg", "mvola.jpeg", "mvola.webp"}));
}
