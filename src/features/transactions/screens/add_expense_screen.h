#pragma once
// The page of "/add-expense": the expense form in the entry frame, filled
// from a prefill when the route carries one.
#include "features/transactions/models/expense_prefill.h"
#include "features/transactions/screens/desktop_transaction_form_frame.h"

#include <QVariant>
#include <optional>

class ExpenseForm;

class AddExpenseScreen : public DesktopTransactionFormFrame {
    Q_OBJECT
  public:
    explicit AddExpenseScreen(std::optional<ExpensePrefill> prefill = std::nullopt,
                              QWidget* parent = nullptr);
    ExpenseForm* expenseForm() const;

    // The prefill a route's extra argument carries, if it is one.
    static std::optional<ExpensePrefill> prefillFrom(const QVariant& extra);
};
