#pragma once
// The page of "/add-income": the income form in the entry frame.
#include "features/transactions/screens/desktop_transaction_form_frame.h"

class IncomeForm;

class AddIncomeScreen : public DesktopTransactionFormFrame {
    Q_OBJECT
  public:
    explicit AddIncomeScreen(QWidget* parent = nullptr);
    IncomeForm* incomeForm() const;
};
