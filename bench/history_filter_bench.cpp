// Filtering the whole history as the user types: the desktop history's
// filters and search (cold, when the searchable texts are built, and warm, for
// each further keystroke), its day grouping, and the search page's matching
// with accent folding (cold and per keystroke), over 10 000 and 100 000 rows.
#include "features/transactions/utils/desktop_history.h"
#include "features/transactions/utils/transaction_search.h"

#include <QCoreApplication>
#include <benchmark/benchmark.h>

namespace {
const QList<Transaction>& history(int count)
{
    static QHash<int, QList<Transaction>> built;
    if (built.contains(count))
        return built[count];
    Wallet cash;
    cash.id = 1;
    cash.name = QStringLiteral("Espèces");
    cash.devise = QStringLiteral("MGA");
    Wallet mvola = cash;
    mvola.id = 2;
    mvola.name = QStringLiteral("Mobile Money");
    TransactionCategory food;
    food.id = 1;
    food.type = QStringLiteral("expense");
    food.value = {{QStringLiteral("fr"), QStringLiteral("Alimentation")},
                  {QStringLiteral("en"), QStringLiteral("Food")}};
    TransactionCategory salary = food;
    salary.id = 6;
    salary.type = QStringLiteral("income");
    salary.value = {{QStringLiteral("fr"), QStringLiteral("Salaire")},
                    {QStringLiteral("en"), QStringLiteral("Salary")}};
    const QStringList descriptions{"Courses au marché", "Taxi-be ligne 119", "Salaire de mars",
                                   "Café Le Glacier", "Loyer"};
    const QDateTime start(QDate(2023, 1, 1), QTime(8, 0));
    QList<Transaction> rows;
    rows.reserve(count);
    for (int i = 0; i < count; ++i) {
        Transaction t;
        t.id = i + 1;
        t.montant = 1500 + (i % 977) * 25 + (i % 3 == 0 ? 0.5 : 0);
        t.description = descriptions[i % 5];
        t.dateTransaction = start.addSecs(qint64(i) * 947 * (100'000 / count));
        t.categorie = i % 7 == 0 ? salary : food;
        t.wallet = i % 2 ? cash : mvola;
        t.walletId = t.wallet->id;
        rows.append(t);
    }
    built.insert(count, rows);
    return built[count];
}

const QDateTime kNow(QDate(2026, 3, 14), QTime(10, 0));

void BM_HistorySearchCold(benchmark::State& state)
{
    const QList<Transaction>& rows = history(int(state.range(0)));
    for (auto _ : state) {
        HistorySearchIndex index;
        benchmark::DoNotOptimize(
            filterHistory(rows, {.query = QStringLiteral("taxi")}, QStringLiteral("fr"), kNow, &index));
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}

void BM_HistorySearchKeystroke(benchmark::State& state)
{
    const QList<Transaction>& rows = history(int(state.range(0)));
    HistorySearchIndex index;
    filterHistory(rows, {.query = QStringLiteral("t")}, QStringLiteral("fr"), kNow, &index);
    for (auto _ : state)
        benchmark::DoNotOptimize(
            filterHistory(rows, {.query = QStringLiteral("taxi")}, QStringLiteral("fr"), kNow, &index));
    state.SetItemsProcessed(state.iterations() * state.range(0));
}

void BM_HistoryFiltersAndLines(benchmark::State& state)
{
    const QList<Transaction>& rows = history(int(state.range(0)));
    for (auto _ : state) {
        const QList<Transaction> shown =
            filterHistory(rows, {.kind = HistoryKind::expense, .walletId = 1}, QStringLiteral("fr"), kNow);
        benchmark::DoNotOptimize(historyTotals(shown));
        benchmark::DoNotOptimize(historyLines(shown));
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}

void BM_SearchScreenCold(benchmark::State& state)
{
    const QList<Transaction>& rows = history(int(state.range(0)));
    // A query that matches nothing walks every row.
    for (auto _ : state)
        benchmark::DoNotOptimize(TransactionSearch::results(rows, QStringLiteral("électricité")));
    state.SetItemsProcessed(state.iterations() * state.range(0));
}

void BM_SearchScreenKeystroke(benchmark::State& state)
{
    const QList<Transaction>& rows = history(int(state.range(0)));
    TransactionSearchIndex index;
    index.prepare(rows);
    for (auto _ : state)
        benchmark::DoNotOptimize(TransactionSearch::results(rows, QStringLiteral("électricité"), &index));
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
} // namespace

BENCHMARK(BM_HistorySearchCold)->Arg(10'000)->Arg(100'000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_HistorySearchKeystroke)->Arg(10'000)->Arg(100'000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_HistoryFiltersAndLines)->Arg(10'000)->Arg(100'000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SearchScreenCold)->Arg(10'000)->Arg(100'000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SearchScreenKeystroke)->Arg(10'000)->Arg(100'000)->Unit(benchmark::kMillisecond);
