#pragma once
// Finding operations by a free-text query: words of the description, a
// category name in any language, a wallet name, or an amount however its
// digits are typed (SearchQuery). The French accents are folded; nothing else is.
#include "features/transactions/models/transaction.h"

#include <QDate>
#include <QList>
#include <QString>
#include <vector>

// Lower case, with à â ä é è ê ë î ï ô ö ù û ü ç folded to their base letter.
QString normalizeSearchText(const QString& text);

// The folded texts and amount digits of a list, kept while the list stays
// the same, so that each keystroke only compares.
class TransactionSearchIndex {
  public:
    void prepare(const QList<Transaction>& rows);
    const QString& textAt(qsizetype index) const { return m_texts[size_t(index)]; }
    const QString& digitsAt(qsizetype index) const { return m_digits[size_t(index)]; }

  private:
    // Shares the indexed list, so that its buffer cannot be reused by another.
    QList<Transaction> m_rows;
    bool m_prepared = false;
    std::vector<QString> m_texts;
    std::vector<QString> m_digits;
};

class TransactionSearch {
  public:
    static constexpr int kMaxResults = 100;

    // The matches of `query` among `rows` (kept in their order, newest first),
    // at most kMaxResults; nothing for a blank query.
    static QList<Transaction> results(const QList<Transaction>& rows, const QString& query,
                                      TransactionSearchIndex* index = nullptr);

    // What a result row shows.
    static QString title(const Transaction& transaction, bool french);
    static QString subtitle(const Transaction& transaction, bool french);
    // "+", "−" or nothing (a transfer between the user's own wallets).
    static QString sign(const Transaction& transaction);
    // The sign and the rounded amount (or the mask), a blank and the currency.
    static QString amountText(const Transaction& transaction, bool hidden);
    static QString dayLabel(const QDate& day, const QDate& today, bool french);
};
