/*
 * Checks how a wallet record in JSON becomes a Wallet and which records are refused with
 * JsonFormatError. The cases start from one base record, then append text to it or swap its devise
 * key, so a failure points at the part that changed. Two readers are set side by side: fromJson
 * insists on a devise key, while fromNestedJson falls back to MGA when the key is null or left
 * out. The last test covers what is derived from a read wallet, such as the currency sign and the
 * everyday rule.
 */
#include "core/models/json_reader.h"
#include "features/wallets/models/wallet.h"

#include <QJsonDocument>
#include <gtest/gtest.h>

namespace {
// The base record has no montant, so a readable wallet needs one from extra. The text goes in just
// before the closing brace, so it must be empty or begin with a comma; a broken piece would make
// the whole parse fail and give an empty object.
QJsonObject wallet(const QString& extra)
{
    const QString json =
        QStringLiteral(R"({"id": 3, "type": 1, "name": "Cash", "dateCreation": "2025-01-01T00:00:00Z",
        "userId": 1, "devise": "MGA", "status": "active")") +
        extra + u'}';
    return QJsonDocument::fromJson(json.toUtf8()).object();
}
} // namespace

TEST(Wallet, ReadsBalancesFlagsAndNestedRecords)
{
    struct Case {
        const char* extra;
        double montant;
    };
    // An amount may come as a number or as text with a decimal point, and both forms give the same
    // double.
    for (const Case& c : {Case{R"(, "montant": 2500)", 2500}, Case{R"(, "montant": "2500.00")", 2500},
                          Case{R"(, "montant": "-12.5")", -12.5}}) {
        SCOPED_TRACE(c.extra);
        EXPECT_DOUBLE_EQ(Wallet::fromJson(wallet(c.extra)).montant, c.montant);
    }
    const Wallet read = Wallet::fromJson(wallet(
        R"(, "montant": 1, "isEpargne": null, "homeOrder": 2,
           "category": {"id": 1, "value": {"fr": "Espèces"}, "status": "active"}, "deviseRelation": null)"));
    EXPECT_FALSE(read.isEpargne);
    EXPECT_EQ(read.homeOrder, 2);
    ASSERT_TRUE(read.category);
    EXPECT_FALSE(read.category->icon);
    EXPECT_FALSE(read.deviseRelation);

    // A nullopt argument keeps the value already read, so montant stays 1 while the hidden flag
    // changes.
    const Wallet copy = read.copyWith(true, std::nullopt);
    EXPECT_TRUE(copy.isHiddenHome);
    EXPECT_DOUBLE_EQ(copy.montant, 1);
    EXPECT_EQ(copy.category, read.category);
}

TEST(Wallet, RejectsWhatDoesNotRead)
{
    // The empty extra leaves montant out altogether. "1 500" shows that grouping spaces are
    // refused, and "true" in quotes is not taken for a boolean.
    for (const char* extra : {R"(, "montant": null)", "", R"(, "montant": "abc")", R"(, "montant": "1 500")",
                              R"(, "montant": 1, "isEpargne": "true")",
                              R"(, "montant": 1, "category": {"id": 1, "value": {"fr": 3}, "status": "a"})",
                              R"(, "montant": 1, "category": "bank")"}) {
        SCOPED_TRACE(extra);
        EXPECT_THROW(Wallet::fromJson(wallet(extra)), JsonFormatError);
    }
    // A wallet record without its currency key.
    for (const QJsonValue& devise : {QJsonValue(QJsonValue::Null), QJsonValue(QJsonValue::Undefined)}) {
        QJsonObject json = wallet(R"(, "montant": 1)");
        json.remove("devise");
        // An Undefined value stands for the key being left out, so in that round nothing is put
        // back.
        if (!devise.isUndefined())
            json.insert("devise", devise);
        EXPECT_THROW(Wallet::fromJson(json), JsonFormatError);
    }
}

TEST(Wallet, ABlankCurrencyIsTheDefaultOne)
{
    // Blank text is accepted by fromJson, unlike a null or absent key, which it refuses.
    for (const char* devise : {"", "  "}) {
        QJsonObject json = wallet(R"(, "montant": 1)");
        json.insert("devise", devise);
        EXPECT_EQ(Wallet::fromJson(json).devise, "MGA") << '"' << devise << '"';
    }
}

TEST(Wallet, ANestedWalletWithoutCurrencyCountsInMga)
{
    for (const QJsonValue& devise : {QJsonValue(""), QJsonValue("  "), QJsonValue(QJsonValue::Null),
                                     QJsonValue(QJsonValue::Undefined)}) {
        QJsonObject json = wallet(R"(, "montant": 1)");
        json.remove("devise");
        if (!devise.isUndefined())
            json.insert("devise", devise);
        const Wallet read = Wallet::fromNestedJson(json);
        EXPECT_EQ(read.devise, "MGA");
        EXPECT_EQ(read.name, "Cash");
    }
    QJsonObject euro = wallet(R"(, "montant": 1)");
    euro.insert("devise", "EUR");
    EXPECT_EQ(Wallet::fromNestedJson(euro).devise, "EUR");
    // Only the currency has a fallback.
    QJsonObject broken = wallet(R"(, "montant": null)");
    // The blank devise alone would be accepted here, so the exception comes from the null montant.
    broken.insert("devise", "");
    EXPECT_THROW(Wallet::fromNestedJson(broken), JsonFormatError);
}

TEST(Wallet, NamesCurrencySignAndEverydayRule)
{
    const Wallet read = Wallet::fromJson(wallet(
        R"(, "montant": 1, "isHiddenHome": true,
           "category": {"id": 1, "value": {"fr": "Espèces", "en": "Cash"}, "status": "active", "icon": "cash"},
           "deviseRelation": {"id": 2, "symbole": "Ar", "status": "active"})"));
    EXPECT_EQ(read.category->displayName("fr"), "Espèces");
    // There is no "de" name, so the English one is used, not the French one listed first.
    EXPECT_EQ(read.category->displayName("de"), "Cash");
    EXPECT_EQ(read.currencySign(), "Ar");
    // Without a deviseRelation the sign is the currency code itself.
    EXPECT_EQ(Wallet::fromJson(wallet(R"(, "montant": 1)")).currencySign(), "MGA");

    const Wallet copy = read.copyWith(std::nullopt, 10);
    EXPECT_DOUBLE_EQ(copy.montant, 10);
    EXPECT_TRUE(copy.isHiddenHome);

    EXPECT_TRUE(read.isEveryday());
    for (const char* extra :
         {R"(, "montant": 1, "isEpargne": true)", R"(, "montant": 1, "isRewardsWallet": true)"})
        EXPECT_FALSE(Wallet::fromJson(wallet(extra)).isEveryday());
    // The source wallet is an everyday one, so the changed status alone accounts for the different
    // answer.
    Wallet closed = read;
    closed.status = QStringLiteral("inactive");
    EXPECT_FALSE(closed.isEveryday());
}
