// Subscription detection over a whole history of 100 000 rows: turning the
// rows into payments, and the analysis that runs after every change, both as
// most users have it (a few watched categories) and when every expense
// category is tracked (every payment is grouped, split and sorted).
#include "core/utils/local_time.h"
#include "features/subscriptions/utils/subscription_detection.h"

#include <benchmark/benchmark.h>

namespace {
// The weights add up to 100, so the list built from them has 100 slots and a weight reads directly
// as a percentage. A null code leaves the category's code unset, so it carries its names only. A
// row's id is its position plus one, and the watched-categories benchmark names id 10, the telecom
// row, by number: reordering this table changes what that benchmark tracks.
struct CategorySpec {
    const char* fr;
    const char* en;
    const char* code;
    int weight; // share of the expenses, in rows out of 100
};

// Everyday spending dominates; subscriptions are a small part of a history.
const CategorySpec kCategories[] = {
    {"Alimentation", "Food", "food", 30},
    {"Transport", "Transport", "transport", 18},
    {"Santé", "Health", "health", 5},
    {"Loisirs", "Leisure", "leisure", 8},
    {"Divers", "Misc", "misc", 10},
    {"Vêtements", "Clothes", "clothes", 5},
    {"Éducation", "Education", "education", 4},
    {"Maison", "Home", "home", 6},
    {"Cadeaux", "Gifts", "gifts", 3},
    {"Internet & Mobile", "Internet & Mobile", "telecom", 6},
    {"Abonnements", "Subscriptions", "subscriptions", 3},
    {"Prime Video", "Prime Video", nullptr, 2},
};

const char* kDescriptions[] = {
    "Courses au marché",   "Taxi-be ligne 119",  "Pharmacie",           "Cinéma Plaza",
    "Épicerie du coin",    "Netflix mars",       "Spotify premium",     "Canal+ Afrique",
    "Recharge Telma 5000", "Loyer janvier",      "Café \"Le Glacier\"", "Essence Jovenna",
    "Boulangerie",         "Frais de scolarité", "Cadeau anniversaire", "Deezer",
    "Abonnement Starlink", "Facture Jirama",     "Resto midi",          "",
};

// Builds the same rows for a given count on every run: each field comes from the row's index
// through remainders, with no random source. The count must be above zero, since the time step is
// divided by it.
QList<Transaction> history(int count)
{
    QList<SharedOptional<TransactionCategory>> categories;
    // Each category's index is repeated as often as its weight: slots 0 to 29 hold food, 30 to 47
    // transport, and so on. Picking a slot evenly then picks a category by its share.
    QList<int> byWeight;
    for (int c = 0; c < int(std::size(kCategories)); ++c) {
        TransactionCategory category;
        category.id = c + 1;
        category.value = {{QStringLiteral("fr"), QString::fromUtf8(kCategories[c].fr)},
                          {QStringLiteral("en"), QString::fromUtf8(kCategories[c].en)}};
        category.type = QStringLiteral("expense");
        if (kCategories[c].code)
            category.code = QString::fromLatin1(kCategories[c].code);
        category.status = QStringLiteral("active");
        categories.append(category);
        for (int w = 0; w < kCategories[c].weight; ++w)
            byWeight.append(c);
    }
    TransactionCategory salary;
    salary.id = 99;
    salary.value = {{QStringLiteral("fr"), QStringLiteral("Salaire")},
                    {QStringLiteral("en"), QStringLiteral("Salary")}};
    salary.type = QStringLiteral("income");
    const SharedOptional<TransactionCategory> income(salary);

    QList<SharedOptional<Wallet>> wallets;
    for (const char* devise : {"MGA", "MGA", "EUR"}) {
        Wallet wallet;
        // The id is read before the wallet is appended, so ids run from 1 and match the walletId
        // the rows compute as 1 + i % 3.
        wallet.id = wallets.size() + 1;
        wallet.name = QStringLiteral("Wallet %1").arg(wallet.id);
        wallet.devise = QString::fromLatin1(devise);
        wallets.append(wallet);
    }
    TransactionType expense;
    expense.id = 1;
    TransactionType transfer;
    transfer.id = 3;
    transfer.isTransfer = true;
    const SharedOptional<TransactionType> expenseType(expense);
    const SharedOptional<TransactionType> transferType(transfer);

    // About five years back from the benchmark's "now", several rows a day,
    // with the local offset the rows read from the server carry.
    const qint64 start = QDateTime(QDate(2021, 1, 1), QTime(4, 0), Qt::UTC).toMSecsSinceEpoch();
    // For 100 000 rows the step is 1 576 800 ms, a little over 26 minutes, or about 55 rows a day.
    // The qint64 matters: five years in milliseconds do not fit in 32 bits.
    const qint64 step = qint64(5 * 365) * 86'400'000 / count;
    QList<Transaction> rows;
    rows.reserve(count);
    for (int i = 0; i < count; ++i) {
        Transaction t;
        t.id = count - i; // the server sends the newest first
        // Ids and dates fall together: row 0 has the highest id and the latest date, and the last
        // row has id 1 and falls exactly on the start.
        t.dateTransaction = LocalTime::fromEpochMs(start + step * (count - 1 - i));
        t.walletId = 1 + i % 3;
        t.wallet = wallets[i % 3];
        // Amounts run from 1000 to 25 400 in steps of 25 and repeat after 977 rows.
        t.montant = 1000 + (i % 977) * 25;
        if (i % 5 == 0)
            t.fee = 100;
        // 7 shares no factor with the 20 descriptions, so 20 consecutive rows use each one once,
        // the empty text included: rows 0, 1 and 2 take entries 0, 7 and 14.
        t.description = QString::fromUtf8(kDescriptions[(i * 7) % std::size(kDescriptions)]);
        // The salary test comes first, so a row divisible by both 13 and 31, such as 403, is a
        // salary and not a transfer. Of 100 000 rows, 7693 are salaries, 2977 transfers and 89 330
        // ordinary expenses. Salaries share the expense transaction type; their category is what
        // marks them as income.
        if (i % 13 == 0) {
            t.type = expenseType;
            t.categorie = income;
        } else if (i % 31 == 0) {
            t.type = transferType;
            // The receiver is the next wallet in the cycle, so it differs from the sender: row 31
            // goes from wallet 2 to wallet 3. Transfers get no category.
            t.walletReceiverId = 1 + (i + 1) % 3;
        } else {
            t.type = expenseType;
            // 37 shares no factor with 100, so the index reaches every slot: row 1 takes slot 37
            // (transport), row 2 slot 74 (clothes). As 20 divides 100, a given slot meets the same
            // description each time.
            t.categorie = categories[byWeight[(i * 37) % byWeight.size()]];
        }
        rows.append(t);
    }
    return rows;
}

QList<SubscriptionPayment> paymentsOf(const QList<Transaction>& rows)
{
    QList<SubscriptionPayment> payments;
    // A row gives at most one payment, so the row count is an upper bound and the list does not
    // grow while it is filled. Rows that give none are skipped.
    payments.reserve(rows.size());
    for (const Transaction& row : rows) {
        if (auto payment = SubscriptionPayment::fromTransaction(row))
            payments.append(std::move(*payment));
    }
    return payments;
}

// A fixed instant, so that the analysis does not depend on the day it runs. It lies some hours
// after the newest generated row, which falls early on the same day in UTC.
const QDateTime kNow = LocalTime::toLocal(QDateTime(QDate(2025, 12, 31), QTime(15, 0), Qt::UTC));
} // namespace

// The history is built before the timed loop. Each timed pass covers the conversion and the
// freeing of its result, a temporary that dies inside the loop.
static void BM_PaymentsFromHistory(benchmark::State& state)
{
    const QList<Transaction> rows = history(int(state.range(0)));
    for (auto _ : state)
        benchmark::DoNotOptimize(paymentsOf(rows));
}
BENCHMARK(BM_PaymentsFromHistory)->Arg(100000)->Unit(benchmark::kMillisecond);

namespace {
void runAnalysis(benchmark::State& state, const QList<SubscriptionPayment>& payments,
                 const SubscriptionSettings& settings)
{
    // Declared outside the loop so that the last pass's count can be reported once timing has
    // ended.
    qsizetype found = 0;
    for (auto _ : state) {
        const QList<DetectedSubscription> subscriptions = analyzeSubscriptions(payments, settings, kNow);
        found = subscriptions.size();
        benchmark::DoNotOptimize(subscriptions);
    }
    state.counters["payments"] = double(payments.size());
    state.counters["subscriptions"] = double(found);
}
} // namespace

static void BM_AnalyzeWatchedCategories(benchmark::State& state)
{
    // The recognised categories, and the telecom one that the user tracks.
    runAnalysis(state, paymentsOf(history(int(state.range(0)))),
                SubscriptionSettings().copyWith(QSet<qint64>{10}));
}
BENCHMARK(BM_AnalyzeWatchedCategories)->Arg(100000)->Unit(benchmark::kMillisecond);

static void BM_AnalyzeEveryCategoryTracked(benchmark::State& state)
{
    const QList<SubscriptionPayment> payments = paymentsOf(history(int(state.range(0))));
    // The ids are gathered from the payments themselves, so the set follows the category table
    // without a second list to maintain.
    QSet<qint64> all;
    for (const SubscriptionPayment& payment : payments)
        all.insert(payment.categoryId);
    runAnalysis(state, payments, SubscriptionSettings().copyWith(all));
}
BENCHMARK(BM_AnalyzeEveryCategoryTracked)->Arg(100000)->Unit(benchmark::kMillisecond);

namespace {
// What is stored: the payments of watched categories.
QList<SubscriptionPayment> storedPayments(int count)
{
    // Not reserved to the full size, because the category test decides how many payments stay.
    QList<SubscriptionPayment> stored;
    for (const SubscriptionPayment& payment : paymentsOf(history(count))) {
        if (isTrackedCategory(payment.categoryId, payment.categoryName, {}, payment.categoryCode))
            stored.append(payment);
    }
    return stored;
}
} // namespace

static void BM_WritePaymentsRecord(benchmark::State& state)
{
    const QList<SubscriptionPayment> stored = storedPayments(int(state.range(0)));
    for (auto _ : state)
        benchmark::DoNotOptimize(SubscriptionPayment::recordText(stored));
    state.counters["stored"] = double(stored.size());
}
BENCHMARK(BM_WritePaymentsRecord)->Arg(100000)->Unit(benchmark::kMillisecond);

static void BM_ReadPaymentsRecord(benchmark::State& state)
{
    // The text comes from the writer measured above, so both benchmarks work on the same record
    // and their times can be compared. Writing it stays outside the timing.
    const QList<SubscriptionPayment> stored = storedPayments(int(state.range(0)));
    const QString text = SubscriptionPayment::recordText(stored);
    for (auto _ : state)
        benchmark::DoNotOptimize(SubscriptionPayment::fromRecordText(text));
    state.counters["stored"] = double(stored.size());
}
BENCHMARK(BM_ReadPaymentsRecord)->Arg(100000)->Unit(benchmark::kMillisecond);
