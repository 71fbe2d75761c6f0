// The user's whole history as the server sends it (10 000 and 100 000 rows of
// the shared sample, nested wallets included): reading the bytes into
// records, freeing included, also the first read of the process; the
// recent-list and disk-cache step of a full fetch; formatting every amount.
// simdjson on the same bytes is the yardstick: its parser made once and
// reused, as its authors advise, over enough iterations.
#include "core/platform/platform_registry.h"
#include "core/utils/format_zelk_amount.h"
#include "core/utils/keep_freed_memory.h"
#include "features/transactions/models/transaction_rows.h"
#include "features/transactions/services/transaction_api_service.h"
#include "history_sample.h"
#include "platform/linux/settings_preferences_store.h"

#include <QCoreApplication>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <simdjson.h>

namespace {
void installPreferences()
{
    static int argc = 1;
    static char name[] = "transaction_history_bench";
    static char* argv[] = {name, nullptr};
    static QCoreApplication app(argc, argv);
    static QTemporaryDir dir;
    static bool done = false;
    if (done)
        return;
    PlatformRegistry registry;
    registry.preferences =
        std::make_shared<SettingsPreferencesStore>(dir.filePath(QStringLiteral("prefs.ini")));
    Platform::install(registry);
    done = true;
}

// The memory policy the App sets at start: freed memory kept for the next read.
void keepFreedMemory()
{
    static const bool done = (KeepFreedMemory::install(), true);
    (void)done;
}

void describe(benchmark::State& state, const QByteArray& json)
{
    state.counters["rows"] = double(state.range(0));
    state.counters["MB"] = double(json.size()) / 1e6;
}

// What a start waits for: the answer's (or a cache's) bytes into records, and
// the records freed again.
void readAndFree(benchmark::State& state)
{
    keepFreedMemory();
    const QByteArray& json = HistorySample::json(int(state.range(0)));
    for (auto _ : state) {
        std::optional<TransactionRows> rows = TransactionRows::read(json);
        benchmark::DoNotOptimize(rows);
        rows.reset();
    }
    describe(state, json);
}
} // namespace

// The first run of the process pays for fresh memory.
static void BM_ReadHistoryFirstTime(benchmark::State& state)
{
    readAndFree(state);
}

static void BM_ReadHistoryIntoRecords(benchmark::State& state)
{
    readAndFree(state);
}

// The download's way: the bytes fed in pieces of 64 KiB as the network gives
// them with the announced length, only the 50 newest rows' texts kept.
static void BM_ReadHistoryAsItArrives(benchmark::State& state)
{
    keepFreedMemory();
    const QByteArray& json = HistorySample::json(int(state.range(0)));
    for (auto _ : state) {
        TransactionRowsReader reader(50);
        for (qsizetype at = 0; at < json.size(); at += 65536)
            reader.feed(QByteArrayView(json).sliced(at, std::min<qsizetype>(65536, json.size() - at)),
                        json.size());
        std::optional<TransactionRows> rows = reader.finish();
        benchmark::DoNotOptimize(rows);
        rows.reset();
    }
    describe(state, json);
}

// simdjson's DOM of the same bytes: parser and padded buffer made once and
// reused (a fresh 100 MB buffer per run costs more in page faults on this
// machine than the parse itself, and a streaming reader reuses its buffer).
static void BM_SimdjsonParse(benchmark::State& state)
{
    const QByteArray& json = HistorySample::json(int(state.range(0)));
    simdjson::dom::parser parser;
    const simdjson::padded_string padded(json.constData(), size_t(json.size()));
    // Its buffers are sized by a first parse, outside the timing.
    if (simdjson::dom::element warm; parser.parse(padded).get(warm))
        state.SkipWithError("simdjson failed");
    for (auto _ : state) {
        simdjson::dom::element document;
        if (parser.parse(padded).get(document))
            state.SkipWithError("simdjson failed");
        benchmark::DoNotOptimize(document);
    }
    describe(state, json);
}

// simdjson's DOM plus a walk over the fields a record is made of.
static void BM_SimdjsonParseAndWalk(benchmark::State& state)
{
    const QByteArray& json = HistorySample::json(int(state.range(0)));
    simdjson::dom::parser parser;
    const simdjson::padded_string padded(json.constData(), size_t(json.size()));
    // Its buffers are sized by a first parse, outside the timing.
    if (simdjson::dom::element warm; parser.parse(padded).get(warm))
        state.SkipWithError("simdjson failed");
    for (auto _ : state) {
        simdjson::dom::element document;
        if (parser.parse(padded).get(document))
            state.SkipWithError("simdjson failed");
        double sum = 0;
        size_t text = 0;
        for (simdjson::dom::element row : document.get_array()) {
            sum += double(int64_t(row["id"])) + double(row["montant"]) + double(int64_t(row["walletId"]));
            text += std::string_view(row["dateTransaction"]).size();
            if (std::string_view description; !row["description"].get(description))
                text += description.size();
            text += std::string_view(row["wallet"]["name"]).size();
            text += std::string_view(row["type"]["status"]).size();
        }
        benchmark::DoNotOptimize(sum);
        benchmark::DoNotOptimize(text);
    }
    describe(state, json);
}

// After a full fetch: the full list kept, the recent list and its disk copy.
static void BM_StoreFullFetch(benchmark::State& state)
{
    installPreferences();
    const QByteArray& json = HistorySample::json(int(state.range(0)));
    const TransactionRows rows = TransactionRows::read(json);
    for (auto _ : state) {
        TransactionApiService::storeFullFetch(1, rows);
        QCoreApplication::removePostedEvents(&TransactionApiService::historyChanges());
    }
    describe(state, json);
}

static void BM_FormatEveryAmount(benchmark::State& state)
{
    const QList<Transaction>& rows = HistorySample::rows(int(state.range(0)));
    const std::optional<QString> currency = QStringLiteral("MGA");
    for (auto _ : state) {
        qsizetype total = 0;
        for (const Transaction& t : rows)
            total += formatZelkAmount(currency, t.montant).size();
        benchmark::DoNotOptimize(total);
    }
    state.counters["rows"] = double(state.range(0));
}

// Registered first, so that nothing has warmed the allocator before it.
BENCHMARK(BM_ReadHistoryFirstTime)->Arg(100000)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ReadHistoryIntoRecords)->Arg(10000)->Arg(100000)->MinTime(2.0)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ReadHistoryAsItArrives)->Arg(100000)->MinTime(2.0)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SimdjsonParse)->Arg(10000)->Arg(100000)->MinTime(2.0)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SimdjsonParseAndWalk)->Arg(10000)->Arg(100000)->MinTime(2.0)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_StoreFullFetch)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FormatEveryAmount)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);
