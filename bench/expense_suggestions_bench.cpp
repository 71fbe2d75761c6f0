// Suggestions while the user types a description over a long history: the
// index built when the history changes, then one lookup per keystroke.
#include "features/transactions/utils/expense_suggestions.h"

#include <QTimeZone>
#include <benchmark/benchmark.h>

namespace {
// 100 000 expenses over about 20 000 distinct descriptions, a few frequent.
QList<Transaction> history(int count)
{
    const QStringList words = {QStringLiteral("Café"),      QStringLiteral("Taxi"),
                               QStringLiteral("Épicerie"),  QStringLiteral("Marché"),
                               QStringLiteral("Pharmacie"), QStringLiteral("Boulangerie"),
                               QStringLiteral("Jirama"),    QStringLiteral("Essence"),
                               QStringLiteral("Resto"),     QStringLiteral("Cinéma")};
    const QDateTime start(QDate(2020, 1, 1), QTime(8, 0), QTimeZone("Indian/Antananarivo"));
    QList<Transaction> rows;
    rows.reserve(count);
    // Every field derives from i, so each call with the same count gives the same rows, oldest
    // first.
    for (int i = 0; i < count; ++i) {
        Transaction t;
        t.id = i + 1;
        t.montant = 1000 + (i % 17) * 250;
        // One row in seven takes variant 0. The others repeat every 2000 rows: rows 1 and 2001
        // both read "Taxi Café n°1".
        const int variant = (i % 7 == 0) ? 0 : i % 2000;
        // The two words are filled in together, then the number takes the remaining %3.
        t.description = QStringLiteral("%1 %2 n°%3")
                            .arg(words.at(i % words.size()), words.at((i / 10) % words.size()))
                            .arg(variant);
        // Widened before multiplying: an int product would overflow past about 1.2 million rows.
        t.dateTransaction = start.addSecs(qint64(i) * 1777);
        t.walletId = 1 + i % 3;
        rows.append(t);
    }
    return rows;
}

// One description typed letter by letter, the space included, without the accent that the
// history's "Café" carries.
const QStringList kKeystrokes = {QStringLiteral("ca"),       QStringLiteral("caf"),
                                 QStringLiteral("cafe"),     QStringLiteral("cafe "),
                                 QStringLiteral("cafe t"),   QStringLiteral("cafe ta"),
                                 QStringLiteral("cafe tax"), QStringLiteral("cafe taxi")};
} // namespace

static void BM_SuggestionsPerKeystroke(benchmark::State& state)
{
    // Built outside the timed loop, so only the lookups are measured.
    const ExpenseSuggestionIndex index(history(int(state.range(0))));
    qsizetype key = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(index.suggest(kKeystrokes.at(key)));
        // Wraps after the eighth text, so the reported time is an average over short and long
        // queries.
        key = (key + 1) % kKeystrokes.size();
    }
}
BENCHMARK(BM_SuggestionsPerKeystroke)->Arg(100000)->Unit(benchmark::kMillisecond);

static void BM_SuggestionsIndexBuild(benchmark::State& state)
{
    // The rows are made once; each iteration then times building an index and destroying it.
    const QList<Transaction> rows = history(int(state.range(0)));
    for (auto _ : state)
        benchmark::DoNotOptimize(ExpenseSuggestionIndex(rows));
}
BENCHMARK(BM_SuggestionsIndexBuild)->Arg(100000)->Unit(benchmark::kMillisecond);

static void BM_SuggestionsOneShot(benchmark::State& state)
{
    // Here the whole history is handed over with the query at each iteration, with no index kept
    // between calls.
    const QList<Transaction> rows = history(int(state.range(0)));
    for (auto _ : state)
        benchmark::DoNotOptimize(buildExpenseSuggestions(rows, QStringLiteral("cafe")));
}
BENCHMARK(BM_SuggestionsOneShot)->Arg(100000)->Unit(benchmark::kMillisecond);
