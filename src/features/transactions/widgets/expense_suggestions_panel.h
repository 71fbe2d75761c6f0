#pragma once
// The card under the description field of a new expense that lists earlier
// expenses matching what was typed: each row shows the category's icon, the
// description, the category, place and count, and the usual amount (masked
// while amounts are hidden). Clicking a row hands its suggestion back.
#include "features/transactions/models/expense_suggestion.h"
#include "features/transactions/models/transaction_category.h"

#include <QList>
#include <QWidget>
#include <functional>

class QVBoxLayout;

class ExpenseSuggestionsPanel : public QWidget {
    Q_OBJECT
  public:
    struct Spec {
        QList<ExpenseSuggestion> suggestions = {};
        QList<TransactionCategory> categories = {}; // the user's expense categories
        std::function<void(const ExpenseSuggestion&)> onSelected = {};
    };

    explicit ExpenseSuggestionsPanel(Spec spec, QWidget* parent = nullptr);

    void setSuggestions(const QList<ExpenseSuggestion>& suggestions);
    // The rows, in list order.
    QList<QWidget*> rows() const { return m_rows; }

    // "{count} fois" / "{count} times" with the count filled in.
    static QString countText(bool french, int count);
    // The amount as the row writes it: rounded, groups of three with plain
    // blanks, then the currency (MGA when none); bullets while hidden.
    static QString amountText(double amount, const std::optional<QString>& currency, bool hidden);
    // The row's second line: category name, place name and count, joined by " • ".
    static QString detailLine(const ExpenseSuggestion& suggestion,
                              const std::optional<TransactionCategory>& category, bool french);

  protected:
    void paintEvent(QPaintEvent* event) override;
    void changeEvent(QEvent* event) override;

  private:
    void rebuild();
    std::optional<TransactionCategory> categoryOf(const ExpenseSuggestion& suggestion) const;

    Spec m_spec;
    QVBoxLayout* m_layout;
    QList<QWidget*> m_rows;
    QWidget* m_heading = nullptr;
};
