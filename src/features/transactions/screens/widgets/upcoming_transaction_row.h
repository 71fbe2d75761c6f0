#pragma once
// One planned operation in the upcoming card and the budget's planned list:
// its category (or transfer) tile, title, when it runs and from which
// wallet, and its signed amount, drawn a little faded since it is not in the
// balances yet. A click runs the row's action.
#include "features/transactions/models/recurring_transaction.h"
#include "ui/kit/desk_hoverable.h"

class DeskLabel;

class UpcomingTransactionRow : public DeskHoverable {
    Q_OBJECT
  public:
    UpcomingTransactionRow(const RecurringTransaction& rule, const QString& languageCode, bool hideAmounts,
                           std::function<void()> onTap, QWidget* parent = nullptr);

    // "+", "−" (U+2212) or nothing, the amount (or the mask), a space and the currency.
    static QString amountText(const RecurringTransaction& rule, bool hideAmounts);

    const RecurringTransaction& rule() const { return m_rule; }
    QString titleText() const;
    QString whenText() const;
    QString amountLabelText() const;
    QColor amountColor() const;

  protected:
    void paintEvent(QPaintEvent* event) override;

  private:
    RecurringTransaction m_rule;
    DeskLabel* m_title;
    DeskLabel* m_when;
    DeskLabel* m_amount;
};
