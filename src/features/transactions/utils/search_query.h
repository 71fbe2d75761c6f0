#pragma once
// What a typed search looks for in an operation, for the toolbar's search and
// the history's alike: the folded query (see normalizeSearchText) in the
// operation's texts and, when it is made of digits (blanks, "." and ","
// aside), those digits among the digits of its amount as shown, cents
// included. So 2 300.50 is found by "2 300.50", "2300.5", "2300,50" and by
// its whole number "2300".
#include "features/transactions/models/transaction.h"

#include <QString>
#include <QStringView>

class SearchQuery {
  public:
    explicit SearchQuery(const QString& typed);

    bool isEmpty() const { return m_text.isEmpty(); }
    // `text`: the operation's folded texts; `amountDigits`: its amountSearchDigits.
    bool matches(QStringView text, QStringView amountDigits) const;
    // Every operation this query finds, `previous` found too (typing on).
    bool narrows(const SearchQuery& previous) const;

  private:
    QString m_text;
    QString m_digits; // empty unless the query is made of digits
};

// The digits of the operation's amount as its row shows it.
QString amountSearchDigits(const Transaction& transaction);
