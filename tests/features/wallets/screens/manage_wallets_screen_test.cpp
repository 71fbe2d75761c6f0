/*
 * Runs the wallet management page against a test server and a router with two empty routes.
 * PageHost installs the links to the other features, builds the page and waits for its rows.
 * Actions that wait on a sheet or dialog are started with startDetached, so the test can operate
 * what they open. Results are then compared in up to three places: the page, the shared list in
 * walletsProvider and the server's own record, with delays and failures scripted just before the
 * action they are meant for.
 */
#include "app/feature_links.h"
#include "core/providers/hide_amounts_notifier.h"
#include "features/goals/providers/goals_providers.h"
#include "features/wallets/providers/wallets_notifier.h"
#include "features/wallets/screens/add_wallet_screen.h"
#include "features/wallets/screens/manage_wallets_screen.h"
#include "features/wallets/services/wallet_links.h"
#include "features/wallets/widgets/edit_wallet_sheet.h"
#include "features/wallets/widgets/wallet_details_sheet.h"
#include "support/qt_printers.h"
#include "support/run_task.h"
#include "support/wallets_host.h"
#include "ui/kit/desk_button.h"
#include "ui/kit/desk_label.h"
#include "ui/kit/desk_menu.h"
#include "ui/kit/desk_menu_popup.h"
#include "ui/kit/desk_page.h"
#include "ui/kit/desk_plain_icon_button.h"
#include "ui/navigation/router.h"
#include "ui/widgets/confirm_dialog.h"
#include "ui/widgets/dialog_button.h"
#include "ui/widgets/dialog_layer.h"

#include <QLineEdit>
#include <QScopeGuard>
#include <QVBoxLayout>
#include <gtest/gtest.h>

namespace {
struct PageHost : WalletsHost {
    std::shared_ptr<Router> router;
    // Some tests delete the page while the host lives on; the guarded pointer then becomes null
    // instead of dangling.
    QPointer<ManageWalletsScreen> screen;

    PageHost()
    {
        // The page reads the goals and asks transactions through the links the app installs.
        FeatureLinks::install(ProviderContainer::current());
        // Both routes build a blank widget, because the tests look only at the router's location
        // and not at the screen behind it.
        RouteDefinition transactions;
        transactions.path = QStringLiteral("/transactions");
        transactions.name = QStringLiteral("transactions");
        transactions.builder = [](const RouteMatch&, Router&) -> QWidget* { return new QWidget; };
        RouteDefinition home = transactions;
        home.path = QStringLiteral("/wallets");
        home.name = QStringLiteral("wallets");
        router =
            std::make_shared<Router>(QList<RouteDefinition>{home, transactions}, QStringLiteral("/wallets"));
    }

    void open()
    {
        // The window is the parent and deletes the page at the end, unless a test has deleted it
        // earlier.
        screen = new ManageWalletsScreen(router.get(), &window);
        auto* layout = new QVBoxLayout(&window);
        layout->setContentsMargins(0, 0, 0, 0);
        layout->addWidget(screen);
        screen->show();
    }
    void openLoaded()
    {
        open();
        // At least two rows, not exactly two, since some tests create a further wallet before
        // opening. Such a test has to wait for its own wallet separately.
        ASSERT_TRUE(QTest::qWaitFor([&] { return screen->everydayRowIds().size() >= 2; }, 10000));
    }
    std::shared_ptr<WalletsNotifier> wallets() const
    {
        return ProviderContainer::current().notifier(walletsProvider);
    }
    // An id that is not in the list gives a default Wallet. isListed relies on the id of that one
    // differing from the id asked for.
    Wallet listed(qint64 id) const
    {
        for (const Wallet& wallet : ProviderContainer::current().read(walletsProvider).wallets) {
            if (wallet.id == id)
                return wallet;
        }
        return {};
    }
    bool isListed(qint64 id) const { return listed(id).id == id; }
    // Posted straight to the server, without the wizard, so the page learns of the wallet only
    // through its own load.
    qint64 createOnServer(const QString& name) const
    {
        const QJsonObject body{{"type", 1},    {"name", name},       {"userId", 1},       {"devise", "MGA"},
                               {"montant", 0}, {"status", "active"}, {"isEpargne", false}};
        return server.call("POST", QStringLiteral("/wallet"), body, token)
            .json()
            .object()
            .value("id")
            .toInteger();
    }
    // The dialog is caught inside the wait. After a timeout the result is null, which callers
    // check before using it.
    ConfirmDialog* waitForConfirm() const
    {
        ConfirmDialog* dialog = nullptr;
        if (!QTest::qWaitFor([&] { return (dialog = top<ConfirmDialog>()) != nullptr; }, 10000))
            return nullptr;
        return dialog;
    }
};
} // namespace

TEST(ManageWalletsScreen, LoadsTheWalletsOnceAndShowsFiguresTablesAndReservedMoney)
{
    PageHost host;
    // A goal holds 25 000 of the cash wallet.
    const qint64 goal = host.server
                            .call("POST", QStringLiteral("/goals"),
                                  {{"name", "Vélo"},
                                   {"icon", "bike"},
                                   {"kind", "purchase"},
                                   {"targetAmount", 100000},
                                   {"devise", "MGA"}},
                                  host.token)
                            .json()
                            .object()
                            .value("id")
                            .toInteger();
    // Goal and allocation are stored before the page opens, so the reserved amount is there for
    // its first load.
    ASSERT_EQ(host.server
                  .call("POST", QStringLiteral("/goals/%1/allocations").arg(goal),
                        {{"walletId", 1}, {"amount", 25000}}, host.token)
                  .status,
              201);
    host.openLoaded();
    ManageWalletsScreen* screen = host.screen;
    EXPECT_EQ(screen->page()->titleLabel()->text(), QStringLiteral("Portefeuilles"));
    // Three wallets are counted: 1 and 2 as everyday money and 3 as savings. The rewards wallet is
    // left out of the counts as well as the rows.
    EXPECT_EQ(screen->subtitle(), QStringLiteral("3 portefeuilles · 2 courants · 1 épargne"));
    EXPECT_EQ(screen->everydayRowIds(), (QList<qint64>{1, 2})) << "the rewards wallet never shows";
    EXPECT_EQ(screen->savingsRowIds(), QList<qint64>{3});
    EXPECT_EQ(screen->addButton()->label(), QStringLiteral("Nouveau portefeuille"));
    EXPECT_TRUE(screen->ownsTourKeys());
    EXPECT_TRUE(screen->findChild<QWidget*>(QStringLiteral("tuto-wallets-cards")));
    EXPECT_TRUE(screen->findChild<QWidget*>(QStringLiteral("tuto-wallets-list")));

    // The rows can be shown before the goals are in, with a dash in the reserved column, so the
    // figures are read only after that dash has gone.
    ASSERT_TRUE(QTest::qWaitFor([&] { return screen->rowTexts(1).value(3) != QStringLiteral("—"); }, 10000));
    // The total is available money plus savings, 192 500.50 + 500 000 = 692 500.50. The reserved
    // 25 000 is a figure of its own and not a term of that sum.
    EXPECT_EQ(screen->keyFigures(),
              (QList<std::pair<QString, QString>>{{"Disponible", "192 500.50 MGA"},
                                                  {"Épargne", "500 000 MGA"},
                                                  {"Réservé pour les objectifs", "25 000 MGA"},
                                                  {"Total", "692 500.50 MGA"}}));
    EXPECT_EQ(screen->rowTexts(1), (QStringList{"Espèces", "Espèces", "MGA", "25 000 MGA", "150 000 MGA"}));
    EXPECT_EQ(screen->rowTexts(2).value(3), QStringLiteral("—"));

    // Hidden amounts: every figure masked, the dash stays.
    runTask(ProviderContainer::current().notifier(hideAmountsProvider)->set(true));
    // The mask replaces the digits and keeps the currency.
    EXPECT_EQ(screen->keyFigures().first().second, QStringLiteral("•••• MGA"));
    EXPECT_EQ(screen->rowTexts(1).value(4), QStringLiteral("•••• MGA"));
    EXPECT_EQ(screen->rowTexts(2).value(3), QStringLiteral("—"));

    // A second page carries no tour keys; once the first goes, a new one takes them.
    ManageWalletsScreen second(host.router.get());
    EXPECT_FALSE(second.ownsTourKeys());
    // This frees the tour keys and empties the host's pointer. The local screen variable still
    // holds the old address and must not be used from here on.
    delete host.screen;
    // The second page is still open but did not pick up the freed keys; they go to a page built
    // after the first one was deleted.
    ManageWalletsScreen third(host.router.get());
    EXPECT_TRUE(third.ownsTourKeys());
}

TEST(ManageWalletsScreen, EmptyListShowsZeroFiguresAndNoTable)
{
    PageHost host;
    // The list is set by hand before the page opens, and setWallets counts it as synced. The page
    // has to show it as it is, and the short wait leaves time for a load that would replace it to
    // be noticed.
    host.wallets()->setWallets({});
    host.open();
    QTest::qWait(200);
    EXPECT_EQ(host.screen->subtitle(), QStringLiteral("0 portefeuille · 0 courant · 0 épargne"));
    EXPECT_TRUE(host.screen->showsEmptyText());
    EXPECT_TRUE(host.screen->everydayRowIds().isEmpty());
    // There is no wallet to take a currency from, and the figures are given in MGA.
    for (const auto& figure : host.screen->keyFigures())
        EXPECT_EQ(figure.second, QStringLiteral("0 MGA"));
}

TEST(ManageWalletsScreen, HidingOnHomeFlipsAtOnceAndComesBackWhenRefused)
{
    PageHost host;
    host.openLoaded();
    QTest::mouseClick(host.screen->homeToggleFor(1), Qt::LeftButton);
    EXPECT_TRUE(host.listed(1).isHiddenHome) << "optimistic";
    EXPECT_TRUE(host.screen->rowShowsHiddenMarker(1));
    // The server can have the new value before the page has handled the reply. The test waits for
    // both, because a toggle pressed while one is running is ignored.
    ASSERT_TRUE(QTest::qWaitFor([&] { return host.serverWallet(1).value("isHiddenHome").toBool(); }, 10000));
    ASSERT_TRUE(QTest::qWaitFor([&] { return !host.screen->isTogglingHome(1); }, 10000));
    EXPECT_EQ(host.screen->homeToggleFor(1)->toolTip(), QStringLiteral("Afficher sur l’accueil"));

    // The delay leaves a moment in which the flipped state can be seen before the refusal arrives.
    host.server.script(
        {{"method", "PATCH"}, {"path", "/wallet/home-preferences"}, {"status", 500}, {"delayMs", 200}});
    QTest::mouseClick(host.screen->homeToggleFor(1), Qt::LeftButton);
    EXPECT_FALSE(host.listed(1).isHiddenHome);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !host.messageText().isEmpty(); }, 10000));
    EXPECT_TRUE(host.listed(1).isHiddenHome) << "put back as the toggle found it";
    EXPECT_TRUE(host.screen->rowShowsHiddenMarker(1));
    // The refusal is told in an ordinary message, not in one marked as an error.
    EXPECT_FALSE(host.messageIsError());
}

TEST(ManageWalletsScreen, RepeatedHomeTogglesWhileOneRunsAreIgnored)
{
    PageHost host;
    host.openLoaded();
    host.server.script({{"method", "PATCH"}, {"path", "/wallet/home-preferences"}, {"delayMs", 400}});
    QTest::mouseClick(host.screen->homeToggleFor(1), Qt::LeftButton);
    ASSERT_TRUE(host.screen->isTogglingHome(1));
    EXPECT_FALSE(host.screen->homeToggleFor(1)->isEnabled());
    // Again from the toggle and from the row's menu, while the first request runs.
    QTest::mouseClick(host.screen->homeToggleFor(1), Qt::LeftButton);
    // Calling the method goes round the disabled button and tests its own guard. The listed wallet
    // is already hidden, so a call that went through would show it again.
    startDetached(host.screen->toggleWalletHome(host.listed(1)));
    EXPECT_TRUE(host.listed(1).isHiddenHome);

    ASSERT_TRUE(QTest::qWaitFor([&] { return !host.screen->isTogglingHome(1); }, 10000));
    // Leaves time for a second request, had one been sent, to reach the server before the final
    // state is read.
    QTest::qWait(300);
    EXPECT_TRUE(host.serverWallet(1).value("isHiddenHome").toBool());
    EXPECT_TRUE(host.listed(1).isHiddenHome);
    EXPECT_TRUE(host.screen->homeToggleFor(1)->isEnabled());
}

TEST(ManageWalletsScreen, NewWalletFromTheWizardComesFirstInTheSharedList)
{
    PageHost host;
    host.openLoaded();
    QTest::mouseClick(host.screen->addButton(), Qt::LeftButton);
    auto* wizard = host.waitForSheet<AddWalletScreen>();
    ASSERT_NE(wizard, nullptr);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !wizard->types().isEmpty(); }, 10000));
    wizard->chooseCurrency(QStringLiteral("MGA"));
    QTest::keyClicks(wizard->nameField(), QStringLiteral("Tirelire"));
    // The three presses leave the first step, leave the type step once a type is chosen, and
    // create the wallet.
    wizard->pressMain();
    wizard->chooseType(5);
    wizard->pressMain();
    wizard->pressMain();
    // The new wallet appears among the everyday rows although type 5 is the one called Épargne:
    // the savings choice was left off in the wizard, and the type's name does not decide the
    // table.
    ASSERT_TRUE(QTest::qWaitFor([&] { return host.screen->everydayRowIds().size() == 3; }, 10000));
    const Wallet first = ProviderContainer::current().read(walletsProvider).wallets.first();
    EXPECT_EQ(first.name, QStringLiteral("Tirelire"));
    EXPECT_EQ(host.screen->everydayRowIds().first(), first.id);
    EXPECT_EQ(host.serverWallet(first.id).value("name").toString(), QStringLiteral("Tirelire"));
}

TEST(ManageWalletsScreen, EditingRenamesWithTheTrimmedNameAndKeepsTheSheetOnErrors)
{
    PageHost host;
    host.openLoaded();
    // showEditWallet lasts as long as its sheet is open, so it has to run beside the test and not
    // be waited for.
    startDetached(host.screen->showEditWallet(host.listed(2)));
    auto* sheet = host.waitForSheet<EditWalletSheet>();
    ASSERT_NE(sheet, nullptr);
    EXPECT_EQ(sheet->nameField()->text(), QStringLiteral("Mobile Money"));
    EXPECT_EQ(sheet->typeField()->label(), QStringLiteral("Mobile Money"));

    // Spaces alone count as a missing name. The message appears and the same sheet stays open for
    // another try.
    sheet->nameField()->setText(QStringLiteral("   "));
    QTest::mouseClick(sheet->saveButton(), Qt::LeftButton);
    EXPECT_EQ(host.messageText(), QStringLiteral("Wallet name is required"));
    EXPECT_EQ(host.sheet<EditWalletSheet>(), sheet);

    host.server.script({{"method", "PATCH"},
                        {"path", "/wallet/2"},
                        {"status", 400},
                        {"body", R"({"message":["name is too long"]})"}});
    sheet->nameField()->setText(QStringLiteral("  MVola perso  "));
    QTest::mouseClick(sheet->saveButton(), Qt::LeftButton);
    // The message alone is not enough to go on: the sheet must also have finished saving, so that
    // the next press does not fall into the first attempt.
    ASSERT_TRUE(QTest::qWaitFor([&] { return host.messageIsError() && !sheet->isSaving(); }, 10000));
    EXPECT_EQ(host.sheet<EditWalletSheet>(), sheet);
    // Trimming applies to what is sent and not to the field, which keeps the text as typed. The
    // shared list keeps the old name after the refusal.
    EXPECT_EQ(sheet->nameField()->text(), QStringLiteral("  MVola perso  "));
    EXPECT_EQ(host.listed(2).name, QStringLiteral("Mobile Money"));

    // Only the type changes; the (trimmed) name goes too.
    sheet->selectType(3);
    QTest::mouseClick(sheet->saveButton(), Qt::LeftButton);
    ASSERT_TRUE(QTest::qWaitFor([&] { return host.sheet<EditWalletSheet>() == nullptr; }, 10000));
    EXPECT_EQ(host.messageText(), QStringLiteral("Wallet updated successfully"));
    EXPECT_EQ(host.serverWallet(2).value("name").toString(), QStringLiteral("MVola perso"));
    EXPECT_EQ(host.serverWallet(2).value("type").toInt(), 3);
    EXPECT_EQ(host.listed(2).name, QStringLiteral("MVola perso"));
    EXPECT_EQ(host.listed(2).type, 3);
    // The second column is the name of the type, so the row has followed the change from Mobile
    // Money to Banque.
    EXPECT_EQ(host.screen->rowTexts(2).value(1), QStringLiteral("Banque"));
}

TEST(ManageWalletsScreen, DeletionIsRefusedWhileTheWalletHasTransactions)
{
    PageHost host;
    host.openLoaded();
    const QJsonObject row{{"userId", 1},   {"typeId", 1},      {"montant", 500},
                          {"walletId", 2}, {"categorieId", 1}, {"dateTransaction", "2026-03-14T07:00:00Z"}};
    // The transaction must be stored before the deletion is asked for, since it is what makes the
    // page refuse.
    ASSERT_EQ(host.server.call("POST", QStringLiteral("/transaction"), row, host.token).status, 201);
    startDetached(host.screen->deleteWalletIfPossible(host.listed(2)));
    ASSERT_TRUE(QTest::qWaitFor([&] { return !host.messageText().isEmpty(); }, 10000));
    EXPECT_EQ(host.messageText(),
              QStringLiteral("Impossible de supprimer un portefeuille qui a des transactions"));
    EXPECT_TRUE(host.messageIsError());
    // The refusal comes instead of the question, so the user is not asked to confirm something
    // that cannot be done.
    EXPECT_EQ(host.top<ConfirmDialog>(), nullptr);
    EXPECT_FALSE(host.serverWallet(2).isEmpty());
    // The mark is taken off after a refusal too; left on, it would make the page ignore a later
    // request for this wallet.
    EXPECT_FALSE(host.screen->isDeleting(2));
}

TEST(ManageWalletsScreen, DeletionAsksThenRemovesTheWalletAndConfirms)
{
    PageHost host;
    // A wallet just created has no transactions, so its deletion gets as far as the question.
    const qint64 id = host.createOnServer(QStringLiteral("À supprimer"));
    host.openLoaded();
    // openLoaded may return as soon as wallets 1 and 2 are shown, so the new one is waited for by
    // its id.
    ASSERT_TRUE(QTest::qWaitFor([&] { return host.isListed(id); }, 5000));

    // No: nothing is sent.
    startDetached(host.screen->deleteWalletIfPossible(host.listed(id)));
    ConfirmDialog* question = host.waitForConfirm();
    ASSERT_NE(question, nullptr);
    EXPECT_EQ(question->titleLabel()->text(), QStringLiteral("Supprimer le Portefeuille"));
    EXPECT_EQ(question->messageLabel()->text(),
              QStringLiteral("Êtes-vous sûr de vouloir supprimer ce portefeuille ?"));
    QTest::mouseClick(question->cancelButton(), Qt::LeftButton);
    // The wallet stays marked while the question is open. The test waits for the mark to go,
    // because the next deletion would otherwise be ignored.
    ASSERT_TRUE(QTest::qWaitFor([&] { return !host.screen->isDeleting(id); }, 5000));
    EXPECT_FALSE(host.serverWallet(id).isEmpty());
    EXPECT_TRUE(host.isListed(id));

    // Yes, through the details sheet's button; a 204 counts as success.
    host.server.script(
        {{"method", "DELETE"}, {"path", QStringLiteral("/wallet/%1").arg(id)}, {"successStatus", 204}});
    // Like the deletion itself, the details run beside the test, which then presses the button in
    // the sheet.
    startDetached(host.screen->showWalletDetails(host.listed(id)));
    auto* details = host.waitForSheet<WalletDetailsSheet>();
    ASSERT_NE(details, nullptr);
    QTest::mouseClick(details->deleteButton(), Qt::LeftButton);
    question = host.waitForConfirm();
    ASSERT_NE(question, nullptr);
    // A second request while this one runs is ignored.
    startDetached(host.screen->deleteWalletIfPossible(host.listed(id)));
    QTest::mouseClick(question->confirmButton(), Qt::LeftButton);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !host.isListed(id); }, 10000));
    EXPECT_TRUE(host.serverWallet(id).isEmpty());
    QWidget* done = nullptr;
    // The confirmation may still be on top for a moment, so the wait also checks the object name
    // before it accepts the dialog as the one that reports success.
    ASSERT_TRUE(QTest::qWaitFor(
        [&] { return (done = host.top<QWidget>()) && done->objectName() == "walletDeletedDialog"; }, 5000));
    EXPECT_EQ(done->findChild<DeskLabel*>(QStringLiteral("deletedText"))->text(),
              QStringLiteral("Portefeuille supprimé avec succès"));
    EXPECT_FALSE(host.screen->everydayRowIds().contains(id));
    QTest::mouseClick(done->findChild<DialogButton*>(QStringLiteral("deletedOk")), Qt::LeftButton);
    // With the success dialog closed nothing may be left on top, which also shows that the ignored
    // second request left no question of its own behind.
    EXPECT_TRUE(QTest::qWaitFor([&] { return host.top<QWidget>() == nullptr; }, 5000));
}

TEST(ManageWalletsScreen, ADeletionThatEndsAfterThePageClosedStillLeavesTheSharedList)
{
    PageHost host;
    const qint64 id = host.createOnServer(QStringLiteral("Éphémère"));
    host.openLoaded();
    ASSERT_TRUE(QTest::qWaitFor([&] { return host.isListed(id); }, 5000));
    // The long delay makes sure that the page can be deleted while the request is still on its
    // way.
    host.server.script(
        {{"method", "DELETE"}, {"path", QStringLiteral("/wallet/%1").arg(id)}, {"delayMs", 800}});
    startDetached(host.screen->deleteWalletIfPossible(host.listed(id)));
    ConfirmDialog* question = host.waitForConfirm();
    ASSERT_NE(question, nullptr);
    QTest::mouseClick(question->confirmButton(), Qt::LeftButton);
    // A short wait gives the confirmed deletion time to send its request before the page goes.
    QTest::qWait(100);
    // What remains of the deletion must do without the page: the shared list is still updated, but
    // there is nowhere left to show the success dialog.
    delete host.screen;
    ASSERT_TRUE(QTest::qWaitFor([&] { return !host.isListed(id); }, 10000));
    EXPECT_TRUE(host.serverWallet(id).isEmpty());
    // Time for a dialog that should not come, since its absence right after the list changes would
    // prove little.
    QTest::qWait(200);
    EXPECT_EQ(host.top<QWidget>(), nullptr) << "no success dialog without the page";
}

TEST(ManageWalletsScreen, AFailedDeletionKeepsTheWalletAndSaysWhy)
{
    PageHost host;
    const qint64 id = host.createOnServer(QStringLiteral("Tenace"));
    host.openLoaded();
    ASSERT_TRUE(QTest::qWaitFor([&] { return host.isListed(id); }, 5000));
    // The failure is scripted for the DELETE request alone, so the check for transactions and the
    // question still go their normal way.
    host.server.script(
        {{"method", "DELETE"}, {"path", QStringLiteral("/wallet/%1").arg(id)}, {"status", 500}});
    startDetached(host.screen->deleteWalletIfPossible(host.listed(id)));
    ConfirmDialog* question = host.waitForConfirm();
    ASSERT_NE(question, nullptr);
    QTest::mouseClick(question->confirmButton(), Qt::LeftButton);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !host.messageText().isEmpty(); }, 10000));
    EXPECT_TRUE(host.messageIsError());
    // The list and the server must agree after the failure: the wallet is in both.
    EXPECT_TRUE(host.isListed(id));
    EXPECT_FALSE(host.serverWallet(id).isEmpty());
}

TEST(ManageWalletsScreen, DetailsShowTheSavingsLookAndRowsOpenTheWalletsTransactions)
{
    PageHost host;
    host.openLoaded();
    startDetached(host.screen->showWalletDetails(host.listed(3)));
    auto* details = host.waitForSheet<WalletDetailsSheet>();
    ASSERT_NE(details, nullptr);
    // Wallet 3 is the savings wallet, which is why its sheet offers the interest button.
    EXPECT_NE(details->interestButton(), nullptr);
    EXPECT_NE(details->transactionsButton(), nullptr);
    // The thousands are separated by U+202F, a narrow no-break space. It looks like a plain space
    // but does not compare equal to one.
    EXPECT_EQ(details->balanceText(), QStringLiteral("500\u202F000 MGA"));
    EXPECT_TRUE(details->findChild<DeskLabel*>(QStringLiteral("savingsLine")));
    EXPECT_EQ(details->detailRows().value(2).second, QStringLiteral("01 janvier 2025"));
    // The last open layer is taken to be the details sheet. It is closed so that the next wait
    // finds the sheet of wallet 1 and not this one.
    qobject_cast<ZelkSheet*>(ModalLayer::openOn(&host.window).last())->pop();

    startDetached(host.screen->showWalletDetails(host.listed(1)));
    details = host.waitForSheet<WalletDetailsSheet>();
    ASSERT_NE(details, nullptr);
    EXPECT_EQ(details->interestButton(), nullptr) << "interest is for savings wallets only";
    // No goal was created in this test, so nothing is reserved in the wallet and the text stays
    // empty.
    EXPECT_TRUE(details->reservedText().isEmpty());
    qobject_cast<ZelkSheet*>(ModalLayer::openOn(&host.window).last())->pop();

    // The click lands near the row's corner instead of its centre, the default, so that it counts
    // as a click on the row itself.
    QTest::mouseClick(host.screen->rowFor(2), Qt::LeftButton, {}, QPoint(20, 20));
    EXPECT_TRUE(QTest::qWaitFor(
        [&] { return host.router->location() == QStringLiteral("/transactions?walletId=2"); }, 5000));
    const QList<DeskMenuItem> everyday = host.screen->actionsFor(host.listed(1));
    const QList<DeskMenuItem> savings = host.screen->actionsFor(host.listed(3));
    // A savings wallet has one entry more, the interest one in fourth place. Deletion comes after
    // it and is marked as dangerous.
    EXPECT_EQ(everyday.size(), 4);
    EXPECT_EQ(savings.size(), 5);
    EXPECT_EQ(savings.value(3).label, QStringLiteral("Ajouter des intérêts"));
    EXPECT_TRUE(savings.last().danger);
}

TEST(ManageWalletsScreen, WithoutTheAppsLinksTheInterestDeletionAndTransactionsEntriesAreHidden)
{
    PageHost host;
    // The host's constructor has just installed the links, so they are emptied after it and before
    // the page opens.
    WalletLinks::current() = {};
    host.openLoaded();
    const QList<DeskMenuItem> savings = host.screen->actionsFor(host.listed(3));
    // Of the five entries a savings wallet has with the links in place, interest and deletion are
    // gone and three remain.
    ASSERT_EQ(savings.size(), 3);
    for (const DeskMenuItem& item : savings) {
        EXPECT_NE(item.label, QStringLiteral("Ajouter des intérêts"));
        EXPECT_FALSE(item.danger);
    }

    // Nor does the details sheet offer them.
    startDetached(host.screen->showWalletDetails(host.listed(3)));
    auto* details = host.waitForSheet<WalletDetailsSheet>();
    ASSERT_TRUE(details);
    EXPECT_EQ(details->interestButton(), nullptr);
    EXPECT_EQ(details->deleteButton(), nullptr);
    EXPECT_EQ(details->transactionsButton(), nullptr);
}

// After the interest sheet: the balances come again from the server, then the page says what was done; a
// sheet closed without saving does neither.
TEST(ManageWalletsScreen, InterestRefreshesTheBalancesThenSaysWhatWasDoneAndNothingOnDismiss)
{
    PageHost host;
    host.openLoaded();
    // Empty for the first run, which stands for a sheet closed without saving. The link below
    // holds a reference to it, so later values reach the page without installing the link again.
    std::optional<AddInterestResult> answer;
    WalletLinks::current().addInterest =
        [&answer](QWidget*, Wallet) -> QCoro::Task<std::optional<AddInterestResult>> { co_return answer; };
    // Declared after answer, so it runs first on the way out, even after a failed ASSERT, and the
    // link never outlives the variable it refers to.
    const auto unset = qScopeGuard([] { WalletLinks::current().addInterest = {}; });
    // Asks the server directly, so the page's own list plays no part. Going through QVariant reads
    // the amount whether it comes as a number or as text, and -1 means the wallet was not found.
    const auto serverBalance = [&] {
        for (const QJsonValue& wallet :
             host.server.call("GET", "/wallet/user/1", {}, host.token).json().array())
            if (wallet.toObject().value("id").toInteger() == 3)
                return wallet.toObject().value("montant").toVariant().toDouble();
        return -1.0;
    };
    const double before = host.listed(3).montant;
    // Books an income on the server behind the page's back, so a refresh shows as a change of
    // balance. The ASSERT inside leaves the lambda and not the test.
    const auto earn = [&](double amount) {
        const QJsonObject income{{"typeId", 2},
                                 {"montant", amount},
                                 {"walletId", 3},
                                 {"categorieId", 6},
                                 {"dateTransaction", "2026-03-14T07:00:00.000Z"}};
        ASSERT_EQ(host.server.call("POST", "/transaction", income, host.token).status, 201);
    };
    earn(2500);
    // The server must already differ from the page; if both were equal, the check after the
    // dismissed sheet could not tell a refresh from none.
    ASSERT_NE(serverBalance(), before);

    runTask(host.screen->addInterest(host.listed(3)));
    QTest::qWait(100);
    EXPECT_EQ(host.listed(3).montant, before) << "dismissed: no refresh";
    EXPECT_TRUE(host.messageText().isEmpty());

    const struct {
        AddInterestResult result;
        const char* message;
    } cases[] = {{AddInterestResult::recorded, "Intérêts enregistrés"},
                 {AddInterestResult::scheduled, "Intérêts programmés"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.message);
        answer = c.result;
        // New income before each run puts the server ahead of the page again, so each result has
        // to bring its own refresh.
        earn(1000);
        // runTask returns when addInterest is done, and by then the balances are refreshed and the
        // message is up, so no further wait is needed.
        runTask(host.screen->addInterest(host.listed(3)));
        EXPECT_EQ(host.listed(3).montant, serverBalance());
        EXPECT_EQ(host.messageText(), QString::fromUtf8(c.message));
        EXPECT_FALSE(host.messageIsError());
    }
}
