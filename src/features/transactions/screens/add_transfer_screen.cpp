/*
 * Puts a new transfer form into the shared entry frame.
 */
#include "features/transactions/screens/add_transfer_screen.h"

#include "features/transactions/screens/transfer_form.h"

AddTransferScreen::AddTransferScreen(QWidget* parent)
    : DesktopTransactionFormFrame(DesktopFormKind::transfer, new TransferForm, parent)
{
    setObjectName(QStringLiteral("addTransferScreen"));
}

TransferForm* AddTransferScreen::transferForm() const
{
    // The cast relies on the constructor passing a TransferForm.
    return static_cast<TransferForm*>(form());
}
