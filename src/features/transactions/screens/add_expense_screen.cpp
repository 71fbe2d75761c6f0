/*
 * Puts the expense form into the shared entry frame and takes the prefill out of a route's
 * argument.
 */
#include "features/transactions/screens/add_expense_screen.h"

#include "features/transactions/screens/expense_form.h"

AddExpenseScreen::AddExpenseScreen(std::optional<ExpensePrefill> prefill, QWidget* parent)
    : DesktopTransactionFormFrame(DesktopFormKind::expense, new ExpenseForm(std::move(prefill)), parent)
{
    setObjectName(QStringLiteral("addExpenseScreen"));
}

ExpenseForm* AddExpenseScreen::expenseForm() const
{
    // The cast holds because the constructor gives the frame an ExpenseForm.
    return static_cast<ExpenseForm*>(form());
}

std::optional<ExpensePrefill> AddExpenseScreen::prefillFrom(const QVariant& extra)
{
    // The type must match exactly; nothing is converted, so any other argument opens an empty
    // form.
    if (extra.isValid() && extra.metaType() == QMetaType::fromType<ExpensePrefill>())
        return extra.value<ExpensePrefill>();
    return std::nullopt;
}
