#pragma once
// The filters, totals and day grouping of the desktop history: pure functions
// over the rows, and `HistoryIndex`, which keeps what they need of a long
// history so that a keystroke or a filter change is one walk over numbers.
#include "features/transactions/models/transaction.h"

#include <QDate>
#include <QFuture>
#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>
#include <memory>
#include <optional>
#include <vector>

class SearchQuery;

// Now in the clock's time zone (the platform's clock when installed).
QDateTime historyNow();

enum class HistoryPeriod { month, lastMonth, threeMonths, year, all };
enum class HistoryKind { all, expense, income, transfer };

struct HistoryFilter {
    QString query = {}; // as typed; trimmed and lower-cased when applied
    HistoryPeriod period = HistoryPeriod::all;
    HistoryKind kind = HistoryKind::all;
    std::optional<qint64> walletId = std::nullopt;

    // The search text counts untrimmed: blanks alone make the filters active.
    bool active() const
    {
        return period != HistoryPeriod::all || kind != HistoryKind::all || walletId || !query.isEmpty();
    }
};

// The wallet's currency, "MGA" without a wallet or a currency.
QString historyCurrencyOf(const Transaction& transaction);
bool historyIsTransfer(const Transaction& transaction);

bool historyInPeriod(const QDateTime& date, HistoryPeriod period, const QDateTime& now);
bool historyOfKind(const Transaction& transaction, HistoryKind kind);
// The nested wallet or receiving wallet carries the id.
bool historyInWallet(const Transaction& transaction, std::optional<qint64> walletId);
// The folded text (see normalizeSearchText) that a query is looked for in: description, category
// name, wallet name, place name, formatted amount and, last, the amount's digits (amountSearchDigits).
QString historySearchText(const Transaction& transaction, const QString& languageCode);

struct HistoryTotals {
    QString currency = QStringLiteral("MGA");
    double moneyIn = 0;
    double moneyOut = 0;
    double net() const { return moneyIn - moneyOut; }
};

// The signed change a row makes to the totals and day nets: its flow with the
// fee that left with it; with a wallet filter, the change that wallet saw
// (money arriving is in, money leaving with its fee is out), as the wallet's
// own transaction list counts it.
double historyFlow(const Transaction& transaction, std::optional<qint64> walletId);

// The totals of the first currency ("MGA" first, then by code).
HistoryTotals historyTotals(const QList<Transaction>& rows, std::optional<qint64> walletId);

// A day of the shown rows, newest first: its heading comes before its rows,
// which are the shown rows first .. first + count - 1.
struct HistoryDay {
    QDate day;
    double net = 0; // the sum of the day's MGA effects
    int first = 0;
    int count = 0;
};
QList<HistoryDay> historyDays(const QList<Transaction>& rows, std::optional<qint64> walletId);

// The history made ready for filtering: the rows in display order (newest
// operation first, rows of the same instant in history order) and what the
// filters test of each row, built once per history. A filter change walks it
// and gives row numbers; no record is copied or sorted again per keystroke.
class HistoryIndex {
  public:
    // Rebuilds when the rows (another list or another size) differ from the
    // last call; the searchable texts are built for the language when a query
    // first needs them (or by prepareSearch or prepareSearchSoon).
    void prepare(const QList<Transaction>& rows, const QString& languageCode);
    void prepareSearch();
    // Starts building the searchable texts on other threads, so that the first
    // query finds them ready; prepareSearch waits for what is left.
    void prepareSearchSoon();
    HistoryIndex() = default;
    HistoryIndex(const HistoryIndex&) = delete;
    HistoryIndex& operator=(const HistoryIndex&) = delete;
    ~HistoryIndex();
    // The numbers (into the prepared rows) of the rows that pass, display order.
    QList<int> filter(const HistoryFilter& filter, const QDateTime& now);
    // As historyTotals and historyDays over those rows (a day's rows are positions in `shown`).
    HistoryTotals totals(const QList<int>& shown, std::optional<qint64> walletId) const;
    QList<HistoryDay> days(const QList<int>& shown, std::optional<qint64> walletId) const;

  private:
    static constexpr size_t kSearchRun = 4096;
    static constexpr size_t kFactsRun = 8192;
    // Kept per row of a long history: packed into 24 bytes, and left unset
    // when made (the threads that read the rows write them first).
    struct Facts {
        double flow;      // with the fee that left with it
        qint32 day;       // the operation's calendar day in its own time zone (Julian day)
        qint32 wallet;    // into m_walletSlots, or kNoWallet
        qint32 receiver;  // the same
        quint16 currency; // into m_currencies
        quint8 kind;
    };
    // The facts of a run of rows, read side by side with other runs: its
    // wallets and currencies are numbered in the run (into these lists) until
    // the runs are merged.
    struct FactsRun {
        size_t from = 0;
        size_t to = 0;
        QList<qint64> walletIds;
        QStringList currencies;
    };
    // The folded search texts of a run of rows in display order, one
    // after another; the runs are built side by side.
    struct SearchTexts {
        QString texts;
        std::vector<qsizetype> starts; // one more than the rows of the run
    };
    bool passes(int row, const HistoryFilter& filter, qint32 walletSlot, qint64 fromDay, qint64 toDay) const;
    bool matches(int position, const SearchQuery& query) const;
    double flowOf(int row, std::optional<qint64> walletId) const;
    void buildSearchTexts(SearchTexts& run, size_t from, size_t to) const;
    void readFacts(FactsRun& run, size_t from, size_t to, qint64* instants);

    QList<Transaction> m_rows; // shared, so that its buffer cannot be reused by another list
    bool m_prepared = false;
    QString m_language;
    size_t m_count = 0;                  // rows
    std::unique_ptr<int[]> m_order;      // display position -> row
    std::unique_ptr<int[]> m_positionOf; // row -> display position
    std::unique_ptr<Facts[]> m_facts;    // by row
    QStringList m_currencies;
    QHash<qint64, qint32> m_walletSlots; // a wallet's id -> the number the facts keep of it
    // Every row's search text in display order, kSearchRun rows per run; empty until built.
    std::vector<SearchTexts> m_search;
    QString m_textLanguage;
    QFuture<void> m_searchBuild; // reads the rows and writes m_search until finished
    // The last answer: a query that contains the last one, with the other
    // filters unchanged, only looks among the rows it kept.
    std::optional<HistoryFilter> m_lastFilter;
    QDate m_lastToday;
    QList<int> m_lastShown;
};

// The shown rows, newest first; the history itself is not reordered.
QList<Transaction> filterHistory(const QList<Transaction>& history, const HistoryFilter& filter,
                                 const QString& languageCode, const QDateTime& now);

// "Aujourd'hui", "Hier", or the weekday and date (the year when not this
// year), with "Prévu · " before a day after today.
QString historyDayLabel(const QDate& day, const QDate& today, bool french);
