// The wallet details sheet's "Voir les transactions", as the application joins
// it: the sheet closes and the wallet's month-by-month list opens as a page,
// with the planned operations card on top and its month picker.
#include "app/feature_links.h"
#include "core/platform/crash_hooks.h"
#include "features/transactions/screens/history_session.h"
#include "features/transactions/screens/transaction_list_screen.h"
#include "features/transactions/screens/widgets/upcoming_transactions_card.h"
#include "features/wallets/screens/manage_wallets_screen.h"
#include "features/wallets/widgets/wallet_details_sheet.h"
#include "support/qt_printers.h"
#include "ui/widgets/zelk_sheet.h"

#include <QPushButton>
#include <QTest>

TEST(WalletTransactionsLink, TheDetailsSheetClosesAndOpensTheWalletsMonthAsAPage)
{
    HistorySession s;
    FeatureLinks::install(ProviderContainer::current());
    s.loadWallets();
    // One record fits both wallet 3 and March; the next differs by wallet and the last by month,
    // so each filter has something to shut out.
    s.add(2500, "2026-03-12T08:00:00", 3, 1, "Versement");
    s.add(700, "2026-03-13T09:00:00", 1, 1, "Autre portefeuille");
    s.add(900, "2026-02-02T09:00:00", 3, 1, "Février");
    ManageWalletsScreen* wallets =
        s.show<ManageWalletsScreen>([] { return new ManageWalletsScreen(nullptr); });
    ASSERT_NE(wallets, nullptr);
    Wallet savings;
    for (const Wallet& wallet : ProviderContainer::current().read(walletsProvider).wallets) {
        if (wallet.id == 3)
            savings = wallet;
    }
    // Without a wallet 3 in the loaded list, savings would still be a default object, and the
    // sheet would open on nothing useful.
    ASSERT_EQ(savings.id, 3);

    // Started without waiting for its end, because the test has to press a button while the sheet
    // is open.
    startDetached(wallets->showWalletDetails(savings));
    WalletDetailsSheet* details = nullptr;
    // The condition also stores the sheet it finds, so details is set once the wait succeeds.
    ASSERT_TRUE(QTest::qWaitFor(
        [&] { return (details = s.host.window.findChild<WalletDetailsSheet*>()) != nullptr; }, 5000));
    ASSERT_NE(details->transactionsButton(), nullptr);
    QTest::mouseClick(details->transactionsButton(), Qt::LeftButton);

    TransactionListScreen* list = nullptr;
    // The cast gives null while a page of another type is on top, which keeps the wait going until
    // the list is the current page.
    ASSERT_TRUE(QTest::qWaitFor(
        [&] { return (list = qobject_cast<TransactionListScreen*>(s.view->currentPage())) != nullptr; },
        5000));
    EXPECT_TRUE(ModalLayer::openOn(&s.host.window).isEmpty()) << "the details sheet has closed";
    EXPECT_EQ(s.router->pages().size(), 2) << "pushed over the wallets page";
    EXPECT_EQ(list->walletFilter(), 3);
    // The rows are counted only after loading ends; an earlier count could see an empty list.
    ASSERT_TRUE(QTest::qWaitFor([&] { return !list->isListLoading(); }, 10000));
    // No month has been picked yet, so March 2026 is what the list opens on by itself.
    EXPECT_EQ(list->monthPillText(), QStringLiteral("Mars 2026"));
    ASSERT_EQ(list->visibleTransactions().size(), 1);
    EXPECT_EQ(list->visibleTransactions().first().description.value_or(QString()),
              QStringLiteral("Versement"));
    EXPECT_NE(list->findChild<UpcomingTransactionsCard*>(), nullptr);

    // The month pill opens the picker.
    auto* pill = list->findChild<QPushButton*>(QStringLiteral("tuto-list-month"));
    ASSERT_NE(pill, nullptr);
    QTest::mouseClick(pill, Qt::LeftButton);
    ZelkSheet* picker = nullptr;
    ASSERT_TRUE(QTest::qWaitFor(
        [&] {
            // The last open layer is taken, and the cast leaves picker null if it is not a
            // ZelkSheet, so the wait goes on.
            const QList<ModalLayer*> layers = ModalLayer::openOn(&s.host.window);
            picker = layers.isEmpty() ? nullptr : qobject_cast<ZelkSheet*>(layers.last());
            return picker != nullptr;
        },
        5000));
    const QList<QWidget*> months = picker->content()->findChildren<QWidget*>(QStringLiteral("monthRow"));
    // The count also guards the index below: months[2] must exist before it is clicked.
    ASSERT_EQ(months.size(), 25);
    // The third row stands for February 2026, as the filter shows after the click.
    QTest::mouseClick(months[2], Qt::LeftButton);
    ASSERT_TRUE(QTest::qWaitFor([&] { return list->monthFilter() == QDate(2026, 2, 1); }, 5000));
    // The March deposit drops out and the February record, hidden until now, is the single row
    // left.
    ASSERT_EQ(list->visibleTransactions().size(), 1);
    EXPECT_EQ(list->visibleTransactions().first().description.value_or(QString()), QStringLiteral("Février"));
    // Takes the list page off the router again before the session goes out of scope.
    s.router->pop();
}
