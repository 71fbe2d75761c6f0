/*
 * These tests pin the exact texts, numbers and colours that the wallet helpers produce, with no
 * window and no server. Amount input is checked in two steps, first the text regrouped while
 * typing and then the number read back from it. Type search and display helpers work on small
 * WalletCategory and Wallet values built by the functions below. French and English results are
 * compared separately where the wording or the sorting depends on the language.
 */
#include "features/wallets/utils/wallet_amount_input.h"
#include "features/wallets/utils/wallet_display.h"
#include "features/wallets/utils/wallet_type_search.h"
#include "support/qt_printers.h"

#include <QJsonDocument>
#include <gtest/gtest.h>

namespace {
// An active category with a French and an English name. Without an icon key, a match in the tests
// can come from the names alone.
WalletCategory type(qint64 id, const QString& fr, const QString& en, std::optional<QString> icon = {})
{
    WalletCategory category;
    category.id = id;
    category.value = {{QStringLiteral("fr"), fr}, {QStringLiteral("en"), en}};
    category.status = QStringLiteral("active");
    category.icon = std::move(icon);
    return category;
}

// The category is copied into a shared const object, and stays null when none is given, so a test
// can build a wallet that has no type.
Wallet wallet(const QString& devise, double montant, std::optional<WalletCategory> category = {},
              bool savings = false)
{
    Wallet w;
    w.id = 1;
    w.devise = devise;
    w.montant = montant;
    w.isEpargne = savings;
    if (category)
        w.category = std::make_shared<const WalletCategory>(*category);
    return w;
}

// Reduces a result to its ids in order, so one comparison checks both which types matched and how
// they were sorted.
QList<qint64> ids(const QList<WalletCategory>& types)
{
    QList<qint64> list;
    for (const WalletCategory& t : types)
        list.append(t.id);
    return list;
}
} // namespace

TEST(WalletAmountInput, OpeningBalanceGroupsDigitsAndRefusesWhatIsNotAnAmount)
{
    // An absent value in the second column means the edit is refused. That differs from an empty
    // text, which is accepted, as the last row shows.
    const struct {
        const char* typed;
        std::optional<QString> shown;
    } cases[] = {
        {"1234567,5", QStringLiteral("1 234 567.5")},
        {"1500,75", QStringLiteral("1 500.75")},
        {"1 500.759", std::nullopt}, // a third decimal
        {"1.2.3", std::nullopt},
        {"12a", std::nullopt},
        {"1-2", std::nullopt},
        {"-200", QStringLiteral("-200")},
        {"-", QStringLiteral("-")},
        {"1500.", QStringLiteral("1 500.")},
        {"", QString()},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed);
        const QString typed = QString::fromUtf8(c.typed);
        // The cursor is put after the last typed character and must still be at the end once
        // spaces are added: "1234567,5" has 9 characters and the cursor at 9, "1 234 567.5" has 11
        // and the cursor at 11.
        const std::optional<AmountEdit> edit = formatOpeningAmountEdit(typed, int(typed.size()));
        ASSERT_EQ(edit.has_value(), c.shown.has_value());
        if (edit) {
            EXPECT_EQ(edit->text, *c.shown);
            EXPECT_EQ(edit->cursor, edit->text.size());
        }
    }
    // An empty field counts as zero. A lone "-" is accepted as text above, so that a negative
    // amount can be typed, yet it has no value until a digit follows.
    EXPECT_EQ(openingAmountValue(QString()), 0.0);
    EXPECT_EQ(openingAmountValue(QStringLiteral("-200")), -200.0);
    EXPECT_EQ(openingAmountValue(QStringLiteral("1 500.75")), 1500.75);
    EXPECT_FALSE(openingAmountValue(QStringLiteral("-")));
    EXPECT_FALSE(openingAmountValue(QStringLiteral(".")));
}

TEST(WalletAmountInput, InterestTakesTheLastSeparatorAsThePointAndRefusesLetters)
{
    // The comma comes last, so it becomes the point and the earlier dot is dropped: "1.234,5"
    // reads as 1234.5 and is then grouped as "1 234.5".
    EXPECT_EQ(formatInterestAmountEdit(QStringLiteral("1.234,5"), 7).text, QStringLiteral("1 234.5"));
    EXPECT_EQ(formatInterestAmountEdit(QStringLiteral("1234567"), 7).text, QStringLiteral("1 234 567"));
    EXPECT_EQ(formatInterestAmountEdit(QStringLiteral("12,50"), 5).text, QStringLiteral("12.50"));
    // Blanks come back unchanged and, unlike an empty opening balance, give no value.
    EXPECT_EQ(formatInterestAmountEdit(QStringLiteral("   "), 3).text, QStringLiteral("   "));
    EXPECT_EQ(interestAmountValue(QStringLiteral("12.50")), 12.5);
    EXPECT_FALSE(interestAmountValue(QStringLiteral("   ")));
    EXPECT_FALSE(isInterestAmountInput(QStringLiteral("12a")));
    // Two separators are no reason to refuse the text, because the last one is taken as the point.
    // Letters are.
    EXPECT_TRUE(isInterestAmountInput(QStringLiteral("1 2,3.4")));
}

TEST(WalletTypeSearch, FindsTypesWithoutCaseAccentsOrBlanksAndSortsByName)
{
    // Listed so that the order by name is the reverse of the order given; a search that forgot to
    // sort would return 1, 2, 3.
    const QList<WalletCategory> types{
        type(1, QStringLiteral("Orange Money"), QStringLiteral("Orange Money"), "orange"),
        type(2, QStringLiteral("Espèces"), QStringLiteral("Cash"), "cash"),
        type(3, QStringLiteral("Banque BNI"), QStringLiteral("BNI Bank"))};
    for (const char* query : {"orange", "Orange Money", "ORANGEMONEY"})
        EXPECT_EQ(ids(matchingWalletTypes(types, QString::fromUtf8(query), QStringLiteral("fr"))),
                  QList<qint64>{1})
            << query;
    // The accent is missing from the query here and stands on a different letter in the next one.
    // Both find "Espèces", so accents are ignored in the query as well as in the name.
    EXPECT_EQ(ids(matchingWalletTypes(types, QStringLiteral("especes"), QStringLiteral("fr"))),
              QList<qint64>{2});
    EXPECT_EQ(ids(matchingWalletTypes(types, QStringLiteral("éspèces"), QStringLiteral("fr"))),
              QList<qint64>{2});
    EXPECT_EQ(ids(matchingWalletTypes(types, QStringLiteral("cash"), QStringLiteral("fr"))), QList<qint64>{2})
        << "the icon key and every language count";
    // An empty query keeps every type. In French the order is Banque BNI, Espèces, Orange Money;
    // in English it is BNI Bank, Cash, Orange Money, which gives the same ids.
    EXPECT_EQ(ids(matchingWalletTypes(types, QString(), QStringLiteral("fr"))), (QList<qint64>{3, 2, 1}));
    EXPECT_EQ(ids(matchingWalletTypes(types, QString(), QStringLiteral("en"))), (QList<qint64>{3, 2, 1}));
    EXPECT_TRUE(matchingWalletTypes(types, QStringLiteral("wave"), QStringLiteral("fr")).isEmpty());

    // The first letters of the first two words, with extra blanks skipped: "banque" and "de" give
    // "BD". A single word gives its first two letters, and no name gives an empty text.
    EXPECT_EQ(walletTypeInitials(type(4, QStringLiteral("  banque  de  l'île "), QString())),
              QStringLiteral("BD"));
    EXPECT_EQ(walletTypeInitials(type(5, QStringLiteral("wave"), QString())), QStringLiteral("WA"));
    EXPECT_EQ(walletTypeInitials(type(6, QString(), QString())), QString());
    WalletCategory unnamed;
    EXPECT_EQ(walletTypeTileName(unnamed, QStringLiteral("fr")), QStringLiteral("Unknown"));
}

TEST(WalletDisplay, MoneyHeadlineCurrencyAndCounts)
{
    // The sign is the typographic minus U+2212, not a hyphen, so the two texts differ even where
    // they look alike.
    EXPECT_EQ(walletDeskMoney(QStringLiteral("MGA"), -1500, false), QStringLiteral("\u22121 500 MGA"));
    // A negative zero compares equal to zero but carries a sign bit; no minus may be shown for it.
    EXPECT_EQ(walletDeskMoney(QStringLiteral("MGA"), -0.0, false), QStringLiteral("0 MGA"));
    EXPECT_EQ(walletDeskMoney(QStringLiteral("EUR"), 12.5, false), QStringLiteral("12.50 EUR"));
    // Hiding the amount hides its sign too, and only the currency stays readable.
    EXPECT_EQ(walletDeskMoney(QStringLiteral("MGA"), -1500, true), QStringLiteral("•••• MGA"));

    // MGA is the answer for an empty list and whenever a wallet holds it, even when another
    // currency is listed first. Without it, the EUR wallet at the head of the list decides.
    EXPECT_EQ(headlineCurrency({}), QStringLiteral("MGA"));
    EXPECT_EQ(headlineCurrency({wallet("EUR", 1), wallet("USD", 1)}), QStringLiteral("EUR"));
    EXPECT_EQ(headlineCurrency({wallet("EUR", 1), wallet("MGA", 1)}), QStringLiteral("MGA"));

    // French keeps the singular for 0 as well as 1 and takes the plural from 2 on, and each of the
    // three counts follows its own number.
    EXPECT_EQ(walletsCountLine(true, 0, 0, 0), QStringLiteral("0 portefeuille · 0 courant · 0 épargne"));
    EXPECT_EQ(walletsCountLine(true, 1, 1, 0), QStringLiteral("1 portefeuille · 1 courant · 0 épargne"));
    EXPECT_EQ(walletsCountLine(true, 3, 2, 1), QStringLiteral("3 portefeuilles · 2 courants · 1 épargne"));
    EXPECT_EQ(walletsCountLine(false, 1, 1, 0), QStringLiteral("1 wallets · 1 everyday · 0 savings"));
}

TEST(WalletDisplay, BrandColoursFollowTheTypeAndSavingsComesFirst)
{
    const WalletCategory redot = type(1, QStringLiteral("Redot"), QStringLiteral("Redot"), "redotpay");
    // The gradient and the primary colour are looked up separately: for this type the first is red
    // and the second blue, so one can't be derived from the other.
    EXPECT_EQ(walletCardGradient(wallet("USD", 1, redot)).first, QColor(0xFFD62828));
    EXPECT_EQ(walletPrimaryColor(wallet("USD", 1, redot)), QColor(0xFF0A66C2));
    // This type has no icon key, so its colours are found through the name.
    const WalletCategory orange = type(2, QStringLiteral("Orange Money"), QStringLiteral("Orange"));
    EXPECT_EQ(walletPrimaryColor(wallet("MGA", 1, orange)), QColor(0xFFFF7A00));
    EXPECT_EQ(walletCardGradient(wallet("MGA", 1, orange)).second, QColor(0xFFE65100));
    // A key that names two brands shows the precedence: the primary colour is the mvola one, not
    // the orange seen above.
    const WalletCategory both = type(3, QStringLiteral("X"), QStringLiteral("X"), "mvola_orange");
    EXPECT_EQ(walletPrimaryColor(wallet("MGA", 1, both)), QColor(0xFFF4D03F));
    EXPECT_EQ(walletCardGradient(wallet("MGA", 1, both)).second, QColor(0xFF2E7D32));
    // The same type with the savings flag set gets the savings colour, so the flag is decided
    // before the brand.
    EXPECT_EQ(walletPrimaryColor(wallet("MGA", 1, both, true)), QColor(0xFFD4AF37));
    const WalletCategory bet = type(4, QStringLiteral("Bet261"), QStringLiteral("Bet261"));
    EXPECT_EQ(walletPrimaryColor(wallet("MGA", 1, bet)), QColor(0xFF2E7D32));
}

TEST(WalletDisplay, ReservedLineShowsTheFreePartApartAndMasksBothAmounts)
{
    // 12 500 reserved out of 10 000 leaves minus 2 500 free. The checks look at the text on either
    // side of the thousands separator, so they hold whichever space character is used there.
    const ReservedLine fr = walletReservedLine(true, QStringLiteral("MGA"), 10000, 12500, false);
    EXPECT_TRUE(fr.lead.startsWith(QStringLiteral("dont 12")));
    EXPECT_TRUE(fr.lead.endsWith(QStringLiteral("500 MGA réservés · ")));
    EXPECT_TRUE(fr.free.contains(QStringLiteral("2"))) << "minus 2 500";
    EXPECT_TRUE(fr.free.endsWith(QStringLiteral("500 MGA")));
    EXPECT_EQ(fr.tail, QStringLiteral(" libres"));
    EXPECT_TRUE(fr.freeNegative);
    // 100.5 less 20 leaves 80.5, shown with one decimal here, where walletDeskMoney above pads
    // 12.5 to "12.50".
    const ReservedLine en = walletReservedLine(false, QStringLiteral("EUR"), 100.5, 20, false);
    EXPECT_EQ(en.text(), QStringLiteral("20 EUR reserved · 80.5 EUR free"));
    const ReservedLine hidden = walletReservedLine(true, QStringLiteral("MGA"), 10000, 12500, true);
    EXPECT_EQ(hidden.text(), QStringLiteral("dont •••••• MGA réservés · •••••• MGA libres"));
    // The flag still reports a negative free part although both amounts are masked.
    EXPECT_TRUE(hidden.freeNegative);
    // Commas group the thousands here, decimals are cut to two places and a whole amount shows
    // none.
    EXPECT_EQ(walletSheetAmount(1234567.891, false), QStringLiteral("1,234,567.89"));
    EXPECT_EQ(walletSheetAmount(2500, false), QStringLiteral("2,500"));
}
