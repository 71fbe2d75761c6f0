#pragma once
// The filters, totals and day grouping of the desktop history. Pure functions
// over the rows; `HistorySearchIndex` keeps the searchable text of every row
// so that typing in the search box does not rebuild it for each keystroke.
#include "features/transactions/models/transaction.h"

#include <QDate>
#include <QList>
#include <QString>
#include <optional>
#include <vector>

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
// The lower-cased text that a query is looked for in: description, category
// name, wallet name, place name, formatted amount and whole amount.
QString historySearchText(const Transaction& transaction, const QString& languageCode);

class HistorySearchIndex {
  public:
    // Rebuilds the texts when the rows or the language differ from the last call.
    void prepare(const QList<Transaction>& rows, const QString& languageCode);
    const QString& textAt(qsizetype index) const { return m_texts[size_t(index)]; }

  private:
    // Shares the indexed list, so that its buffer cannot be reused by another.
    QList<Transaction> m_rows;
    bool m_prepared = false;
    QString m_language;
    std::vector<QString> m_texts;
};

// The shown rows, newest first; the history itself is not reordered.
QList<Transaction> filterHistory(const QList<Transaction>& history, const HistoryFilter& filter,
                                 const QString& languageCode, const QDateTime& now,
                                 HistorySearchIndex* index = nullptr);

struct HistoryTotals {
    QString currency = QStringLiteral("MGA");
    double moneyIn = 0;
    double moneyOut = 0;
    double net() const { return moneyIn - moneyOut; }
};

// The totals of the first currency ("MGA" first, then by code).
HistoryTotals historyTotals(const QList<Transaction>& rows);

// An entry of the table: a day heading or a row.
struct HistoryLine {
    QDate day;         // the heading's day, or the row's
    int row = -1;      // index into the shown rows; -1 for a heading
    double dayNet = 0; // headings: the sum of the day's MGA effects
};
QList<HistoryLine> historyLines(const QList<Transaction>& rows);

// "Aujourd'hui", "Hier", or the weekday and date (the year when not this
// year), with "Prévu · " before a day after today.
QString historyDayLabel(const QDate& day, const QDate& today, bool french);
