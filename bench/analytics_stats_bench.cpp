// The analytics page recomputes everything from the whole history at each
// rebuild: the currency list, the rows of the period and of its comparison
// period, both periods' statistics, the chart series and the largest
// outflows. 100 000 rows over five years (the current period holds a share of
// them), and 100 000 rows all within the last twelve months (every row
// counts).
#include "core/utils/local_time.h"
#include "features/analytics/models/analytics_stats.h"
#include "features/analytics/utils/analytics_changes.h"
#include "features/analytics/utils/analytics_chart.h"
#include "features/analytics/utils/analytics_periods.h"
#include "features/analytics/utils/analytics_rows.h"

#include <QTimeZone>
#include <benchmark/benchmark.h>

namespace {
const QTimeZone kZone = QTimeZone::systemTimeZone();
const QDateTime kNow = QDateTime(QDate(2026, 3, 15), QTime(12, 0), kZone);

SharedOptional<TransactionCategory> category(qint64 id, const char* en, const char* fr, const char* type)
{
    TransactionCategory c;
    c.id = id;
    c.value = {{QStringLiteral("en"), QString::fromUtf8(en)}, {QStringLiteral("fr"), QString::fromUtf8(fr)}};
    c.type = QString::fromLatin1(type);
    return c;
}

SharedOptional<Wallet> wallet(qint64 id, const char* name, const char* devise)
{
    Wallet w;
    w.id = id;
    w.name = QString::fromUtf8(name);
    w.devise = QString::fromLatin1(devise);
    return w;
}

// Rows as a full fetch leaves them: nested records shared, dates in local
// time, newest last; one row in seven an income, one in twenty a transfer,
// one wallet in five in euros, a few pending rows. Unshared, every row holds
// its own copies of its records (rows added one by one).
QList<Transaction> history(int count, int spanDays, bool shared = true)
{
    const std::vector<SharedOptional<TransactionCategory>> expenses = {
        category(1, "Food", "Alimentation", "expense"),
        category(2, "Transportation", "Transport", "expense"),
        category(3, "Rent", "Loyer", "expense"),
        category(4, "Health", "Santé", "expense"),
        category(5, "Internet", "Internet", "expense"),
        category(6, "Shopping", "Shopping", "expense"),
        category(7, "Education", "Éducation", "expense"),
        category(8, "Travel", "Voyages", "expense"),
        category(9, "Gifts & Donations", "Dons", "expense"),
        category(10, "Electricity", "Électricité", "expense"),
    };
    const std::vector<SharedOptional<TransactionCategory>> incomes = {
        category(20, "Main Salary", "Salaire", "income"), category(21, "Bonus", "Prime", "income"),
        category(22, "Freelance Income", "Freelance", "income")};
    const std::vector<SharedOptional<Wallet>> wallets = {
        wallet(1, "Cash", "MGA"), wallet(2, "MVola", "MGA"), wallet(3, "BNI", "MGA"),
        wallet(4, "Orange Money", "MGA"), wallet(5, "Revolut", "EUR")};
    TransactionType expenseType;
    expenseType.id = 1;
    TransactionType transferType;
    transferType.id = 3;
    transferType.isTransfer = true;
    const SharedOptional<TransactionType> plain(expenseType);
    const SharedOptional<TransactionType> transfer(transferType);

    const qint64 end = kNow.toMSecsSinceEpoch();
    const qint64 step = qint64(spanDays) * 86'400'000 / count;
    QList<Transaction> rows;
    rows.reserve(count);
    for (int i = 0; i < count; ++i) {
        Transaction t;
        t.id = i % 997 == 0 ? -i - 1 : i + 1;
        t.montant = 500 + (i * 37 % 400) * 125.25;
        t.dateTransaction = LocalTime::fromEpochMs(end - qint64(count - i) * step);
        const SharedOptional<Wallet>& owner = wallets[size_t(i % 5)];
        t.wallet = owner;
        t.walletId = owner->id;
        if (i % 20 == 0) {
            t.type = transfer;
        } else {
            t.type = plain;
            t.categorie = i % 7 == 0 ? incomes[size_t(i % 3)] : expenses[size_t(i % 10)];
        }
        if (!shared) {
            t.wallet = Wallet(*t.wallet);
            if (t.categorie)
                t.categorie = TransactionCategory(*t.categorie);
            t.type = TransactionType(*t.type);
        }
        rows.append(t);
    }
    return rows;
}

// Everything one rebuild of the page computes.
void rebuild(const QList<Transaction>& rows, AnalyticsRange range)
{
    const QStringList devises = analyticsDevises(rows);
    const QString devise = selectedAnalyticsDevise(devises, std::nullopt);
    const AnalyticsPeriod current = analyticsBounds(range, kNow, kZone);
    const AnalyticsPeriod previous = analyticsPreviousBounds(range, kNow, kZone);
    const TransactionRefs currentRows = analyticsInRange(rows, current, devise, kNow);
    const TransactionRefs previousRows = analyticsInRange(rows, previous, devise, kNow);
    const AnalyticsStats stats = AnalyticsStats::of(currentRows, QStringLiteral("fr"));
    const AnalyticsStats before = AnalyticsStats::of(previousRows, QStringLiteral("fr"));
    benchmark::DoNotOptimize(KeyFigureChanges::of(stats, before));
    benchmark::DoNotOptimize(AnalyticsChartSeries::of(current, currentRows));
    benchmark::DoNotOptimize(analyticsLargestOutflows(currentRows));
}

void runRebuild(benchmark::State& state, int spanDays, bool shared = true)
{
    const QList<Transaction> rows = history(int(state.range(0)), spanDays, shared);
    const auto range = AnalyticsRange(state.range(1));
    const AnalyticsPeriod current = analyticsBounds(range, kNow, kZone);
    state.counters["rows_in_period"] = double(
        analyticsInRange(rows, current, selectedAnalyticsDevise(analyticsDevises(rows), std::nullopt), kNow)
            .size());
    for (auto _ : state)
        rebuild(rows, range);
}
} // namespace

static void BM_AnalyticsRebuildFiveYears(benchmark::State& state)
{
    runRebuild(state, 5 * 365);
}
BENCHMARK(BM_AnalyticsRebuildFiveYears)
    ->Args({100000, int(AnalyticsRange::month)})
    ->Args({100000, int(AnalyticsRange::twelveMonths)})
    ->Unit(benchmark::kMillisecond);

static void BM_AnalyticsRebuildOneYear(benchmark::State& state)
{
    runRebuild(state, 365);
}
BENCHMARK(BM_AnalyticsRebuildOneYear)
    ->Args({100000, int(AnalyticsRange::month)})
    ->Args({100000, int(AnalyticsRange::twelveMonths)})
    ->Unit(benchmark::kMillisecond);

static void BM_AnalyticsRebuildOneYearUnshared(benchmark::State& state)
{
    runRebuild(state, 365, false);
}
BENCHMARK(BM_AnalyticsRebuildOneYearUnshared)
    ->Args({100000, int(AnalyticsRange::month)})
    ->Args({100000, int(AnalyticsRange::twelveMonths)})
    ->Unit(benchmark::kMillisecond);

// The statistics alone, over 100 000 rows that all count.
static void BM_AnalyticsStatsOf(benchmark::State& state)
{
    const QList<Transaction> all = history(int(state.range(0)), 365);
    const AnalyticsPeriod whole{kNow.addYears(-2), kNow.addDays(1)};
    const TransactionRefs rows = analyticsInRange(all, whole, QStringLiteral("MGA"), kNow);
    state.counters["rows"] = double(rows.size());
    for (auto _ : state)
        benchmark::DoNotOptimize(AnalyticsStats::of(rows, QStringLiteral("fr")));
}
BENCHMARK(BM_AnalyticsStatsOf)->Arg(100000)->Unit(benchmark::kMillisecond);

// Picking a period's rows out of the whole history.
static void BM_AnalyticsInRange(benchmark::State& state)
{
    const QList<Transaction> rows = history(int(state.range(0)), 365);
    const AnalyticsPeriod current = analyticsBounds(AnalyticsRange::twelveMonths, kNow, kZone);
    for (auto _ : state)
        benchmark::DoNotOptimize(analyticsInRange(rows, current, QStringLiteral("MGA"), kNow));
}
BENCHMARK(BM_AnalyticsInRange)->Arg(100000)->Unit(benchmark::kMillisecond);
