/*
 * Filters a transaction history by period, kind, wallet and typed text, and turns the rows kept
 * into money totals, day groups and day labels. The free functions work on whole transactions,
 * while `HistoryIndex` first boils each row down to a small `Facts` record and a folded search
 * text. `prepare` must come first: it fills the facts and the newest-first order. `filter` then
 * returns row numbers into that list, which `totals` and `days` take. Search texts are built on
 * background threads from the index's own members, so whatever replaces those members stops the
 * build first. The free functions and the index apply the same rules in two places, and a change
 * to one belongs in the other.
 */
#include "features/transactions/utils/desktop_history.h"

#include "core/localization/app_locale.h"
#include "core/localization/text_tables.h"
#include "core/platform/clock.h"
#include "core/platform/platform_registry.h"
#include "core/utils/date_pattern.h"
#include "core/utils/format_zelk_amount.h"
#include "features/transactions/utils/search_query.h"
#include "features/transactions/utils/transaction_flow.h"
#include "features/transactions/utils/transaction_search.h"
#include "features/transactions/utils/wallet_month_totals.h"

#include <QHash>
#include <QLocale>
#include <QThreadPool>
#include <QtConcurrent/QtConcurrentMap>
#include <algorithm>
#include <cmath>
#include <limits>
#include <numeric>

namespace {
// Takes months below 1 so callers can subtract without minding the year: (2025, -1) becomes month
// 11 of 2024. Months above 12 are not wrapped and would give an invalid date.
QDate firstOfMonth(int year, int month)
{
    // Month 0 is December of the previous year, -1 November, and so on.
    while (month < 1) {
        month += 12;
        --year;
    }
    return QDate(year, month, 1);
}

// As `texts += normalizeSearchText(text)`, without a folded copy of a text in ASCII.
void appendFolded(QString& texts, const QString& text)
{
    const bool ascii = std::all_of(text.cbegin(), text.cend(), [](QChar c) { return c.unicode() < 0x80; });
    if (!ascii) {
        texts += normalizeSearchText(text);
        return;
    }
    const qsizetype from = texts.size();
    texts += text;
    // Only the part just appended is lowered; what stood in `texts` before is folded already.
    for (QChar* c = texts.data() + from; c != texts.data() + texts.size(); ++c) {
        if (c->unicode() >= u'A' && c->unicode() <= u'Z')
            *c = QChar(c->unicode() + (u'a' - u'A'));
    }
}

// Bits of `Facts::kind`, free to combine: a transfer with an expense category carries both.
// `passes` decides which one wins.
enum KindBits : quint8 { kTransfer = 1, kExpenseCategory = 2, kIncomeCategory = 4, kFeeExternal = 8 };
// A row's wallet as the index keeps it when it has none, and a filter's wallet that no row has.
constexpr qint32 kNoWallet = -1;
// Differs from `kNoWallet` on purpose: with -1 here, filtering by a wallet that no row has would
// match the rows that have no wallet at all.
constexpr qint32 kUnknownWallet = -2;

// The first and the day after the last calendar day of the period (Julian days).
// A row's day as the index keeps it: its Julian day in 32 bits, the lowest
// value for no date (never inside a period, as an invalid date's day is not).
constexpr qint32 kNoDay = std::numeric_limits<qint32>::min();

// Clamping keeps a far-off date at the end of the 32-bit range instead of letting it wrap round to
// the other side of the period bounds.
qint32 packedDay(const QDate& date)
{
    const qint64 day = date.isValid() ? date.toJulianDay() : kNoDay;
    return qint32(std::clamp<qint64>(day, kNoDay, std::numeric_limits<qint32>::max()));
}

// Gives back an invalid date for `kNoDay`, so rows without a date fall into one group of their own
// in `days`.
QDate unpackedDay(qint32 day)
{
    return day == kNoDay ? QDate() : QDate::fromJulianDay(day);
}

// The threads that build the search texts: a pool of their own, as the
// painter spreads large fills over the global pool and waits for them, and a
// frame must not wait behind texts being built.
QThreadPool& searchBuildPool()
{
    static QThreadPool pool;
    return pool;
}

// The range is half open: the first day is in, the second is not. On 15 January 2025, `lastMonth`
// runs from 1 December 2024 up to, but without, 1 January 2025, and `threeMonths` starts on 1
// November 2024. The other periods have no upper end, so rows dated after today still belong to
// them.
std::pair<qint64, qint64> periodDays(HistoryPeriod period, const QDate& today)
{
    constexpr qint64 kOpen = std::numeric_limits<qint64>::max();
    switch (period) {
    case HistoryPeriod::all:
        return {std::numeric_limits<qint64>::min(), kOpen};
    case HistoryPeriod::month:
        return {firstOfMonth(today.year(), today.month()).toJulianDay(), kOpen};
    case HistoryPeriod::lastMonth:
        return {firstOfMonth(today.year(), today.month() - 1).toJulianDay(),
                firstOfMonth(today.year(), today.month()).toJulianDay()};
    case HistoryPeriod::threeMonths:
        return {firstOfMonth(today.year(), today.month() - 2).toJulianDay(), kOpen};
    case HistoryPeriod::year:
        return {QDate(today.year(), 1, 1).toJulianDay(), kOpen};
    }
    return {std::numeric_limits<qint64>::min(), kOpen};
}

} // namespace

// The clock's time is moved to the clock's own time zone because callers take `date()` from it,
// and the calendar day depends on the zone. Without a clock, the system's local time serves.
QDateTime historyNow()
{
    if (const auto& clock = Platform::current().clock)
        return clock->now().toTimeZone(clock->timeZone());
    return QDateTime::currentDateTime();
}

namespace {
// A missing wallet and a wallet with an empty currency both count as MGA, so each row has a
// currency to be summed under.
QString walletCurrency(const SharedOptional<Wallet>& wallet)
{
    if (wallet && !wallet->devise.isEmpty())
        return wallet->devise;
    return QStringLiteral("MGA");
}
} // namespace

QString historyCurrencyOf(const Transaction& transaction)
{
    return walletCurrency(transaction.wallet);
}

bool historyIsTransfer(const Transaction& transaction)
{
    return transaction.type && transaction.type->isTransfer;
}

// Uses the calendar day each date has in its own time zone; neither side is converted here.
bool historyInPeriod(const QDateTime& date, HistoryPeriod period, const QDateTime& now)
{
    const auto [from, to] = periodDays(period, now.date());
    const qint64 day = date.date().toJulianDay();
    return day >= from && day < to;
}

// Being a transfer wins over the category, so a transfer is neither expense nor income. An
// external fee makes a row an expense whatever its category: with an income category it shows
// under both kinds.
bool historyOfKind(const Transaction& transaction, HistoryKind kind)
{
    const bool transfer = historyIsTransfer(transaction);
    const QString categoryType = transaction.categorie ? transaction.categorie->type : QString();
    switch (kind) {
    case HistoryKind::all:
        return true;
    case HistoryKind::expense:
        return !transfer && (categoryType == u"expense" || transaction.isFeeExternal.value_or(false));
    case HistoryKind::income:
        return !transfer && categoryType == u"income";
    case HistoryKind::transfer:
        return transfer;
    }
    return true;
}

// Either end of a transfer will do, so one transfer is found from the sending and from the
// receiving wallet.
bool historyInWallet(const Transaction& transaction, std::optional<qint64> walletId)
{
    if (!walletId)
        return true;
    return (transaction.wallet && transaction.wallet->id == *walletId) ||
           (transaction.walletReceiver && transaction.walletReceiver->id == *walletId);
}

// Same parts in the same order as `buildSearchTexts`, with the digits last. A missing part stays
// as an empty string, so its separating space remains.
QString historySearchText(const Transaction& transaction, const QString& languageCode)
{
    const std::optional<QString> currency =
        transaction.wallet ? std::optional<QString>(transaction.wallet->devise) : std::nullopt;
    const QStringList parts{
        transaction.description.value_or(QString()),
        transaction.categorie ? transaction.categorie->getName(languageCode) : QString(),
        transaction.wallet ? transaction.wallet->name : QString(),
        transaction.place ? transaction.place->name : QString(),
        formatZelkAmount(currency, transaction.montant),
        amountSearchDigits(transaction),
    };
    return normalizeSearchText(parts.join(u' '));
}

// Builds a whole index for a single call, sorting included; a caller that filters the same list
// repeatedly should keep a `HistoryIndex` instead. The rows come back newest first, not in the
// order of `history`.
QList<Transaction> filterHistory(const QList<Transaction>& history, const HistoryFilter& filter,
                                 const QString& languageCode, const QDateTime& now)
{
    HistoryIndex index;
    index.prepare(history, languageCode);
    QList<Transaction> kept;
    for (const int row : index.filter(filter, now))
        kept.append(history[row]);
    return kept;
}

namespace {
// The sums of each currency, in order of first appearance.
class CurrencySums {
  public:
    // A flow of zero registers nothing, so a currency that saw no money move cannot be chosen in
    // `totals`. Outgoing sums are stored as positive numbers.
    void add(const QString& currency, double flow)
    {
        if (flow > 0) {
            m_in[currency] += flow;
            if (!m_currencies.contains(currency))
                m_currencies.append(currency);
        } else if (flow < 0) {
            m_out[currency] += -flow;
            if (!m_outCurrencies.contains(currency))
                m_outCurrencies.append(currency);
        }
    }

    // Reports a single currency and leaves the others out, since amounts in different currencies
    // cannot be added. With 10 EUR in and 5 MGA out, the result is MGA with 0 in and 5 out. With
    // no flows, both sums are 0 and the currency keeps its default.
    HistoryTotals totals() const
    {
        QStringList currencies = m_currencies;
        for (const QString& currency : m_outCurrencies) {
            if (!currencies.contains(currency))
                currencies.append(currency);
        }
        // MGA sorts before the rest, which follow by code. Comparing MGA with itself must yield
        // false, or `std::sort` would lack the strict order it requires.
        std::sort(currencies.begin(), currencies.end(), [](const QString& a, const QString& b) {
            if (a == u"MGA" || b == u"MGA")
                return a == u"MGA" && b != u"MGA";
            return a < b;
        });
        HistoryTotals totals;
        if (!currencies.isEmpty())
            totals.currency = currencies.first();
        totals.moneyIn = m_in.value(totals.currency);
        totals.moneyOut = m_out.value(totals.currency);
        return totals;
    }

  private:
    QHash<QString, double> m_in;
    QHash<QString, double> m_out;
    QStringList m_currencies;
    QStringList m_outCurrencies;
};

// The days of the shown rows in order; `dayOf(i)`, `flowOf(i)` and `isMga(i)`
// describe the i-th shown row.
template <typename Day, typename Flow, typename IsMga>
QList<HistoryDay> groupByDay(qsizetype count, Day dayOf, Flow flowOf, IsMga isMga)
{
    // Only neighbouring rows are joined, so the rows must already be ordered by day; otherwise one
    // day would appear several times.
    QList<HistoryDay> days;
    for (qsizetype i = 0; i < count; ++i) {
        const QDate day = dayOf(i);
        // The third value is the place of the day's first row among the shown ones. Two rows on 5
        // May followed by one on 4 May give a day starting at 0 with count 2, then one starting at
        // 2 with count 1.
        if (days.isEmpty() || days.last().day != day)
            days.append({day, 0, int(i), 0});
        HistoryDay& current = days.last();
        // Other currencies are left out of the net, but their rows still count below.
        if (isMga(i))
            current.net += flowOf(i);
        ++current.count;
    }
    return days;
}

// Decides whether an earlier result can be narrowed: if one of these differs, rows that were left
// out before might now belong.
bool sameFiltersButQuery(const HistoryFilter& a, const HistoryFilter& b)
{
    return a.period == b.period && a.kind == b.kind && a.walletId == b.walletId;
}
} // namespace

// With a wallet, the flow is that wallet's view of the transaction; without one, it is the flow
// over the whole history, fee included.
double historyFlow(const Transaction& transaction, std::optional<qint64> walletId)
{
    return walletId ? WalletMonthTotals(walletId).netEffect(transaction)
                    : transactionFlowWithFee(transaction);
}

HistoryTotals historyTotals(const QList<Transaction>& rows, std::optional<qint64> walletId)
{
    CurrencySums sums;
    for (const Transaction& row : rows)
        sums.add(historyCurrencyOf(row), historyFlow(row, walletId));
    return sums.totals();
}

QList<HistoryDay> historyDays(const QList<Transaction>& rows, std::optional<qint64> walletId)
{
    return groupByDay(
        rows.size(), [&](qsizetype i) { return rows[i].dateTransaction.date(); },
        [&](qsizetype i) { return historyFlow(rows[i], walletId); },
        [&](qsizetype i) { return historyCurrencyOf(rows[i]) == u"MGA"; });
}

HistoryIndex::~HistoryIndex()
{
    // The build's function holds `this` and writes into `m_search`. Cancelling drops the runs not
    // yet started, but one under way goes on, so it must be waited for before the members are
    // destroyed.
    m_searchBuild.cancel();
    m_searchBuild.waitForFinished();
}

void HistoryIndex::prepare(const QList<Transaction>& rows, const QString& languageCode)
{
    // Compares the buffer, not the contents. `m_rows` keeps a share of the list, so its address
    // cannot be reused by another list, and a caller's edit detaches to a new one. `m_prepared`
    // covers a first call with an empty list, which would otherwise look the same as the empty
    // `m_rows`.
    const bool sameRows =
        m_prepared && m_rows.constData() == rows.constData() && m_rows.size() == rows.size();
    if (m_language != languageCode || !sameRows) {
        // The texts being built are for the rows and language that change.
        m_searchBuild.cancel();
        m_searchBuild.waitForFinished();
    }
    // A new language changes the category names in the texts, so those go, and so does the last
    // result, which was matched against them. Facts and order do not depend on the language and
    // stay valid.
    if (m_language != languageCode) {
        m_language = languageCode;
        m_search.clear();
        m_lastFilter.reset();
    }
    if (sameRows)
        return;
    m_rows = rows;
    m_prepared = true;
    m_search.clear();
    m_lastFilter.reset();
    m_currencies.clear();
    m_walletSlots.clear();
    m_count = size_t(rows.size());
    // Written in runs side by side: the arrays of a long history are first
    // touched there, and the system's work of mapping their pages is shared
    // between the threads too.
    m_facts = std::make_unique_for_overwrite<Facts[]>(m_count);
    // These arrays start with indeterminate values; `readFacts` must write every element of its
    // run before anything reads it.
    m_order = std::make_unique_for_overwrite<int[]>(m_count);
    m_positionOf = std::make_unique_for_overwrite<int[]>(m_count);
    const auto instants = std::make_unique_for_overwrite<qint64[]>(m_count);
    // Rounds up, so that leftover rows get a last, shorter run.
    std::vector<FactsRun> runs((m_count + kFactsRun - 1) / kFactsRun);
    QtConcurrent::blockingMap(runs, [&](FactsRun& run) {
        // A run learns its number from its address in the vector, which therefore must not change
        // size while the map is going on.
        const size_t from = size_t(&run - runs.data()) * kFactsRun;
        readFacts(run, from, std::min(from + kFactsRun, m_count), instants.get());
    });
    // The runs numbered the wallets and currencies they met on their own: one numbering for all.
    for (FactsRun& run : runs) {
        // Maps a run's own numbers to the common ones. If the first run met wallets 7 and 9, and
        // the second 9 and 4, both used 0 and 1; here the first keeps 0 and 1 while the second's
        // become 1 and 2.
        std::vector<qint32> walletSlots;
        for (const qint64 id : run.walletIds) {
            auto slot = m_walletSlots.find(id);
            if (slot == m_walletSlots.end())
                slot = m_walletSlots.insert(id, qint32(m_walletSlots.size()));
            walletSlots.push_back(*slot);
        }
        std::vector<quint16> currencies;
        for (const QString& currency : run.currencies) {
            qsizetype at = m_currencies.indexOf(currency);
            if (at < 0) {
                at = m_currencies.size();
                m_currencies.append(currency);
            }
            currencies.push_back(quint16(at));
        }
        for (size_t row = run.from; row < run.to; ++row) {
            Facts& facts = m_facts[row];
            // `kNoWallet` is negative and must be let through as it is, never used as an index.
            facts.wallet = facts.wallet == kNoWallet ? kNoWallet : walletSlots[size_t(facts.wallet)];
            facts.receiver = facts.receiver == kNoWallet ? kNoWallet : walletSlots[size_t(facts.receiver)];
            facts.currency = currencies[facts.currency];
        }
    }
    // Newest first. The sort is stable, so rows of the same instant keep their order from the list
    // and do not swap places between calls.
    std::stable_sort(m_order.get(), m_order.get() + m_count,
                     [&](int a, int b) { return instants[size_t(a)] > instants[size_t(b)]; });
    // The inverse of `m_order`: if the order is 2, 0, 1, then row 2 is at position 0, row 0 at 1
    // and row 1 at 2.
    for (size_t position = 0; position < m_count; ++position)
        m_positionOf[size_t(m_order[position])] = int(position);
}

// Runs on several threads at once without a lock: each call writes only its own run and the array
// elements from `from` up to `to`. The wallet and currency numbers it stores are local to the run
// until `prepare` renumbers them.
void HistoryIndex::readFacts(FactsRun& run, size_t from, size_t to, qint64* instants)
{
    run.from = from;
    run.to = to;
    // Nested records are shared between rows: what the index keeps of one is worked out once.
    struct WalletFacts {
        qint32 slot;
        quint16 currency;
    };
    // Keyed by the record's address, which stays valid because `m_rows` holds the records. A
    // missing wallet has the null key and is remembered too, as no wallet and MGA.
    QHash<const void*, WalletFacts> wallets;
    const auto walletFacts = [&](const SharedOptional<Wallet>& wallet) -> WalletFacts {
        const void* key = wallet ? &*wallet : nullptr;
        if (const auto found = wallets.constFind(key); found != wallets.constEnd())
            return *found;
        WalletFacts facts{kNoWallet, 0};
        if (wallet) {
            qsizetype slot = run.walletIds.indexOf(wallet->id);
            if (slot < 0) {
                slot = run.walletIds.size();
                run.walletIds.append(wallet->id);
            }
            facts.slot = qint32(slot);
        }
        const QString currency = walletCurrency(wallet);
        qsizetype currencyAt = run.currencies.indexOf(currency);
        if (currencyAt < 0) {
            currencyAt = run.currencies.size();
            run.currencies.append(currency);
        }
        facts.currency = quint16(currencyAt);
        return *wallets.insert(key, facts);
    };
    QHash<const void*, quint8> categoryKinds;
    const auto categoryKind = [&](const SharedOptional<TransactionCategory>& category) {
        const void* key = category ? &*category : nullptr;
        if (const auto found = categoryKinds.constFind(key); found != categoryKinds.constEnd())
            return *found;
        const QString type = category ? category->type : QString();
        return *categoryKinds.insert(key, quint8((type == u"expense" ? kExpenseCategory : 0) |
                                                 (type == u"income" ? kIncomeCategory : 0)));
    };
    for (size_t i = from; i < to; ++i) {
        // at(): the list is shared with the screen and the caches; never detach it.
        const Transaction& row = m_rows.at(qsizetype(i));
        Facts& facts = m_facts[i];
        instants[i] = row.dateTransaction.toMSecsSinceEpoch();
        facts.day = packedDay(row.dateTransaction.date());
        const WalletFacts wallet = walletFacts(row.wallet);
        facts.wallet = wallet.slot;
        facts.currency = wallet.currency;
        // Only the receiver's slot is kept; the row's currency is that of its own wallet.
        facts.receiver = row.walletReceiver ? walletFacts(row.walletReceiver).slot : kNoWallet;
        facts.flow = transactionFlowWithFee(row);
        facts.kind = quint8((historyIsTransfer(row) ? kTransfer : 0) | categoryKind(row.categorie) |
                            (row.isFeeExternal.value_or(false) ? kFeeExternal : 0));
        m_order[i] = int(i);
        // A placeholder that makes this thread touch the page; the true position is known only
        // after the sort.
        m_positionOf[i] = 0;
    }
}

// Blocks until the texts are complete, whether the build was started here or by an earlier
// `prepareSearchSoon`.
void HistoryIndex::prepareSearch()
{
    prepareSearchSoon();
    m_searchBuild.waitForFinished();
}

void HistoryIndex::prepareSearchSoon()
{
    // A running build is for the current rows and language, since `prepare` stops it before
    // changing either. `prepare` also clears `m_search` then, so texts left half built by a
    // cancelled run are not mistaken for finished ones.
    if (m_searchBuild.isRunning() || (!m_search.empty() && m_textLanguage == m_language))
        return;
    m_textLanguage = m_language;
    // Every row's text, in runs built side by side on the pool's threads.
    m_search.assign((m_count + kSearchRun - 1) / kSearchRun, {});
    // `m_search` must keep its size until the build ends, as each run works out its rows from its
    // address.
    m_searchBuild = QtConcurrent::map(&searchBuildPool(), m_search, [this](SearchTexts& run) {
        const size_t from = size_t(&run - m_search.data()) * kSearchRun;
        buildSearchTexts(run, from, std::min(from + kSearchRun, m_count));
    });
}

// Texts are laid end to end in display order, not list order. `starts` holds one entry more than
// there are rows, so text i always lies between `starts[i]` and `starts[i + 1]`, the last one
// included.
void HistoryIndex::buildSearchTexts(SearchTexts& run, size_t from, size_t to) const
{
    // Nested records are shared between rows: their folded names are made once.
    QHash<const void*, QString> names;
    // Takes a function rather than the name, so that the name is fetched only when the record is
    // first met. The reference returned holds until the next insertion; callers append it at once.
    const auto folded = [&names](const void* key, auto name) -> const QString& {
        auto it = names.find(key);
        if (it == names.end())
            it = names.insert(key, normalizeSearchText(name()));
        return *it;
    };
    QString& texts = run.texts;
    // A rough guess of 64 characters a row to spare regrowth; `squeeze` gives back what was not
    // used.
    texts.reserve(qsizetype(to - from) * 64);
    run.starts.reserve(to - from + 1);
    run.starts.push_back(0);
    for (size_t position = from; position < to; ++position) {
        // at(): the list is shared with the screen and the caches; never detach it.
        const Transaction& t = m_rows.at(m_order[position]);
        if (t.description)
            appendFolded(texts, *t.description);
        // Added even when the part is missing, so that words of two neighbouring parts never run
        // together into a false match.
        texts += u' ';
        if (t.categorie)
            texts += folded(&*t.categorie, [&] { return t.categorie->getName(m_language); });
        texts += u' ';
        if (t.wallet)
            texts += folded(&*t.wallet, [&] { return t.wallet->name; });
        texts += u' ';
        if (t.place)
            texts += folded(&*t.place, [&] { return t.place->name; });
        texts += u' ';
        const std::optional<QString> currency =
            t.wallet ? std::optional<QString>(t.wallet->devise) : std::nullopt;
        // Digits, spaces, signs and points: nothing to fold.
        const qsizetype amountAt = texts.size();
        texts += formatZelkAmount(currency, t.montant);
        const qsizetype amountEnd = texts.size();
        // Last, the amount's digits alone, which numeric queries look in.
        texts += u' ';
        // An amount written 2 300.50 adds 230050. The end was taken before the loop, so the digits
        // being appended are not read again.
        for (qsizetype i = amountAt; i < amountEnd; ++i) {
            if (const QChar c = texts.at(i); c.isDigit())
                texts += c;
        }
        run.starts.push_back(texts.size());
    }
    texts.squeeze();
}

// The index's counterpart of `historyInWallet`, `historyInPeriod` and `historyOfKind`, on the
// packed facts alone.
bool HistoryIndex::passes(int row, const HistoryFilter& filter, qint32 walletSlot, qint64 fromDay,
                          qint64 toDay) const
{
    const Facts& facts = m_facts[size_t(row)];
    if (filter.walletId && facts.wallet != walletSlot && facts.receiver != walletSlot)
        return false;
    // A row without a date passes only when the period has no lower bound, as `kNoDay` lies below
    // the first day of the others.
    if (facts.day < fromDay || facts.day >= toDay)
        return false;
    const bool transfer = facts.kind & kTransfer;
    switch (filter.kind) {
    case HistoryKind::all:
        return true;
    case HistoryKind::expense:
        return !transfer && (facts.kind & (kExpenseCategory | kFeeExternal));
    case HistoryKind::income:
        return !transfer && (facts.kind & kIncomeCategory);
    case HistoryKind::transfer:
        return transfer;
    }
    return true;
}

// Takes a position in `m_order`, not a row number, because the texts are stored in that order.
// What follows the last space is the digits, handed over separately for numeric queries.
bool HistoryIndex::matches(int position, const SearchQuery& query) const
{
    const SearchTexts& run = m_search[size_t(position) / kSearchRun];
    const size_t i = size_t(position) % kSearchRun;
    const qsizetype start = run.starts[i];
    const QStringView text = QStringView(run.texts).mid(start, run.starts[i + 1] - start);
    return query.matches(text, text.mid(text.lastIndexOf(u' ') + 1));
}

QList<int> HistoryIndex::filter(const HistoryFilter& filter, const QDateTime& now)
{
    // The toolbar search's matcher, so that "marche" finds "marché" and
    // "2300.5" finds 2 300.50 here too.
    const SearchQuery query(filter.query);
    // Must be finished before the threads below call `matches`, which reads the texts without
    // waiting for them.
    if (!query.isEmpty())
        prepareSearch();
    const QDate today = now.date();
    const auto [fromDay, toDay] = periodDays(filter.period, today);
    const qint32 walletSlot =
        filter.walletId ? m_walletSlots.value(*filter.walletId, kUnknownWallet) : kNoWallet;
    // Typing on: only the rows the shorter query kept can match.
    const bool narrowing = m_lastFilter && !query.isEmpty() &&
                           query.narrows(SearchQuery(m_lastFilter->query)) &&
                           sameFiltersButQuery(*m_lastFilter, filter) && m_lastToday == today;
    // When narrowing, the last result has passed the wallet, period and kind tests already, so
    // only the text is looked at: if 40 of 10 000 rows were kept, 40 texts are read. The day must
    // be the same too, since the period's bounds move with it.
    const qsizetype count = narrowing ? m_lastShown.size() : qsizetype(m_count);
    const auto keep = [&](qsizetype from, qsizetype to, QList<int>& kept) {
        for (qsizetype i = from; i < to; ++i) {
            if (narrowing) {
                // at(): the threads share the list (and the screen holds it too); a
                // non-const read would detach it on each thread at once.
                const int row = m_lastShown.at(i);
                // The last result holds row numbers, so each has to be turned back into a position
                // to find its text.
                if (matches(m_positionOf[size_t(row)], query))
                    kept.append(row);
                continue;
            }
            const int row = m_order[size_t(i)];
            if (passes(row, filter, walletSlot, fromDay, toDay) &&
                (query.isEmpty() || matches(int(i), query)))
                kept.append(row);
        }
    };
    QList<int> kept;
    if (query.isEmpty()) {
        kept.reserve(count);
        keep(0, count, kept);
    } else {
        // Looking for a text is the dear part: slices of the rows are searched
        // side by side, this thread taking its share.
        constexpr qsizetype kSlice = 8192;
        // 20 000 rows make three slices, starting at 0, 8192 and 16 384, the last holding 3616
        // rows. Each thread fills a list of its own, so no lock is needed.
        std::vector<QList<int>> slices(size_t((count + kSlice - 1) / kSlice));
        QtConcurrent::blockingMap(slices, [&](QList<int>& slice) {
            const qsizetype from = qsizetype(&slice - slices.data()) * kSlice;
            keep(from, std::min(from + kSlice, count), slice);
        });
        qsizetype total = 0;
        for (const QList<int>& slice : slices)
            total += slice.size();
        kept.reserve(total);
        // Joined in slice order, whichever finished first, which keeps the result newest first.
        for (const QList<int>& slice : slices)
            kept.append(slice);
    }
    // Stored only now, since the search above still reads the previous result.
    m_lastFilter = filter;
    m_lastToday = today;
    m_lastShown = kept;
    return kept;
}

double HistoryIndex::flowOf(int row, std::optional<qint64> walletId) const
{
    // A wallet's rows are few; its view of them is not kept.
    return walletId ? historyFlow(m_rows.at(row), walletId) : m_facts[size_t(row)].flow;
}

// Adds up by currency number first, so the strings are looked up once per currency instead of once
// per row.
HistoryTotals HistoryIndex::totals(const QList<int>& shown, std::optional<qint64> walletId) const
{
    std::vector<double> in(size_t(m_currencies.size())), out(size_t(m_currencies.size()));
    for (const int row : shown) {
        const Facts& facts = m_facts[size_t(row)];
        const double flow = flowOf(row, walletId);
        if (flow > 0)
            in[size_t(facts.currency)] += flow;
        else if (flow < 0)
            out[size_t(facts.currency)] -= flow;
    }
    // The order of the currencies is set by their codes alone.
    CurrencySums sums;
    // A currency without flows among the shown rows adds two zeros, which `add` ignores, so it
    // cannot become the one reported.
    for (qsizetype c = 0; c < m_currencies.size(); ++c) {
        sums.add(m_currencies[c], in[size_t(c)]);
        sums.add(m_currencies[c], -out[size_t(c)]);
    }
    return sums.totals();
}

QList<HistoryDay> HistoryIndex::days(const QList<int>& shown, std::optional<qint64> walletId) const
{
    // Is -1 when no row uses MGA. A stored currency number is unsigned and never equals that, so
    // the nets then stay 0.
    const int mga = int(m_currencies.indexOf(QStringLiteral("MGA")));
    return groupByDay(
        shown.size(), [&](qsizetype i) { return unpackedDay(m_facts[size_t(shown[i])].day); },
        [&](qsizetype i) { return flowOf(shown[i], walletId); },
        [&](qsizetype i) { return m_facts[size_t(shown[i])].currency == mga; });
}

// Writes the year only when it is not the current one.
QString historyDayLabel(const QDate& day, const QDate& today, bool french)
{
    QString label;
    if (day == today) {
        label = zelkText(french, QStringLiteral("today"));
    } else if (day == today.addDays(-1)) {
        label = zelkText(french, QStringLiteral("yesterday"));
    } else {
        const QLocale locale = appLocale(french);
        const QString key =
            day.year() == today.year() ? QStringLiteral("eeee_mmmm_d") : QStringLiteral("eeee_mmmm_d_y");
        label = capitalizeFirst(
            formatDateTimePattern(QDateTime(day, QTime(0, 0)), zelkText(french, key), locale));
    }
    // A day still to come gets the prefix before its written date, tomorrow included, as there is
    // no special word for it here.
    if (day > today)
        label = zelkText(french, QStringLiteral("planned_2")) + QStringLiteral(" · ") + label;
    return label;
}
