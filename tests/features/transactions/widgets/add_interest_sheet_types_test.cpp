/*
 * Checks that the interest sheet refuses to save when the server's transaction types include no
 * income type. The only type offered is a transfer, so taking the first of the list would show up
 * as a stored row.
 */
#include "features/transactions/widgets/add_interest_sheet.h"
#include "support/interest_host.h"
#include "support/qt_printers.h"
#include "support/run_task.h"
#include "ui/kit/desk_button.h"

#include <QLineEdit>
#include <gtest/gtest.h>

// Its own program: the transaction types stay in memory for the whole run once read.
TEST(AddInterestSheet, WithoutAnIncomeTypeNothingIsSentNotEvenWithTheFirstTypeOfTheList)
{
    InterestHost host;
    // Scripted before open() so that the reply is in place whenever the types are first read.
    host.server.script(
        {{"method", "GET"},
         {"path", "/transaction/types"},
         {"status", 200},
         {"body",
          R"([{"id":3,"value":{"fr":"Transfert","en":"Transfer"},"is_transfer":true,"status":"active",)"
          R"("date_creation":"2025-01-01T00:00:00.000Z"}])"}});
    host.open();
    host.typeAmount(QStringLiteral("100"));
    runTask(host.sheetView->submit());
    EXPECT_EQ(host.messageText(),
              QStringLiteral("Le type Revenu est introuvable. Le serveur doit être mis à jour."));
    EXPECT_TRUE(host.messageIsError());
    EXPECT_FALSE(host.sheetView->isBusy());
    // The same sheet is still open, so the user can try again.
    EXPECT_EQ(host.sheet<AddInterestSheet>(), host.sheetView);
    EXPECT_TRUE(host.walletRows().isEmpty());
}
