// Export of a large history to a CSV file: building the text, encoding it and
// writing the file atomically.
#include "features/transactions/utils/transactions_csv.h"

#include <QTemporaryDir>
#include <benchmark/benchmark.h>

namespace {
// Rows go from oldest to newest, and the texts include what a CSV writer must handle: semicolons,
// commas, quotes, a line break and a leading equals sign.
QList<Transaction> history(int count)
{
    const QTimeZone zone("Indian/Antananarivo");
    Wallet cash;
    cash.id = 1;
    cash.name = QStringLiteral("Espèces");
    cash.devise = QStringLiteral("MGA");
    Wallet bank = cash;
    bank.id = 2;
    bank.name = QStringLiteral("Banque; compte courant");
    TransactionCategory food;
    food.id = 1;
    food.type = QStringLiteral("expense");
    food.value = {{QStringLiteral("fr"), QStringLiteral("Alimentation")},
                  {QStringLiteral("en"), QStringLiteral("Food")}};
    const QStringList descriptions = {QStringLiteral("Courses au marché"),
                                      QStringLiteral("Taxi-be \"ligne 119\""), QStringLiteral("=SUM(A1:A9)"),
                                      QStringLiteral("Café, croissant"), QStringLiteral("Loyer\navril")};
    QList<Transaction> rows;
    rows.reserve(count);
    const QDateTime start(QDate(2020, 1, 1), QTime(8, 0), zone);
    for (int i = 0; i < count; ++i) {
        Transaction t;
        t.id = i + 1;
        // Every third amount is whole; the others end in .5, as in 1235.5 for row 1, so both
        // number forms are written.
        t.montant = (i % 3 == 0) ? 1500 : 1234.5 + i % 100;
        t.description = descriptions.at(i % descriptions.size());
        // Steps of 1777 seconds, just under half an hour, spread 100 000 rows over more than five
        // and a half years.
        t.dateTransaction = start.addSecs(qint64(i) * 1777);
        t.walletId = i % 2 ? 1 : 2;
        t.wallet = i % 2 ? cash : bank;
        if (i % 4)
            t.categorie = food;
        // Descriptions also repeat every five rows, so the rows with a fee all carry the first
        // one.
        if (i % 5 == 0)
            t.fee = 200;
        rows.append(t);
    }
    return rows;
}
} // namespace

// The second argument becomes the writer's flag, so the two registrations time both settings.
// Every pass writes to the same path: after the first, each one replaces an existing file. The
// directory is removed with its object, after timing.
static void BM_ExportCsvToFile(benchmark::State& state)
{
    const QList<Transaction> rows = history(int(state.range(0)));
    const QTimeZone zone("Indian/Antananarivo");
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("export.csv"));
    for (auto _ : state)
        writeTransactionsCsv(path, rows, state.range(1) != 0, zone);
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_ExportCsvToFile)->Args({100000, 1})->Args({100000, 0})->Unit(benchmark::kMillisecond);

// The text alone, without encoding and writing.
static void BM_BuildCsvText(benchmark::State& state)
{
    // The flag below is fixed to true, so compare this time with the file export whose second
    // argument is 1.
    const QList<Transaction> rows = history(int(state.range(0)));
    const QTimeZone zone("Indian/Antananarivo");
    for (auto _ : state)
        benchmark::DoNotOptimize(buildTransactionsCsv(rows, true, zone));
}
BENCHMARK(BM_BuildCsvText)->Arg(100000)->Unit(benchmark::kMillisecond);
