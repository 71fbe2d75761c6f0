/*
 * Checks searching a list of transactions and the texts shown for a found row. The first three
 * tests pass rows and a typed query to TransactionSearch::results and compare the ids returned,
 * covering amounts, accent folding, wallet names and the limit on results. The last test calls the
 * display functions directly and shows how title, sign, amount, subtitle and day label depend on
 * type, category, wallet and language.
 */
#include "features/transactions/utils/transaction_search.h"
#include "support/qt_printers.h"

#include <gtest/gtest.h>

namespace {
// The expected minus is the typographic U+2212, not the ASCII hyphen, so a plain "-" in an
// expected amount would not compare equal.
const QString kMinus = QString(QChar(0x2212));

// Each id is one minute older than the one before, so ascending ids are also newest first. Even id
// 150 falls at 07:30 on the same day. An empty description is left unset rather than stored as an
// empty string.
Transaction row(qint64 id, double montant, const QString& description = {})
{
    Transaction t;
    t.id = id;
    t.montant = montant;
    t.dateTransaction = QDateTime(QDate(2026, 3, 14), QTime(10, 0)).addSecs(-id * 60);
    if (!description.isEmpty())
        t.description = description;
    return t;
}

QList<qint64> ids(const QList<Transaction>& rows)
{
    QList<qint64> out;
    for (const Transaction& t : rows)
        out.append(t.id);
    return out;
}
} // namespace

TEST(TransactionSearch, AmountsMatchWithOrWithoutSeparators)
{
    // 112000 is found because it contains the digits 12000, so a match need not begin at the first
    // digit. 500 is the row that must stay out.
    const QList<Transaction> rows{row(1, 12000), row(2, 112000), row(3, 12000.4), row(4, 12000.5),
                                  row(5, 500)};
    for (const QString query : {"12 000", "12000", "12.000", "12,000"}) {
        SCOPED_TRACE(query.toStdString());
        EXPECT_EQ(ids(TransactionSearch::results(rows, query)), (QList<qint64>{1, 2, 3, 4}));
    }
    // The digits are those shown: 12 000.50 is found by its cents and never as 12 001.
    EXPECT_EQ(ids(TransactionSearch::results(rows, QStringLiteral("12 000.5"))), (QList<qint64>{4}));
    EXPECT_TRUE(TransactionSearch::results(rows, QStringLiteral("12001")).isEmpty());
    // Letters and digits match by text only.
    QList<Transaction> described{row(6, 12000, QStringLiteral("Loyer 12000"))};
    // Its amount is 12000 but its text lacks the number, so a query mixing letters and digits must
    // not find it.
    described.append(row(7, 12000, QStringLiteral("Loyer")));
    EXPECT_EQ(ids(TransactionSearch::results(described, QStringLiteral("loyer 12000"))), (QList<qint64>{6}));
    // A blank query gives no rows rather than the whole list.
    EXPECT_TRUE(TransactionSearch::results(rows, QStringLiteral("   ")).isEmpty());
}

TEST(TransactionSearch, FrenchAccentsFoldAndOtherLettersDoNot)
{
    // The same word is placed once in a description and once in a category name, so one query
    // shows that both are searched. The category also has an English name, and "coffee" finds it
    // with no language passed in.
    Transaction described = row(1, 10, QStringLiteral("café"));
    Transaction categorised = row(2, 10);
    TransactionCategory cafe;
    cafe.value = {{QStringLiteral("fr"), QStringLiteral("Café")},
                  {QStringLiteral("en"), QStringLiteral("Coffee")}};
    categorised.categorie = cafe;
    Transaction letters = row(3, 10, QStringLiteral("è ê ë é"));
    // ñ and œ are outside the folded letters: "nandu" and "oeuvre" must not find this row.
    Transaction others = row(4, 10, QStringLiteral("ñandú œuvre"));
    const QList<Transaction> rows{described, categorised, letters, others};
    EXPECT_EQ(ids(TransactionSearch::results(rows, QStringLiteral("CAFÉ"))), (QList<qint64>{1, 2}));
    EXPECT_EQ(ids(TransactionSearch::results(rows, QStringLiteral("coffee"))), (QList<qint64>{2}));
    EXPECT_EQ(ids(TransactionSearch::results(rows, QStringLiteral("e e e e"))), (QList<qint64>{3}));
    EXPECT_TRUE(TransactionSearch::results(rows, QStringLiteral("nandu")).isEmpty());
    EXPECT_TRUE(TransactionSearch::results(rows, QStringLiteral("oeuvre")).isEmpty());
    EXPECT_EQ(normalizeSearchText(QStringLiteral("ÀÇÜ")), QStringLiteral("acu"));
}

TEST(TransactionSearch, WalletNamesFindBothSidesAndResultsStopAtAHundred)
{
    // The wallet sits on the sending side of one row and the receiving side of the other. The
    // third row has neither and must not appear.
    Wallet mvola;
    mvola.id = 2;
    mvola.name = QStringLiteral("MVola");
    Transaction sent = row(1, 10);
    sent.wallet = mvola;
    Transaction received = row(2, 10);
    received.walletReceiver = mvola;
    EXPECT_EQ(ids(TransactionSearch::results({sent, received, row(3, 10)}, QStringLiteral("mvola"))),
              (QList<qint64>{1, 2}));

    // All 150 rows match, so only the limit can shorten the answer. Input order and date order
    // agree here, and ids 1 to 100 are the newest hundred.
    QList<Transaction> many;
    for (int i = 1; i <= 150; ++i)
        many.append(row(i, 10, QStringLiteral("Taxi")));
    const QList<Transaction> found = TransactionSearch::results(many, QStringLiteral("taxi"));
    ASSERT_EQ(found.size(), 100);
    EXPECT_EQ(found.first().id, 1);
    EXPECT_EQ(found.last().id, 100);
}

TEST(TransactionSearch, RowsReadAsTheirKindSays)
{
    // With no type, description, category or wallet, the row shows the fallbacks: a generic title,
    // a plus sign and MGA. A fractional amount gets two decimals, .6 becoming .60. The hidden form
    // drops the sign and digits but keeps the currency.
    Transaction untitled = row(1, 1234567.6);
    EXPECT_EQ(TransactionSearch::title(untitled, true), QStringLiteral("Transfert"));
    EXPECT_EQ(TransactionSearch::sign(untitled), QStringLiteral("+"));
    EXPECT_EQ(TransactionSearch::amountText(untitled, false), QStringLiteral("+1 234 567.60 MGA"));
    EXPECT_EQ(TransactionSearch::amountText(untitled, true), QStringLiteral("•••••• MGA"));

    // The expense category turns the sign to minus, the currency comes from the wallet, and the
    // whole amount 2500 is shown without decimals.
    Transaction expense = row(2, 2500, QStringLiteral("Taxi"));
    TransactionCategory transport;
    transport.type = QStringLiteral("expense");
    transport.value = {{QStringLiteral("fr"), QStringLiteral("Transport")}};
    expense.categorie = transport;
    Wallet cash;
    cash.name = QStringLiteral("Espèces");
    cash.devise = QStringLiteral("EUR");
    expense.wallet = cash;
    EXPECT_EQ(TransactionSearch::subtitle(expense, true), QStringLiteral("Transport • Espèces"));
    EXPECT_EQ(TransactionSearch::amountText(expense, false), kMinus + QStringLiteral("2 500 EUR"));

    TransactionType transfer;
    transfer.isTransfer = true;
    // Without a category this row would get a plus like the untitled one above; being a transfer
    // with the internal fee flag set leaves it with no sign at all.
    Transaction internal = row(3, 10);
    internal.type = transfer;
    internal.isFeeInternal = true;
    EXPECT_EQ(TransactionSearch::sign(internal), QString());

    // Today is passed in, so the labels don't depend on the clock. The day before has its own
    // word, another day of the same year gets its weekday and no year, and a day of another year
    // gets the year.
    const QDate today(2026, 3, 14);
    EXPECT_EQ(TransactionSearch::dayLabel(QDate(2026, 3, 13), today, true), QStringLiteral("Hier"));
    EXPECT_EQ(TransactionSearch::dayLabel(QDate(2026, 3, 10), today, true), QStringLiteral("mardi 10 mars"));
    EXPECT_EQ(TransactionSearch::dayLabel(QDate(2025, 3, 10), today, false), QStringLiteral("10 March 2025"));
}
