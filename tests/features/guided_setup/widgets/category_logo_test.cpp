// A wallet type's logo in the setup: no third-party image ships with the
// application, so a type the server has no logo for shows its initials.
#include "features/guided_setup/widgets/category_logo.h"
#include "ui/widgets/remote_wallet_logo.h"
#include "support/http_peer.h"
#include "support/signed_in.h"

#include <QTest>
#include <gtest/gtest.h>

namespace {
WalletCategory category(const QString& french, const QString& english, std::optional<QString> icon)
{
    WalletCategory made;
    made.id = 12;
    if (!french.isEmpty())
        made.value.insert(QStringLiteral("fr"), french);
    if (!english.isEmpty())
        made.value.insert(QStringLiteral("en"), english);
    made.icon = std::move(icon);
    return made;
}
} // namespace

TEST(CategoryLogo, InitialsComeFromTheFrenchNameElseTheEnglishOne)
{
    const struct {
        QString french, english;
        const char* initials;
    } cases[] = {
        {"Espèces", "Cash", "ES"},           {"Banque of Africa", "", "BO"}, {"", "mobile money", "MM"},
        {"  bni   madagascar ", "", "BM"}, {"X", "", "X"},                    {"", "", ""},
    };
    for (const auto& each : cases)
        EXPECT_EQ(CategoryLogo::initialsOf(category(each.french, each.english, std::nullopt)),
                  QString::fromUtf8(each.initials))
            << each.french.toStdString() << " / " << each.english.toStdString();
    EXPECT_EQ(CategoryLogo::initialsOf(std::nullopt), QString());
}

TEST(CategoryLogo, ATypeWithoutAnyLogoFallsBackToItsInitials)
{
    HttpPeer peer;
    peer.on("GET", "/uploads/wallet-icons/bni.png", HttpPeer::json(404, "{}"));
    pointAt(peer.baseUrl());

    // No key: the initials at once, nothing asked.
    CategoryLogo plain(category(QStringLiteral("Mon coffre"), {}, std::nullopt), 44);
    EXPECT_EQ(plain.remoteLogo(), nullptr);
    EXPECT_FALSE(plain.showsPackagedImage());
    EXPECT_EQ(plain.initials(), "MC");

    // A key without a packaged image: the server is asked once; its refusal leaves the initials.
    CategoryLogo bank(category(QStringLiteral("BNI Madagascar"), {}, QStringLiteral("bni")), 44);
    EXPECT_FALSE(bank.showsPackagedImage());
    ASSERT_NE(bank.remoteLogo(), nullptr);
    ASSERT_TRUE(QTest::qWaitFor([&] { return peer.requests().size() == 1; }, 10000));
    QTest::qWait(100);
    EXPECT_FALSE(bank.remoteLogo()->showsLogo());
    ASSERT_NE(bank.remoteLogo()->fallback(), nullptr);
    EXPECT_FALSE(bank.remoteLogo()->fallback()->isHidden());
    EXPECT_EQ(bank.initials(), "BM");
}
