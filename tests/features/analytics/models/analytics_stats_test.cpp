/*
 * Checks how AnalyticsStats::of turns transactions and a language code into the figures of a
 * period. Plain Row values go through make(), are summed by of(), and the result is compared with
 * totals worked out by hand. Two tests share the constant kMarch rows, so changing an amount there
 * moves the expected figures of both.
 */
#include "features/analytics/analytics_test_rows.h"
#include "features/analytics/models/analytics_stats.h"
#include "support/qt_printers.h"

#include <gtest/gtest.h>

using namespace analytics_test;

namespace {
// Joins name and amount, so one comparison covers the text, the sum and the order of the lines.
// QString::number keeps six significant digits of a double, so tiny rounding errors do not show
// here.
QStringList names(const QList<CategoryTotal>& lines)
{
    QStringList result;
    for (const CategoryTotal& line : lines)
        result.append(line.name + ' ' + QString::number(line.amount));
    return result;
}

// Money out is 200 + 50 + 300 + 80 + 40 = 670; the 999, 70 and 25 rows belong to neither side. The
// 80 row's category has the English name of the transfers line but no French name, so the two
// languages group it differently.
const std::vector<Row> kMarch = {
    {.amount = 1000,
     .when = at(2025, 3, 1),
     .kind = Kind::income,
     .category = "Main Salary",
     .walletName = "Bank",
     .frenchCategory = "Salaire"},
    {.amount = 200,
     .when = at(2025, 3, 2, 9),
     .category = "Food",
     .walletName = "Cash",
     .frenchCategory = "Repas"},
    {.amount = 50,
     .when = at(2025, 3, 2, 18),
     .category = "Food",
     .walletName = "Cash",
     .frenchCategory = "Repas"},
    {.amount = 300, .when = at(2025, 3, 3), .kind = Kind::transfer, .walletName = "Bank"},
    {.amount = 80, .when = at(2025, 3, 4), .category = "Outgoing transfers", .walletName = "Card"},
    {.amount = 40, .when = at(2025, 3, 5)}, // no category, no wallet
    {.amount = 999, .when = at(2025, 3, 6), .kind = Kind::internalTransfer, .walletName = "Bank"},
    {.amount = 70, .when = at(2025, 3, 7), .kind = Kind::none, .category = "Adjustment"},
    {.amount = 25, .when = at(2025, 3, 8), .kind = Kind::income}, // no category: no flow
};
} // namespace

TEST(AnalyticsStats, SumsLinesWalletsAndSpendingDays)
{
    const AnalyticsStats stats = AnalyticsStats::of(make(kMarch), "en");
    EXPECT_EQ(stats.moneyIn, 1000);
    EXPECT_EQ(stats.moneyOut, 670);
    // A transfer and a category showing the same name form one line; rows of
    // no flow (internal-fee transfer, neither side) count nowhere.
    EXPECT_EQ(names(stats.expenseCategories),
              (QStringList{"Outgoing transfers 380", "Food 250", "Other 40"}));
    EXPECT_EQ(names(stats.incomeCategories), QStringList{"Main Salary 1000"});
    // Wallets stand in the order of their first outflow: Bank has the earliest row, but that one
    // is income. The row without a wallet is kept under a dash, so the amounts still add up to
    // 670.
    EXPECT_EQ(stats.outByWallet,
              (QList<WalletOutflow>{{"Cash", 250}, {"Bank", 300}, {"Card", 80}, {"\u2014", 40}}));
    EXPECT_EQ(stats.walletsByAmount().first(), (WalletOutflow{"Bank", 300}));
    // The two Food rows of 2 March count as one day.
    EXPECT_EQ(stats.spendingDays, 4);
    EXPECT_EQ(stats.averagePerSpendingDay(), 670.0 / 4);
    EXPECT_EQ(stats.net(), 330);
    EXPECT_DOUBLE_EQ(*stats.savingsRate(), 33);
    // The transfers line has its own look whichever row made it.
    EXPECT_EQ(stats.expenseCategories.first().visual, outgoingTransfersVisual());
}

TEST(AnalyticsStats, LineNamesFollowTheLanguage)
{
    const AnalyticsStats stats = AnalyticsStats::of(make(kMarch), "fr");
    // Lines are grouped by the name shown. In French the 300 transfer and the 80 category differ
    // in name, so the English line of 380 splits in two; a category without a French name falls
    // back to its English one.
    EXPECT_EQ(names(stats.expenseCategories),
              (QStringList{"Transferts sortants 300", "Repas 250", "Outgoing transfers 80", "Autre 40"}));
    EXPECT_EQ(names(stats.incomeCategories), QStringList{"Salaire 1000"});
}

TEST(AnalyticsStats, EmptyPeriodHasNoRateAndZeroFigures)
{
    const AnalyticsStats stats = AnalyticsStats::of(QList<Transaction>{}, "en");
    EXPECT_EQ(stats.moneyIn, 0);
    EXPECT_EQ(stats.moneyOut, 0);
    EXPECT_TRUE(stats.expenseCategories.isEmpty());
    EXPECT_EQ(stats.spendingDays, 0);
    EXPECT_FALSE(stats.savingsRate());
    EXPECT_EQ(stats.averagePerSpendingDay(), 0);

    // Spending alone gives no rate either: there is no money in to divide by.
    const AnalyticsStats spendingOnly =
        AnalyticsStats::of(make({{.amount = 500, .when = at(2025, 3, 1)}}), "en");
    EXPECT_FALSE(spendingOnly.savingsRate());
}

TEST(AnalyticsStats, SumsOfManyCentsDoNotDrift)
{
    // 0.1 added ten thousand times in binary floating point is not 1000.
    std::vector<Row> rows;
    for (int i = 0; i < 10000; ++i)
        rows.push_back({.amount = 0.1, .when = at(2025, 3, 1 + i % 28), .category = "Food", .devise = "EUR"});
    rows.push_back(
        {.amount = 0.3, .when = at(2025, 3, 1), .kind = Kind::income, .category = "Bonus", .devise = "EUR"});
    const AnalyticsStats stats = AnalyticsStats::of(make(rows), "en");
    EXPECT_EQ(stats.moneyOut, 1000);
    EXPECT_EQ(stats.expenseCategories.first().amount, 1000);
    // EXPECT_EQ allows no tolerance, so the difference itself must come out free of drift.
    EXPECT_EQ(stats.net(), -999.7);
}

TEST(AnalyticsStats, RowsSharingTheirRecordsCountAsRowsWithTheirOwn)
{
    // A fetched history shares one category and wallet record between rows;
    // rows added one by one carry their own. Both give the same figures, also
    // when one record takes money both in and out.
    const std::vector<Row> rows = {
        {.amount = 100, .when = at(2025, 3, 1), .category = "Food", .walletName = "Cash"},
        {.amount = -30, .when = at(2025, 3, 2), .category = "Food", .walletName = "Cash"},
        {.amount = 40, .when = at(2025, 3, 3), .category = "Food", .walletName = "Cash"},
        {.amount = 60, .when = at(2025, 3, 4), .kind = Kind::transfer, .walletName = "Cash"},
    };
    const QList<Transaction> own = make(rows);
    QList<Transaction> shared;
    // Each copy starts from the first row and brings its category and wallet along; amount, date
    // and type then come from the row it stands for.
    const Transaction food = own.at(0);
    for (const Transaction& row : own) {
        Transaction copy = food;
        copy.montant = row.montant;
        copy.dateTransaction = row.dateTransaction;
        copy.type = row.type;
        if (row.type->isTransfer)
            copy.categorie = std::nullopt;
        shared.append(copy);
    }
    const AnalyticsStats expected = AnalyticsStats::of(own, "en");
    EXPECT_EQ(AnalyticsStats::of(shared, "en"), expected);
    // A negative expense counts as money in: Food is 100 + 40 = 140 out and 30 in, not 110 net.
    // The wallet's 200 is likewise 100 + 40 + 60, with the 30 not taken off.
    EXPECT_EQ(names(expected.expenseCategories), (QStringList{"Food 140", "Outgoing transfers 60"}));
    EXPECT_EQ(names(expected.incomeCategories), QStringList{"Food 30"});
    EXPECT_EQ(expected.outByWallet, (QList<WalletOutflow>{{"Cash", 200}}));
}

TEST(AnalyticsStats, AFeeThatLeftTheWalletsIsMoneyOut)
{
    Transaction internal = Row{.amount = 100000,
                               .when = at(2025, 3, 3),
                               .kind = Kind::internalTransfer,
                               .walletName = "Cash",
                               .devise = "MGA"}
                               .make();
    internal.fee = 1000;
    Transaction external = Row{.id = 2,
                               .amount = 500,
                               .when = at(2025, 3, 4),
                               .kind = Kind::transfer,
                               .walletName = "Cash",
                               .devise = "MGA"}
                               .make();
    external.fee = 10;
    const AnalyticsStats stats = AnalyticsStats::of(QList<Transaction>{internal, external}, "en");
    // The internal transfer adds just its fee of 1000, the external one its amount and fee, 500 +
    // 10.
    EXPECT_EQ(stats.moneyOut, 1510);
    EXPECT_EQ(names(stats.expenseCategories), QStringList{"Outgoing transfers 1510"});
    EXPECT_EQ(stats.outByWallet, (QList<WalletOutflow>{{"Cash", 1510}}));
}
