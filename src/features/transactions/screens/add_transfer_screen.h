#pragma once
// The page of "/add-transfer": the transfer form in the entry frame.
#include "features/transactions/screens/desktop_transaction_form_frame.h"

class TransferForm;

class AddTransferScreen : public DesktopTransactionFormFrame {
    Q_OBJECT
  public:
    explicit AddTransferScreen(QWidget* parent = nullptr);
    TransferForm* transferForm() const;
};
