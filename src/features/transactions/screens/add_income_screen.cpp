/*
 * Puts a new income form into the shared entry frame.
 */
#include "features/transactions/screens/add_income_screen.h"

#include "features/transactions/screens/income_form.h"

AddIncomeScreen::AddIncomeScreen(QWidget* parent)
    : DesktopTransactionFormFrame(DesktopFormKind::income, new IncomeForm, parent)
{
    setObjectName(QStringLiteral("addIncomeScreen"));
}

IncomeForm* AddIncomeScreen::incomeForm() const
{
    // The cast relies on the constructor passing an IncomeForm.
    return static_cast<IncomeForm*>(form());
}
