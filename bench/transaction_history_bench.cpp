// The user's whole history as the server sends it (10 000 and 100 000 rows):
// reading the JSON bytes into records, the recent-list and disk-cache step of
// a full fetch, and formatting every amount. simdjson parsing the same bytes
// (its DOM, and a walk over every row's fields) gives the yardstick.
#include "core/platform/linux/settings_preferences_store.h"
#include "core/platform/platform_registry.h"
#include "features/transactions/models/transaction_rows.h"
#include "features/transactions/services/transaction_api_service.h"
#include "features/transactions/utils/format_zelk_amount.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <simdjson.h>

namespace {
// Rows shaped like the stand-in server's answer: camelCase, with the type and
// the category nested, over three years, a few with a place or an attachment.
QByteArray historyJson(int count)
{
    static QHash<int, QByteArray> built;
    if (built.contains(count))
        return built.value(count);
    const char* types[] = {
        R"({"id":1,"value":{"fr":"Dépense","en":"Expense"},"is_transfer":false,"status":"active","date_creation":"2025-01-01T00:00:00.000Z"})",
        R"({"id":2,"value":{"fr":"Revenu","en":"Income"},"is_transfer":false,"status":"active","date_creation":"2025-01-01T00:00:00.000Z"})",
    };
    const char* categories[] = {
        R"({"id":1,"value":{"fr":"Alimentation","en":"Food"},"type":"expense","code":"food","status":"active","userId":null,"isGlobal":true,"photoUrl":null})",
        R"({"id":2,"value":{"fr":"Transport","en":"Transport"},"type":"expense","code":"transport","status":"active","userId":null,"isGlobal":true,"photoUrl":null})",
        R"({"id":6,"value":{"fr":"Salaire","en":"Salary"},"type":"income","code":"salary","status":"active","userId":null,"isGlobal":true,"photoUrl":null})",
    };
    const char* descriptions[] = {"Courses au marché", "Taxi-be ligne 119", "Salaire de mars",
                                  "Café \\\"Le Glacier\\\"", "Loyer"};
    const qint64 start = QDateTime(QDate(2023, 1, 1), QTime(8, 0), Qt::UTC).toMSecsSinceEpoch();
    QByteArray json = "[";
    json.reserve(qsizetype(count) * 720);
    for (int i = 0; i < count; ++i) {
        const int kind = i % 7 == 0 ? 1 : 0;
        const QByteArray date =
            QDateTime::fromMSecsSinceEpoch(start + qint64(i) * 947'000 * (100'000 / count), Qt::UTC)
                .toString(Qt::ISODateWithMs)
                .toUtf8();
        const double montant = kind ? 850000 : 1500 + (i % 977) * 25 + (i % 3 == 0 ? 0.5 : 0);
        QByteArray row =
            "{\"id\":" + QByteArray::number(i + 1) +
            ",\"userId\":1,\"typeId\":" + QByteArray::number(kind + 1) +
            ",\"montant\":" + QByteArray::number(montant, 'g', 12) + ",\"description\":\"" +
            descriptions[i % 5] + "\",\"dateTransaction\":\"" + date + "\",\"dateCreation\":\"" + date +
            "\",\"categorieId\":" +
            (kind    ? "6"
             : i % 2 ? "1"
                     : "2") +
            ",\"walletId\":" + QByteArray::number(1 + i % 3) +
            ",\"walletReceiverId\":null,\"fee\":null,\"isFeeInternal\":null,\"isFeeExternal\":null,"
            "\"recurringId\":null,\"placeId\":null,";
        row +=
            i % 50 == 0
                ? R"("place":{"id":4,"name":"Marché d'Analakely","address":"Antananarivo","latitude":-18.905,"longitude":47.525},)"
                : "\"place\":null,";
        row +=
            i % 40 == 0
                ? R"("files":[{"id":)" + QByteArray::number(i) +
                      R"(,"originalName":"recu.jpg","mimeType":"image/jpeg","size":20480,"dateCreation":")" +
                      date + "\"}],"
                : "\"files\":[],";
        row += QByteArray("\"type\":") + types[kind] + ",\"categorie\":" + categories[kind ? 2 : i % 2] + "}";
        if (i > 0)
            json += ',';
        json += row;
    }
    json += ']';
    built.insert(count, json);
    return json;
}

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

void describe(benchmark::State& state, const QByteArray& json)
{
    state.counters["rows"] = double(state.range(0));
    state.counters["MB"] = double(json.size()) / 1e6;
}
} // namespace

// getUserTransactions without the network: the answer's bytes into records.
static void BM_ReadHistoryIntoRecords(benchmark::State& state)
{
    const QByteArray json = historyJson(int(state.range(0)));
    for (auto _ : state) {
        std::optional<TransactionRows> rows = TransactionRows::read(json);
        benchmark::DoNotOptimize(rows);
        // Freeing the records is not part of reading them.
        state.PauseTiming();
        rows.reset();
        state.ResumeTiming();
    }
    describe(state, json);
}

// The same bytes parsed by simdjson into its DOM (given its padded copy once,
// so that the figure is its parsing alone).
static void BM_SimdjsonParse(benchmark::State& state)
{
    const QByteArray json = historyJson(int(state.range(0)));
    const simdjson::padded_string padded(json.constData(), size_t(json.size()));
    simdjson::dom::parser parser;
    for (auto _ : state) {
        simdjson::dom::element document;
        if (parser.parse(padded).get(document))
            state.SkipWithError("simdjson failed");
        benchmark::DoNotOptimize(document);
    }
    describe(state, json);
}

// simdjson's DOM parse plus a walk reading the fields a record needs.
static void BM_SimdjsonParseAndWalk(benchmark::State& state)
{
    const QByteArray json = historyJson(int(state.range(0)));
    const simdjson::padded_string padded(json.constData(), size_t(json.size()));
    simdjson::dom::parser parser;
    for (auto _ : state) {
        simdjson::dom::element document;
        if (parser.parse(padded).get(document))
            state.SkipWithError("simdjson failed");
        double sum = 0;
        size_t text = 0;
        for (simdjson::dom::element row : document.get_array()) {
            sum += double(int64_t(row["id"])) + double(row["montant"]) + double(int64_t(row["walletId"]));
            text +=
                std::string_view(row["dateTransaction"]).size() + std::string_view(row["description"]).size();
            text += std::string_view(row["categorie"]["status"]).size();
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
    const QByteArray json = historyJson(int(state.range(0)));
    const TransactionRows rows = TransactionRows::read(json);
    for (auto _ : state) {
        TransactionApiService::storeFullFetch(1, rows);
        QCoreApplication::removePostedEvents(&TransactionApiService::historyChanges());
    }
    describe(state, json);
}

static void BM_FormatEveryAmount(benchmark::State& state)
{
    const QByteArray json = historyJson(int(state.range(0)));
    const QList<Transaction> rows = TransactionRows::read(json).rows();
    const std::optional<QString> currency = QStringLiteral("MGA");
    for (auto _ : state) {
        qsizetype total = 0;
        for (const Transaction& t : rows)
            total += formatZelkAmount(currency, t.montant).size();
        benchmark::DoNotOptimize(total);
    }
    describe(state, json);
}

BENCHMARK(BM_ReadHistoryIntoRecords)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SimdjsonParse)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SimdjsonParseAndWalk)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_StoreFullFetch)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FormatEveryAmount)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);
