/*
 * Checks how past expenses become typing suggestions. Each test builds a short in-memory history
 * with the helpers and passes it with a query to buildExpenseSuggestions, then reads the ranked
 * groups that come back. The tests go through the stages in turn: which queries are answered,
 * which rows count, how rows merge into one suggestion, which amount and place it carries, and how
 * suggestions are ordered and cut. The last test holds ExpenseSuggestionIndex, built once and
 * queried many times, to the answers of the one-shot function.
 */
#include "features/transactions/utils/expense_suggestions.h"
#include "support/qt_printers.h"

#include <QTimeZone>
#include <gtest/gtest.h>

namespace {
const QTimeZone kTana("Indian/Antananarivo");

// Builds a row at 09:00 on the given day of March 2026, so a larger day always means a newer row.
// Category, place and nested wallet stay unset, and a test fills in only the ones it checks.
Transaction expense(qint64 id, const char* description, double amount, int day, qint64 wallet = 1)
{
    Transaction t;
    t.id = id;
    t.description = QString::fromUtf8(description);
    t.montant = amount;
    t.dateTransaction = QDateTime(QDate(2026, 3, day), QTime(9, 0), kTana);
    t.walletId = wallet;
    return t;
}

TransactionCategory categoryOf(qint64 id, const char* type)
{
    TransactionCategory c;
    c.id = id;
    c.type = QLatin1String(type);
    return c;
}

QStringList descriptions(const QList<ExpenseSuggestion>& suggestions)
{
    QStringList result;
    for (const ExpenseSuggestion& s : suggestions)
        result.append(s.description);
    return result;
}
} // namespace

TEST(ExpenseSuggestions, QueriesShorterThanTwoFoldedLettersGiveNothing)
{
    // "é" is two bytes in UTF-8 but a single letter, and " C  " is one letter once trimmed, so
    // both fall under the minimum. With "ca" both rows match, because the accent of "Café" lies
    // beyond the prefix.
    const QList<Transaction> history = {expense(1, "Café", 500, 1), expense(2, "Cantine", 800, 2)};
    for (const char* query : {"", "c", " C  ", "é"})
        EXPECT_TRUE(buildExpenseSuggestions(history, QString::fromUtf8(query)).isEmpty()) << query;
    EXPECT_EQ(buildExpenseSuggestions(history, QStringLiteral("ca")).size(), 2);
    EXPECT_EQ(descriptions(buildExpenseSuggestions(history, QStringLiteral(" CAFÉ "))), QStringList{"Café"});
}

TEST(ExpenseSuggestions, OnlyEarlierPlainExpensesWithADescriptionAreOffered)
{
    // The rows left out each break one condition: a transfer type, a receiving wallet, an income
    // category, a negative id or a blank description. Only "Taxi ville" passes them all.
    Transaction transfer = expense(3, "Taxi transfert", 100, 3);
    transfer.type.emplace();
    transfer.type->isTransfer = true;
    Transaction toWallet = expense(4, "Taxi épargne", 100, 4);
    toWallet.walletReceiverId = 2;
    Transaction income = expense(5, "Taxi remboursé", 100, 5);
    income.categorie = categoryOf(9, "income");
    Transaction categorised = expense(6, "Taxi ville", 100, 6);
    categorised.categorie = categoryOf(4, "expense");
    const QList<Transaction> history = {
        expense(-1, "Taxi en attente", 100, 1),
        expense(2, "   ", 100, 2),
        transfer,
        toWallet,
        income,
        categorised,
    };
    const QList<ExpenseSuggestion> found = buildExpenseSuggestions(history, QStringLiteral("taxi"));
    ASSERT_EQ(found.size(), 1);
    EXPECT_EQ(found.first().description, "Taxi ville");
    EXPECT_EQ(found.first().categoryId, 4); // from the nested category when the id is absent
}

TEST(ExpenseSuggestions, GroupsByFoldedDescriptionCountingEachIdOnce)
{
    // The newest row differs from the others in spelling, wallet, category and currency, so the
    // expectations show that these come from the latest entry and that its trailing space is
    // trimmed.
    Wallet mga;
    mga.devise = QStringLiteral("MGA");
    Transaction newest = expense(3, "CAFE RAVI ", 3000, 9, 2);
    newest.categorieId = 12;
    newest.wallet = mga;
    const QList<Transaction> history = {
        expense(1, "Café Ravi", 1000, 1), expense(2, "café  ravi", 5000, 5), newest,
        expense(1, "Café Ravi", 1000, 1), // the same row again, from the recent list
    };
    // Four rows give a count of 3 because id 1 appears twice. The amount proves the same for the
    // median: with the repeat kept, 1000, 1000, 3000, 5000 would give 2000 instead of 3000.
    const QList<ExpenseSuggestion> found = buildExpenseSuggestions(history, QStringLiteral("ravi"));
    ASSERT_EQ(found.size(), 1);
    const ExpenseSuggestion& s = found.first();
    EXPECT_EQ(s.description, "CAFE RAVI");
    EXPECT_EQ(s.count, 3);
    EXPECT_EQ(s.lastDate, newest.dateTransaction);
    EXPECT_EQ(s.walletId, 2);
    EXPECT_EQ(s.categoryId, 12);
    EXPECT_EQ(s.currency, "MGA");
    EXPECT_EQ(s.amount, 3000.0); // median of 1000, 5000, 3000
}

TEST(ExpenseSuggestions, AmountIsTheMedianOfTheFiveNewestAndPlaceTheFirstAmongThem)
{
    // Takes the first suggestion without checking, so every history passed here must hold at least
    // one row matching "pain".
    const auto amountOf = [](const QList<Transaction>& history) {
        return buildExpenseSuggestions(history, QStringLiteral("pain")).first().amount;
    };
    EXPECT_EQ(
        amountOf({expense(1, "Pain", 1000, 1), expense(2, "Pain", 5000, 2), expense(3, "Pain", 2000, 3)}),
        2000.0);
    // With an even number of amounts the two middle ones are averaged: (1000 + 3000) / 2 = 2000.
    EXPECT_EQ(amountOf({expense(1, "Pain", 1000, 1), expense(2, "Pain", 3000, 2)}), 2000.0);

    Place bakery;
    bakery.name = QStringLiteral("Boulangerie");
    Place old;
    old.name = QStringLiteral("Ancienne");
    QList<Transaction> seven;
    // Days 3 to 7 cost 300 to 700. If all seven rows were used, the median would be 600, so the
    // expected 500 shows that the two oldest are left out even though they still count towards 7.
    for (int i = 1; i <= 7; ++i)
        seven.append(expense(i, "Pain", i <= 2 ? 90000 : 100 * i, i)); // the two oldest are outliers
    seven[0].place = old;
    seven[3].place = bakery; // day 4: among the five newest (days 3-7)
    const ExpenseSuggestion s = buildExpenseSuggestions(seven, QStringLiteral("pain")).first();
    EXPECT_EQ(s.count, 7);
    EXPECT_EQ(s.amount, 500.0); // 300, 400, 500, 600, 700
    ASSERT_TRUE(s.place);
    EXPECT_EQ(s.place->name, "Boulangerie");
}

TEST(ExpenseSuggestions, RankedByCountThenRecencyAndCutToFour)
{
    // All five have a count of one, so the date decides. They are listed oldest first, which means
    // the expected order can't simply be the input order, and the oldest, A, is the one cut.
    QList<Transaction> history = {
        expense(1, "Marché A", 100, 1), expense(2, "Marché B", 100, 2), expense(3, "Marché C", 100, 3),
        expense(4, "Marché D", 100, 4), expense(5, "Marché E", 100, 5),
    };
    EXPECT_EQ(descriptions(buildExpenseSuggestions(history, QStringLiteral("marche"))),
              (QStringList{"Marché E", "Marché D", "Marché C", "Marché B"}));
    history.append(expense(6, "Marché A", 100, 1)); // A now counts twice, though older
    EXPECT_EQ(descriptions(buildExpenseSuggestions(history, QStringLiteral("marche"))),
              (QStringList{"Marché A", "Marché E", "Marché D", "Marché C"}));
}

TEST(ExpenseSuggestions, AnIndexAnswersEveryKeystrokeLikeTheOneShot)
{
    const QList<Transaction> history = {expense(1, "Café Ravi", 1000, 1), expense(2, "Cantine", 800, 2),
                                        expense(3, "Café du coin", 600, 3), expense(4, "Café Ravi", 1200, 4)};
    // "c" is too short and "xyz" matches nothing, so the comparison covers empty answers as well
    // as growing prefixes of one description.
    const ExpenseSuggestionIndex index(history);
    for (const char* query : {"c", "ca", "caf", "cafe", "cafe r", "café ravi", "xyz"})
        EXPECT_EQ(descriptions(index.suggest(QString::fromUtf8(query))),
                  descriptions(buildExpenseSuggestions(history, QString::fromUtf8(query))))
            << query;
}
