/*
 * Checks the texts and numbers the home displays: signed or masked amounts, the large balance in
 * two parts, wallet footnotes, the offline line and the chart's vertical range. Each test calls
 * one HomeTexts function with fixed input, including the language and the current time where they
 * matter, and compares the exact result.
 */
#include "features/home/utils/home_texts.h"
#include "support/qt_printers.h"

#include <QTimeZone>
#include <gtest/gtest.h>

namespace {
// The label maps a language code to the category's name, and an empty map stands for a category
// without a name.
Wallet wallet(const QString& name, const QMap<QString, QString>& label, bool savings = false)
{
    Wallet w;
    w.name = name;
    w.devise = QStringLiteral("MGA");
    w.isEpargne = savings;
    WalletCategory category;
    category.value = label;
    w.category = std::make_shared<const WalletCategory>(category);
    return w;
}
} // namespace

// The first flag asks for a sign, the second hides the amount. Without the sign flag -20 reads as
// 20; a zero gets no sign even with it, and masking drops the sign along with the digits.
TEST(HomeTexts, DeskMoneySignsWithTheTrueMinusAndMasksHiddenAmounts)
{
    EXPECT_EQ(HomeTexts::deskMoney(-1234567.5, "MGA", true, false), QStringLiteral("\u22121 234 567.50 MGA"));
    EXPECT_EQ(HomeTexts::deskMoney(1500, "MGA", true, false), QStringLiteral("+1 500 MGA"));
    EXPECT_EQ(HomeTexts::deskMoney(0, "EUR", true, false), QStringLiteral("0 EUR"));
    EXPECT_EQ(HomeTexts::deskMoney(-20, "EUR", false, false), QStringLiteral("20 EUR"));
    EXPECT_EQ(HomeTexts::deskMoney(0.125, "usdt", false, false), QStringLiteral("0.125 usdt"));
    EXPECT_EQ(HomeTexts::deskMoney(-20, "EUR", true, true), QStringLiteral("•••• EUR"));
}

TEST(HomeTexts, BigAmountSplitsWholePartAndCents)
{
    struct Case {
        double amount;
        const char* whole;
        const char* cents;
    };
    // The cents part brings its own decimal point and is empty when they round to zero, as for
    // 0.004; a label can thus join both parts without a check.
    for (const Case& c :
         {Case{1234567.5, "1 234 567", ".50"}, Case{1500, "1 500", ""}, Case{0.004, "0", ""},
          Case{12.05, "12", ".05"}, Case{-42.5, "-42", ".50"},
          // Past the 64-bit integers: still the amount, never a wrapped negative.
          Case{1e19, "10 000 000 000 000 000 000", ""}, Case{-9.3e18, "-9 300 000 000 000 000 000", ""}}) {
        const HomeTexts::BigAmount parts = HomeTexts::bigAmount(c.amount);
        EXPECT_EQ(parts.whole, QString::fromUtf8(c.whole)) << c.amount;
        EXPECT_EQ(parts.cents, QString::fromUtf8(c.cents)) << c.amount;
    }
}

// The comparison ignores case and outer spaces, so " Cash " adds nothing to "cash". A savings
// wallet reads Savings even when its label differs, and a label missing in the asked language is
// taken from another one.
TEST(HomeTexts, FootnoteFallsBackToEverydayWhenTheLabelSaysNothingNew)
{
    EXPECT_EQ(HomeTexts::walletCardFootnote(wallet("cash", {{"en", " Cash "}}), "en"),
              QStringLiteral("MGA · Everyday"));
    EXPECT_EQ(HomeTexts::walletCardFootnote(wallet("Cash", {{"en", "Bank"}}, true), "en"),
              QStringLiteral("MGA · Savings"));
    EXPECT_EQ(HomeTexts::walletCardFootnote(wallet("BNI", {{"fr", "Banque"}}), "en"),
              QStringLiteral("MGA · Banque"));
    EXPECT_EQ(HomeTexts::walletCardFootnote(wallet("BNI", {}), "fr"), QStringLiteral("MGA · Courant"));
    // The cash wallet named in French reads the same type in both languages.
    const Wallet cash = wallet("Espèces", {{"fr", "Espèces"}, {"en", "Cash"}});
    EXPECT_EQ(HomeTexts::walletCardFootnote(cash, "fr"), QStringLiteral("MGA · Courant"));
    EXPECT_EQ(HomeTexts::walletCardFootnote(cash, "en"), QStringLiteral("MGA · Everyday"));
}

// The wording depends on the calendar day: a sync on the same day gives the time alone, an earlier
// day adds the date, and no known sync gives neither.
TEST(HomeTexts, OfflineLineSaysWhenTheDataWasLastSynced)
{
    const QTimeZone zone("Indian/Antananarivo");
    const QDateTime now(QDate(2026, 3, 14), QTime(18, 0), zone);
    EXPECT_EQ(HomeTexts::offlineLine(std::nullopt, now, false), QStringLiteral("Offline · saved data"));
    EXPECT_EQ(HomeTexts::offlineLine(std::nullopt, now, true),
              QStringLiteral("Hors ligne · données enregistrées"));
    const QDateTime morning(QDate(2026, 3, 14), QTime(9, 5), zone);
    EXPECT_EQ(HomeTexts::offlineLine(morning, now, false), QStringLiteral("Offline · updated at 09:05"));
    const QDateTime yesterday(QDate(2026, 3, 13), QTime(21, 40), zone);
    EXPECT_EQ(HomeTexts::offlineLine(yesterday, now, false),
              QStringLiteral("Offline · updated 13 Mar at 21:40"));
    EXPECT_EQ(HomeTexts::offlineLine(yesterday, now, true),
              QStringLiteral("Hors ligne · mis à jour le 13 mars à 21:40"));
}

// The flat series is first widened to 999 and 1001, then padded by 15% of that span of 2, which is
// 0.3 on each side. For 0 to 100 the padding is 15.
TEST(HomeTexts, ChartRangeWidensAFlatSeriesThenPads)
{
    const auto flat = HomeTexts::chartRange({1000, 1000, 1000});
    EXPECT_NEAR(flat.first, 998.7, 1e-9);
    EXPECT_NEAR(flat.second, 1001.3, 1e-9);
    const auto moving = HomeTexts::chartRange({0, 100});
    EXPECT_NEAR(moving.first, -15, 1e-9);
    EXPECT_NEAR(moving.second, 115, 1e-9);
}
