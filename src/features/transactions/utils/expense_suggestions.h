#pragma once
// Up to four earlier expenses whose description holds what the user typed,
// most frequent first, then most recent. Transactions whose folded
// descriptions are equal form one suggestion.
//
// The index does the work that does not depend on the typed text once, so a
// form builds it when its history changes and asks it at every keystroke:
//
//   ExpenseSuggestionIndex index(history);        // when the history changes
//   QList<ExpenseSuggestion> s = index.suggest(text); // at every keystroke
#include "features/transactions/models/expense_suggestion.h"
#include "features/transactions/models/transaction.h"

#include <QList>
#include <vector>

class ExpenseSuggestionIndex {
  public:
    // Keeps the first row of each id; leaves out pending rows, transfers,
    // incomes and rows without a description.
    explicit ExpenseSuggestionIndex(const QList<Transaction>& history);

    // Nothing when the folded query is shorter than two characters.
    QList<ExpenseSuggestion> suggest(const QString& query) const;

  private:
    struct Group {
        QString folded;
        std::vector<qsizetype> members; // rows of m_history, newest operation date first
        qint64 lastMs = 0;
    };
    ExpenseSuggestion suggestionOf(const Group& group) const;

    QList<Transaction> m_history;
    std::vector<Group> m_groups; // in the order they were first met
};

// The suggestions for one query over `history` (the rows may repeat).
QList<ExpenseSuggestion> buildExpenseSuggestions(const QList<Transaction>& history, const QString& query);
