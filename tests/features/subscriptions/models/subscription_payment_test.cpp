/*
 * Checks which transactions become subscription payments, what a payment takes over from its
 * transaction, and how a list of payments is written to record text and read back. Most tests
 * start from one qualifying expense and change a single aspect of it, or start from one good
 * record and damage a single member. Reading is lenient about absent members that have a default,
 * but a wrong element makes the whole list come back empty.
 */
#include "features/subscriptions/models/subscription_payment.h"
#include "support/qt_printers.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <gtest/gtest.h>

namespace {
// The type is the one part that varies, since it decides whether a transaction qualifies. The
// owner is set so that a later test can show it is not carried into the category rebuilt from a
// payment.
TransactionCategory category(const QString& type)
{
    TransactionCategory c;
    c.id = 12;
    c.value = {{QStringLiteral("fr"), QStringLiteral("Abonnements")},
               {QStringLiteral("en"), QStringLiteral("Subscriptions")}};
    c.type = type;
    c.code = QStringLiteral("subscriptions");
    c.status = QStringLiteral("active");
    c.isGlobal = false;
    c.photoUrl = QStringLiteral("https://example.test/c.png");
    c.userId = 4;
    return c;
}

// A transaction that qualifies as it stands: expense category, a type that is no transfer, and no
// receiving wallet. Tests copy it and alter one field, so a changed result can be put down to that
// field. No fee is set here.
Transaction expense()
{
    Transaction t;
    t.id = 81;
    t.montant = 10000;
    t.description = QStringLiteral("Netflix");
    // Without a time zone argument this is local time, which matches the record's date text,
    // written without a zone designator.
    t.dateTransaction = QDateTime(QDate(2025, 3, 5), QTime(14, 30));
    t.walletId = 3;
    t.categorie = category(QStringLiteral("expense"));
    TransactionType type;
    type.isTransfer = false;
    t.type = type;
    Wallet wallet;
    wallet.id = 3;
    wallet.name = QStringLiteral("Carte");
    wallet.devise = QStringLiteral("EUR");
    t.wallet = wallet;
    return t;
}

// Gives a one-element record as another writer might have produced it, with members spliced in
// just before the closing brace. Text passed here must therefore be empty or begin with a comma,
// or the result is no longer valid JSON.
QString record(const QString& members)
{
    return QStringLiteral(
               R"([{"id":1,"categoryId":12,"categoryName":{"fr":"Abonnements"},"categoryIsGlobal":false,)"
               R"("categoryCode":null,"categoryPhotoUrl":null,"date":"2025-03-05T14:30:00.000",)"
               R"("amount":15000.0,"walletId":3,"walletName":"Carte","devise":"EUR","description":null%1}])")
        .arg(members);
}
} // namespace

TEST(SubscriptionPayment, OnlyExpensesWithAnExpenseCategoryAndNoTransferQualify)
{
    // Each of these four copies breaks one condition: the transfer flag, the category's type, the
    // category's presence, and the receiving wallet. The last one still has a type that says it is
    // no transfer, so the receiving wallet alone is enough to reject it.
    Transaction transfer = expense();
    transfer.type->isTransfer = true;
    Transaction income = expense();
    income.categorie = category(QStringLiteral("income"));
    Transaction uncategorised = expense();
    uncategorised.categorie = std::nullopt;
    Transaction toWallet = expense();
    toWallet.walletReceiverId = 9;
    // A missing type does not count as a transfer, so this copy stays out of the rejected list and
    // is expected to qualify.
    Transaction untyped = expense();
    untyped.type = std::nullopt;
    for (const Transaction& t : {transfer, income, uncategorised, toWallet})
        EXPECT_FALSE(SubscriptionPayment::fromTransaction(t));
    EXPECT_TRUE(SubscriptionPayment::fromTransaction(untyped));
}

TEST(SubscriptionPayment, CopiesTheExpenseWithItsFeeAndWallet)
{
    Transaction t = expense();
    t.fee = 500;
    const auto payment = SubscriptionPayment::fromTransaction(t);
    ASSERT_TRUE(payment);
    EXPECT_EQ(payment->id, 81);
    EXPECT_EQ(payment->categoryId, 12);
    EXPECT_EQ(payment->categoryName.value(QStringLiteral("en")), QStringLiteral("Subscriptions"));
    EXPECT_FALSE(payment->categoryIsGlobal);
    EXPECT_EQ(payment->categoryCode, QStringLiteral("subscriptions"));
    // The fee is added to the amount: 10000 + 500 = 10500. The payment thus holds what left the
    // wallet, not the bare price.
    EXPECT_DOUBLE_EQ(payment->amount, 10500);
    EXPECT_EQ(payment->walletName, QStringLiteral("Carte"));
    EXPECT_EQ(payment->devise, QStringLiteral("EUR"));
    EXPECT_EQ(payment->description, QStringLiteral("Netflix"));
    EXPECT_EQ(payment->date, t.dateTransaction);

    // The category is put together again from the payment's own fields. The record has no member
    // for type or status, so these come back as "expense" and "active", and the owner, 4 in the
    // source category, is left unset.
    const TransactionCategory rebuilt = payment->category();
    EXPECT_EQ(rebuilt.type, QStringLiteral("expense"));
    EXPECT_EQ(rebuilt.status, QStringLiteral("active"));
    EXPECT_FALSE(rebuilt.userId);
    EXPECT_EQ(rebuilt.photoUrl, QStringLiteral("https://example.test/c.png"));

    // Without the wallet object there is no currency to copy, so devise falls back to MGA while
    // the wallet name stays unset. With no fee the amount remains 10000.
    Transaction bare = expense();
    bare.wallet = std::nullopt;
    const auto withoutWallet = SubscriptionPayment::fromTransaction(bare);
    ASSERT_TRUE(withoutWallet);
    EXPECT_DOUBLE_EQ(withoutWallet->amount, 10000);
    EXPECT_EQ(withoutWallet->devise, QStringLiteral("MGA"));
    EXPECT_FALSE(withoutWallet->walletName);
}

TEST(SubscriptionPayment, RecordIsWrittenInItsFixedOrderAndReadsBack)
{
    // The result is dereferenced unchecked, which relies on expense() being a qualifying
    // transaction.
    auto payment = *SubscriptionPayment::fromTransaction(expense());
    payment.amount = 15000;
    // The quotes and the line break make the text need JSON escapes. In the raw literals below,
    // the backslash sequences are the escapes themselves, not characters already translated by
    // C++.
    payment.description = QStringLiteral("Netflix \"HD\"\n");
    const QString text = SubscriptionPayment::recordText({payment});
    // Compares the whole text, so the order of members, the three digits of milliseconds and the
    // ".0" of a whole amount are all part of the format. A QJsonObject would sort its members by
    // name and could not give this order. The language keys do come out sorted, "en" before "fr",
    // although category() lists them the other way.
    EXPECT_EQ(text,
              QStringLiteral(
                  R"([{"id":81,"categoryId":12,"categoryName":{"en":"Subscriptions","fr":"Abonnements"},)"
                  R"("categoryIsGlobal":false,"categoryCode":"subscriptions",)"
                  R"("categoryPhotoUrl":"https://example.test/c.png","date":"2025-03-05T14:30:00.000",)"
                  R"("amount":15000.0,"walletId":3,"walletName":"Carte","devise":"EUR",)"
                  R"("description":"Netflix \"HD\"\n"}])"));

    const QList<SubscriptionPayment> read = SubscriptionPayment::fromRecordText(text);
    ASSERT_EQ(read.size(), 1);
    EXPECT_EQ(read[0].id, 81);
    EXPECT_EQ(read[0].date.date(), QDate(2025, 3, 5));
    EXPECT_EQ(read[0].date.time(), QTime(14, 30));
    EXPECT_DOUBLE_EQ(read[0].amount, 15000);
    EXPECT_EQ(read[0].description, payment.description);
    EXPECT_EQ(read[0].categoryName, payment.categoryName);
    // Writing the read list again must give the same characters, which also covers the fields not
    // compared one by one above.
    EXPECT_EQ(SubscriptionPayment::recordText(read), text);
}

TEST(SubscriptionPayment, LenientMembersTakeTheirDefaults)
{
    // Leaves out categoryIsGlobal, devise and walletName, and gives the names a null and a number.
    // Expected are true, MGA and no wallet name, an empty text for the null, and "7" for the
    // number. The amount without decimals and the date without milliseconds are accepted too.
    const QString text = QStringLiteral(R"([{"id":1,"categoryId":12,"categoryName":{"fr":null,"en":7},)"
                                        R"("date":"2025-03-05T14:30:00","amount":15000,"walletId":3}])");
    const QList<SubscriptionPayment> read = SubscriptionPayment::fromRecordText(text);
    ASSERT_EQ(read.size(), 1);
    EXPECT_TRUE(read[0].categoryIsGlobal);
    EXPECT_EQ(read[0].devise, QStringLiteral("MGA"));
    EXPECT_EQ(read[0].categoryName.value(QStringLiteral("fr")), QString());
    EXPECT_EQ(read[0].categoryName.value(QStringLiteral("en")), QStringLiteral("7"));
    EXPECT_FALSE(read[0].walletName);

    // Other writers' forms of the date: microseconds, or a zone designator.
    const QString micro =
        QString(record(QString())).replace(QStringLiteral("14:30:00.000"), QStringLiteral("14:30:00.250999"));
    ASSERT_EQ(SubscriptionPayment::fromRecordText(micro).size(), 1);
    // Digits beyond the milliseconds are cut, not rounded: .250999 gives 250, where rounding would
    // give 251.
    EXPECT_EQ(SubscriptionPayment::fromRecordText(micro)[0].date.time(), QTime(14, 30, 0, 250));
    // With a zone designator the text names an instant, so the comparison uses milliseconds since
    // the epoch. Comparing clock times would depend on the time zone of the machine running the
    // test.
    const QDateTime instant(QDate(2025, 3, 5), QTime(14, 30), Qt::UTC);
    const QString zoned =
        QString(record(QString()))
            .replace(QStringLiteral("2025-03-05T14:30:00.000"), QStringLiteral("2025-03-05T14:30:00Z"));
    ASSERT_EQ(SubscriptionPayment::fromRecordText(zoned).size(), 1);
    EXPECT_EQ(SubscriptionPayment::fromRecordText(zoned)[0].date.toMSecsSinceEpoch(),
              instant.toMSecsSinceEpoch());

    // A name that is not an object costs just the name: the payment is still read, with an empty
    // map.
    const QString notAnObject =
        record(QString()).replace(QStringLiteral(R"({"fr":"Abonnements"})"), QStringLiteral("[1]"));
    ASSERT_EQ(SubscriptionPayment::fromRecordText(notAnObject).size(), 1);
    EXPECT_TRUE(SubscriptionPayment::fromRecordText(notAnObject)[0].categoryName.isEmpty());
}

TEST(SubscriptionPayment, OneBrokenElementEmptiesTheWholeRecord)
{
    const QString good = record(QString());
    ASSERT_EQ(SubscriptionPayment::fromRecordText(good).size(), 1);
    // Joins two copies into one array by dropping the closing bracket of the first and the opening
    // bracket of the second. Both have id 1 and both are kept, so reading does not remove
    // duplicates.
    const QString second = good.chopped(1) + u',' + good.mid(1);
    ASSERT_EQ(SubscriptionPayment::fromRecordText(second).size(), 2);

    // The first text puts a dateless element after two good ones and must give nothing, not two
    // payments. The next five each spoil one member: a text amount, a fractional id, an unreadable
    // date, a numeric currency and a text flag. Currency and flag may be absent, as tested above,
    // but may not have the wrong type. The last three fail on the shape of the record itself.
    // QString(good) makes a copy because replace() changes the string it is called on.
    const QList<QString> broken = {
        second.chopped(1) +
            QStringLiteral(R"(,{"id":2,"categoryId":12,"amount":1,"walletId":3}])"), // no date
        QString(good).replace(QStringLiteral(R"("amount":15000.0)"), QStringLiteral(R"("amount":"15000")")),
        QString(good).replace(QStringLiteral(R"("id":1)"), QStringLiteral(R"("id":1.5)")),
        QString(good).replace(QStringLiteral("2025-03-05T14:30:00.000"), QStringLiteral("yesterday")),
        QString(good).replace(QStringLiteral(R"("devise":"EUR")"), QStringLiteral(R"("devise":5)")),
        QString(good).replace(QStringLiteral(R"("categoryIsGlobal":false)"),
                              QStringLiteral(R"("categoryIsGlobal":"no")")),
        QStringLiteral(R"({"id":1})"),
        QStringLiteral("[1]"),
        QStringLiteral("not json"),
    };
    for (const QString& text : broken) {
        SCOPED_TRACE(text.toStdString());
        EXPECT_TRUE(SubscriptionPayment::fromRecordText(text).isEmpty());
    }
    // No stored record reads as an empty list, the same result as a broken one, so a caller can't
    // tell the two apart by the list.
    EXPECT_TRUE(SubscriptionPayment::fromRecordText(std::nullopt).isEmpty());
}
