// The history page's work per keystroke and per filter change over the shared
// sample (10 000 and 100 000 rows): filtering the index, the totals and the
// day grouping that the table is built from. The first keystroke pays for the
// searchable texts; opening the page pays for the index. The search page's
// matching with accent folding is timed beside it.
#include "features/transactions/utils/desktop_history.h"
#include "features/transactions/utils/transaction_search.h"
#include "history_sample.h"

#include <benchmark/benchmark.h>

namespace {
const QString kFr = QStringLiteral("fr");

// What the page computes for a filter: the rows, their totals and lines.
void show(HistoryIndex& index, const HistoryFilter& filter)
{
    const QList<int> shown = index.filter(filter, HistorySample::now());
    benchmark::DoNotOptimize(index.totals(shown, std::nullopt));
    benchmark::DoNotOptimize(index.days(shown, std::nullopt));
}

// The page opened on rows already in memory.
void BM_HistoryOpen(benchmark::State& state)
{
    const QList<Transaction>& rows = HistorySample::rows(int(state.range(0)));
    for (auto _ : state) {
        HistoryIndex index;
        index.prepare(rows, kFr);
        show(index, {});
    }
    state.counters["rows"] = double(state.range(0));
}

struct Step {
    const char* name;
    HistoryFilter before;
    HistoryFilter after;
    bool searchReady = true; // false: the first keystroke builds the searchable texts
};

const Step kSteps[] = {
    {"first keystroke 't'", {}, {.query = QStringLiteral("t")}, false},
    {"keystroke 't'", {}, {.query = QStringLiteral("t")}},
    {"keystroke 'ta' after 't'", {.query = QStringLiteral("t")}, {.query = QStringLiteral("ta")}},
    {"keystroke 'taxi' after 'tax'", {.query = QStringLiteral("tax")}, {.query = QStringLiteral("taxi")}},
    {"backspace 't' after 'ta'", {.query = QStringLiteral("ta")}, {.query = QStringLiteral("t")}},
    {"clearing 'taxi'", {.query = QStringLiteral("taxi")}, {}},
    {"kind: expenses", {}, {.kind = HistoryKind::expense}},
    {"account: wallet 2", {}, {.walletId = 2}},
    {"period: last month", {}, {.period = HistoryPeriod::lastMonth}},
};

void BM_HistoryStep(benchmark::State& state)
{
    const QList<Transaction>& rows = HistorySample::rows(int(state.range(0)));
    const Step& step = kSteps[state.range(1)];
    state.SetLabel(step.name);
    for (auto _ : state) {
        state.PauseTiming();
        HistoryIndex index;
        index.prepare(rows, kFr);
        if (step.searchReady)
            index.prepareSearch();
        show(index, step.before);
        state.ResumeTiming();
        show(index, step.after);
    }
    state.counters["rows"] = double(state.range(0));
}

void stepArguments(benchmark::internal::Benchmark* b)
{
    for (const int count : {10'000, 100'000}) {
        for (int step = 0; step < int(std::size(kSteps)); ++step)
            b->Args({count, step});
    }
}

void BM_SearchScreenCold(benchmark::State& state)
{
    const QList<Transaction>& rows = HistorySample::rows(int(state.range(0)));
    // A query that matches nothing walks every row.
    for (auto _ : state)
        benchmark::DoNotOptimize(TransactionSearch::results(rows, QStringLiteral("électricité")));
    state.SetItemsProcessed(state.iterations() * state.range(0));
}

void BM_SearchScreenKeystroke(benchmark::State& state)
{
    const QList<Transaction>& rows = HistorySample::rows(int(state.range(0)));
    TransactionSearchIndex index;
    index.prepare(rows);
    for (auto _ : state)
        benchmark::DoNotOptimize(TransactionSearch::results(rows, QStringLiteral("électricité"), &index));
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
} // namespace

BENCHMARK(BM_HistoryOpen)->Arg(10'000)->Arg(100'000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_HistoryStep)->Apply(stepArguments)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SearchScreenCold)->Arg(10'000)->Arg(100'000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SearchScreenKeystroke)->Arg(10'000)->Arg(100'000)->Unit(benchmark::kMillisecond);
