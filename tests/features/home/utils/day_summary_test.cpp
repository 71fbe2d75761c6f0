/*
 * Checks how a day's transactions are added up into spent and received totals per currency. Each
 * test describes its transactions as short rows, which are turned into full transactions and
 * passed to buildDaySummary with a moment that picks the day. The cases cover what each kind of
 * transaction adds, which rows belong to the day, and the order of the currencies.
 */
#include "features/home/utils/day_summary.h"
#include "support/qt_printers.h"

#include <QTimeZone>
#include <gtest/gtest.h>

// GoogleTest finds this printer by argument-dependent lookup, so it has to stay outside the
// unnamed namespace.
inline void PrintTo(const DayTotals& totals, std::ostream* out)
{
    *out << totals.devise.toStdString() << " spent " << totals.spent << " received " << totals.received;
}

namespace {
// A zone with clock changes is needed: the 23-hour day tested below is 29 March 2026 in Paris.
const QTimeZone kZone("Europe/Paris");

QDateTime at(int day, int hour, int minute = 0, int month = 3)
{
    return QDateTime(QDate(2026, month, day), QTime(hour, minute), kZone);
}

// The defaults describe an MGA expense of 0 at noon on 14 March, so a case names just what
// differs. Designated initializers must follow the order of these fields.
struct Row {
    QString devise = QStringLiteral("MGA");
    double montant = 0;
    std::optional<double> fee{};
    bool transfer = false;
    std::optional<bool> feeInternal{};
    std::optional<QString> categoryType = QStringLiteral("expense");
    QDateTime when = at(14, 12);
};

// The id is 1 for each row, so the totals expected below also rely on rows with equal ids being
// counted separately.
Transaction make(const Row& r)
{
    Transaction t;
    t.id = 1;
    t.montant = r.montant;
    t.fee = r.fee;
    t.isFeeInternal = r.feeInternal;
    t.dateTransaction = r.when;
    // A null currency leaves the transaction without a wallet, while an empty one gives it a
    // wallet whose currency is empty; the two are different cases.
    if (!r.devise.isNull()) {
        Wallet w;
        w.devise = r.devise;
        t.wallet = w;
    }
    TransactionType type;
    type.isTransfer = r.transfer;
    t.type = type;
    if (r.categoryType) {
        TransactionCategory category;
        category.type = *r.categoryType;
        t.categorie = category;
    }
    return t;
}

QList<DayTotals> summary(const QList<Row>& rows, const QDateTime& moment = at(14, 18))
{
    // The references point into this list, so it must live until the summary is built.
    QList<Transaction> list;
    for (const Row& r : rows)
        list << make(r);
    return buildDaySummary(transactionRefs(list), moment);
}
} // namespace

TEST(DaySummary, EachKindOfRowAddsItsParts)
{
    struct Case {
        const char* name;
        Row row;
        double spent;
        double received;
    };
    const Case cases[] = {
        {"internal transfer: the fee only",
         {.montant = 100, .fee = 2, .transfer = true, .feeInternal = true},
         2,
         0},
        {"external transfer: amount and fee",
         {.montant = 100, .fee = 2, .transfer = true, .feeInternal = false},
         102,
         0},
        {"income: the amount, not the fee",
         {.montant = 50, .fee = 1, .categoryType = QStringLiteral("income")},
         0,
         50},
        {"expense without category", {.montant = 30, .fee = 1, .categoryType = std::nullopt}, 31, 0},
        {"expense without fee", {.montant = 30}, 30, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(summary({c.row}), (QList<DayTotals>{{QStringLiteral("MGA"), c.spent, c.received}}));
    }
}

TEST(DaySummary, OnlyTheCalendarDayAndRowsWithACurrencyCount)
{
    EXPECT_TRUE(summary({}).isEmpty());
    EXPECT_TRUE(summary({{.devise = QString(), .montant = 10}, {.devise = QStringLiteral(""), .montant = 10}})
                    .isEmpty());
    // From 00:00 included to the next 00:00 excluded.
    EXPECT_EQ(summary({{.montant = 1, .when = at(14, 0)},
                       {.montant = 10, .when = at(15, 0)},
                       {.montant = 100, .when = at(13, 23, 59)}}),
              (QList<DayTotals>{{QStringLiteral("MGA"), 1, 0}}));
    // A day of 23 hours when the clock moves forward: 23:30 counts, 00:30 the next day does not.
    EXPECT_EQ(
        summary({{.montant = 5, .when = at(29, 23, 30)}, {.montant = 7, .when = at(30, 0, 30)}}, at(29, 10)),
        (QList<DayTotals>{{QStringLiteral("MGA"), 5, 0}}));
}

// EUR has six rows, but the three of 0 are left out, so MGA leads by 5 to 3 although EUR moved
// 3000 against 5. Counting the zero rows would put EUR first.
TEST(DaySummary, CurrenciesComeByCountedRowsThenByFirstMet)
{
    const QString eur = QStringLiteral("EUR");
    const QString mga = QStringLiteral("MGA");
    // Rows moving nothing do not count: EUR has 3 counted rows, MGA 5.
    QList<Row> rows = {{.devise = eur, .montant = 1000}, {.devise = eur, .montant = 1000},
                       {.devise = eur, .montant = 1000}, {.devise = eur, .montant = 0},
                       {.devise = eur, .montant = 0},    {.devise = eur, .montant = 0}};
    for (int i = 0; i < 5; ++i)
        rows << Row{.devise = mga, .montant = 1};
    const QList<DayTotals> totals = summary(rows);
    ASSERT_EQ(totals.size(), 2);
    EXPECT_EQ(totals[0], (DayTotals{mga, 5, 0}));
    EXPECT_EQ(totals[1], (DayTotals{eur, 3000, 0}));

    // With one row each, the currency met first leads, even with the smaller amount.
    const QList<DayTotals> tied = summary({{.devise = eur, .montant = 1}, {.devise = mga, .montant = 9}});
    EXPECT_EQ(tied.first().devise, eur);
}
