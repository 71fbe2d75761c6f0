/*
 * Checks the pure functions that sort wallet types into setup groups, name them and search them.
 * The icon file name, reduced to a key, decides whether a type is cash, mobile money, a bank or
 * featured; names serve for display, ordering and search. Each test builds a small catalogue in
 * memory and compares the resulting ids, so the order of the results is checked as well.
 */
#include "features/guided_setup/setup_catalog.h"

#include <gtest/gtest.h>

namespace {
WalletCategory type(qint64 id, const QString& fr, const QString& en, std::optional<QString> icon)
{
    WalletCategory category;
    category.id = id;
    // A null name leaves the language out of the map, while a blank one is stored; nameOf treats
    // the two differently.
    if (!fr.isNull())
        category.value.insert(QStringLiteral("fr"), fr);
    if (!en.isNull())
        category.value.insert(QStringLiteral("en"), en);
    category.icon = std::move(icon);
    return category;
}

QList<qint64> ids(const QList<WalletCategory>& categories)
{
    QList<qint64> list;
    for (const WalletCategory& category : categories)
        list.append(category.id);
    return list;
}
} // namespace

TEST(SetupCatalog, IconKeyIsTheTrimmedLowerCasedNameBeforeTheFirstDot)
{
    // The name is cut at the dot first and trimmed afterwards, so the space before ".svg" goes
    // too.
    EXPECT_EQ(SetupCatalog::iconKey(type(1, "BNP", "BNP", QStringLiteral(" BNP .svg"))), "bnp");
    EXPECT_EQ(SetupCatalog::iconKey(type(1, "MVola", "MVola", QStringLiteral("MVola.png"))), "mvola");
    EXPECT_EQ(SetupCatalog::iconKey(type(1, "Cash", "Cash", QStringLiteral("Cash"))), "cash");
    EXPECT_EQ(SetupCatalog::iconKey(type(1, "x", "x", std::nullopt)), "");
}

TEST(SetupCatalog, PickFollowsTheKeyOrderWithTheFirstTypeOfEachKey)
{
    const QList<WalletCategory> catalogue = {type(1, "Airtel", "Airtel", QStringLiteral("airtel.png")),
                                             type(2, "Orange", "Orange", QStringLiteral("orange.png")),
                                             type(3, "Orange 2", "Orange 2", QStringLiteral("Orange")),
                                             type(4, "Cash", "Cash", QStringLiteral("cash"))};
    // Types 2 and 3 share the key "orange" and the earlier one wins. Airtel comes first in the
    // catalogue but second here, because the key list sets the order. The extra parentheses keep
    // the macro from splitting the braced list at its comma.
    EXPECT_EQ(ids(SetupCatalog::pick(catalogue, SetupCatalog::kMobileMoneyKeys)), (QList<qint64>{2, 1}));
    EXPECT_TRUE(SetupCatalog::pick({}, SetupCatalog::kMobileMoneyKeys).isEmpty());
    EXPECT_EQ(SetupCatalog::cashCategory(catalogue)->id, 4);
    EXPECT_FALSE(SetupCatalog::cashCategory(catalogue.mid(0, 3)).has_value());
}

TEST(SetupCatalog, OthersLeaveOutCashMobileMoneyAndBanksAndPutFeaturedFirst)
{
    // Types 1 to 4 are dropped by their icon keys; types without an icon have an empty key and
    // stay. Wise stands before Revolut here, yet the featured order reverses them. A plain
    // character comparison would put Zeta before alpha, since capitals sort before small letters.
    const QList<WalletCategory> catalogue = {
        type(1, "Espèces", "Cash", QStringLiteral("cash")),
        type(2, "MVola", "MVola", QStringLiteral("mvola")),
        type(3, "BNI", "BNI", QStringLiteral("bni.png")),
        type(4, "Crédit Agricole", "Credit Agricole", QStringLiteral("creditagricole")),
        type(5, "Zeta", "Zeta", std::nullopt),
        type(6, "Wise", "Wise", QStringLiteral("wise.png")),
        type(7, "Épicerie", "Grocery", std::nullopt),
        type(8, "Revolut", "Revolut", QStringLiteral("revolut")),
        type(9, "alpha", "alpha", std::nullopt),
        type(10, "Ça va", "Ca va", std::nullopt),
    };
    // Featured in their own order, then by folded name: alpha, Ça va, Épicerie, Zeta.
    EXPECT_EQ(ids(SetupCatalog::others(catalogue, QStringLiteral("fr"))), (QList<qint64>{8, 6, 9, 10, 7, 5}));
}

TEST(SetupCatalog, NameOfFallsBackToTheOtherLanguageThenToTheFirstValue)
{
    EXPECT_EQ(SetupCatalog::nameOf(type(1, " Espèces ", "Cash", std::nullopt), "fr"), "Espèces");
    EXPECT_EQ(SetupCatalog::nameOf(type(1, "Espèces", QString(), std::nullopt), "en"), "Espèces");
    EXPECT_EQ(SetupCatalog::nameOf(type(1, "Espèces", QString(), std::nullopt), "de"), "Espèces");
    EXPECT_EQ(SetupCatalog::nameOf(type(1, QString(), QString(), std::nullopt), "en"), "");
    // Present but blank in the asked language: the map's first value, untrimmed.
    WalletCategory blank = type(1, "  ", " Cash ", std::nullopt);
    // The first value is the English one although French was inserted first, so insertion order
    // does not count.
    EXPECT_EQ(SetupCatalog::nameOf(blank, "fr"), " Cash ");
}

TEST(SetupCatalog, NormalizeAndSearchIgnoreCaseAccentsAndPunctuation)
{
    EXPECT_EQ(SetupCatalog::normalize(QStringLiteral("Crédit Agricole")), "creditagricole");
    EXPECT_EQ(SetupCatalog::normalize(QStringLiteral("N26 ")), "n26");
    EXPECT_EQ(SetupCatalog::normalize(QStringLiteral("Épargne")), "epargne");
    // The cedilla is stripped from its base letter, but ß has no such decomposition and is dropped
    // whole, along with the hyphen and space.
    EXPECT_EQ(SetupCatalog::normalize(QStringLiteral("Ça-va ß")), "cava");

    const WalletCategory agricole = type(4, "Crédit Agricole", "Credit Agricole", QStringLiteral("ca.png"));
    const WalletCategory bnp = type(5, "Banque Nationale", "National Bank", QStringLiteral("bnp.png"));
    EXPECT_TRUE(SetupCatalog::matches(agricole, QStringLiteral("credit agri")));
    // Neither name contains "bnp", so this match comes from the icon.
    EXPECT_TRUE(SetupCatalog::matches(bnp, QStringLiteral("BNP")));
    EXPECT_FALSE(SetupCatalog::matches(bnp, QStringLiteral("revolut")));
    // This query normalizes to nothing, and an empty query matches.
    EXPECT_TRUE(SetupCatalog::matches(bnp, QStringLiteral(" .- ")));
}
