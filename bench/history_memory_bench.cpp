// What a long history keeps in memory, in bytes per row (100 000 rows of the
// shared sample): the records as the download reads them (the answer fed in
// pieces without a length, as the stand-in server sends it), the history
// page's index of them (the facts its filters test and the display order),
// its search texts, and the lines of its table (the days' row counts). The
// bytes are the heap's own count of what is in use, before and after each
// step; the time is not the figure here. A per-row structure added to the
// history's path shows as a rise of one of these counters.
#include "core/utils/keep_freed_memory.h"
#include "features/transactions/models/transaction_rows.h"
#include "features/transactions/services/transaction_api_service.h"
#include "features/transactions/utils/desktop_history.h"
#include "features/transactions/widgets/transaction_entries_model.h"
#include "history_sample.h"

#include <benchmark/benchmark.h>
#include <malloc.h>
#include <memory>
#include <optional>

namespace {
const QString kFr = QStringLiteral("fr");

// The heap as the App sets it; then one arena for every thread (the search
// texts are built on the pool's threads), so that the count covers them.
const bool kOneArena = [] {
    KeepFreedMemory::install();
    return mallopt(M_ARENA_MAX, 1) == 1;
}();

// Large blocks are mapped apart from the heap: counted too.
qint64 heapInUse()
{
    const struct mallinfo2 info = mallinfo2();
    return qint64(info.uordblks + info.hblkhd);
}

// Reads the sample as the download does: 64 KiB pieces, no announced length.
TransactionRows download(const QByteArray& json)
{
    TransactionRowsReader reader(TransactionApiService::kDiskCacheRows);
    constexpr qsizetype kPiece = 64 * 1024;
    for (qsizetype at = 0; at < json.size(); at += kPiece)
        reader.feed(QByteArrayView(json).sliced(at, std::min(kPiece, json.size() - at)));
    return reader.finish();
}

void BM_HistoryBytesPerRow(benchmark::State& state)
{
    const int count = int(state.range(0));
    const QByteArray& json = HistorySample::json(count);
    const double rows = count;
    if (!kOneArena)
        state.SkipWithError("the heap's arenas could not be limited to one");
    for (auto _ : state) {
        const qint64 start = heapInUse();
        auto fetched = std::make_unique<TransactionRows>(download(json));
        // The list's unused end (it grows without knowing the answer's length) is
        // never written: address space, not memory.
        const QList<Transaction>& list = fetched->rows();
        const qint64 unusedEnd = qint64(list.capacity() - list.size()) * qint64(sizeof(Transaction));
        const qint64 records = heapInUse() - unusedEnd;
        {
            HistoryIndex index;
            index.prepare(fetched->rows(), kFr);
            const QList<int> shown = index.filter({}, HistorySample::now());
            const qint64 indexed = heapInUse() - unusedEnd;
            index.prepareSearch();
            const qint64 searchable = heapInUse() - unusedEnd;
            // The table's lines, as the page gives them: the days' row counts, and
            // the days its headings are composed from.
            TransactionEntriesModel model;
            {
                const QList<HistoryDay> days = index.days(shown, std::nullopt);
                QList<int> rowCounts;
                for (const HistoryDay& day : days)
                    rowCounts.append(day.count);
                model.setGroups(
                    rowCounts, [rows = fetched->rows(), shown](int at) { return rows[shown[at]].id; },
                    [days](const TransactionLine&) { return TransactionEntry{}; });
            }
            const qint64 lined = heapInUse() - unusedEnd;
            state.counters["records_B"] = double(records - start) / rows;
            state.counters["index_B"] = double(indexed - records) / rows;
            state.counters["search_B"] = double(searchable - indexed) / rows;
            state.counters["lines_B"] = double(lined - searchable) / rows;
            state.counters["total_B"] = double(lined - start) / rows;
        }
        fetched.reset();
    }
    state.counters["rows"] = rows;
}
} // namespace

BENCHMARK(BM_HistoryBytesPerRow)->Arg(100'000)->Iterations(1)->Unit(benchmark::kMillisecond);
