#pragma once
// The form of "/add-income": an amount received into an everyday wallet, in
// an income category, at a date and time, with an optional repeat rule,
// description and attachments, or filled from a saved income template.
#include "features/transactions/screens/categorized_entry_form.h"

class IncomeForm : public CategorizedEntryForm {
    Q_OBJECT
  public:
    explicit IncomeForm(QWidget* parent = nullptr);

  protected:
    CategoryVisual visualFor(const std::optional<TransactionCategory>& category) const override;
    void refresh() override;
    void retranslate() override;
};
