/*
 * Opens the interest sheet as a running coroutine, types into it as a user would and collects its
 * outcome. Call open() first: it starts the task and finds the sheet that the other steps use.
 * result() consumes the task, so it works once per open().
 */
#pragma once
// The interest sheet of the stand-in server's savings wallet 3, open over a
// signed-in window.
#include "features/transactions/widgets/add_interest_sheet.h"
#include "support/run_task.h"
#include "support/wallets_host.h"

#include <QLineEdit>

inline Wallet savingsWallet()
{
    Wallet wallet;
    wallet.id = 3;
    wallet.type = 5;
    wallet.name = QStringLiteral("Épargne");
    wallet.userId = 1;
    wallet.devise = QStringLiteral("MGA");
    wallet.montant = 500000;
    wallet.status = QStringLiteral("active");
    wallet.isEpargne = true;
    return wallet;
}

struct InterestHost : WalletsHost {
    std::optional<QCoro::Task<std::optional<AddInterestResult>>> task;
    AddInterestSheet* sheetView = nullptr;

    void open()
    {
        task.emplace(AddInterestSheet::show(&window, savingsWallet()));
        sheetView = sheet<AddInterestSheet>();
        // A failed assertion leaves open() only; the test body carries on.
        ASSERT_NE(sheetView, nullptr);
    }
    std::optional<AddInterestResult> result()
    {
        std::optional<AddInterestResult> value = runTask(std::move(*task));
        task.reset();
        return value;
    }
    void typeAmount(const QString& text)
    {
        // Clearing first makes the text replace the field's content instead of adding to it.
        sheetView->amountField()->clear();
        sheetView->amountField()->setFocus();
        QTest::keyClicks(sheetView->amountField(), text);
    }
    QJsonArray walletRows() const
    {
        // Asks for the same id that savingsWallet() carries.
        return server.call("GET", QStringLiteral("/transaction/wallet/3"), {}, token).json().array();
    }
};
