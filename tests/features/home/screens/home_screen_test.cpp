// The home screen against the stand-in server: what it shows of the wallets,
// today's rows and the month, with amounts shown and hidden, and the home
// widgets sheet saving the order and visibility of the wallets.
#include "core/providers/hide_amounts_notifier.h"
#include "core/providers/provider_container.h"
#include "features/home/screens/home_screen.h"
#include "features/home/services/home_pages.h"
#include "features/home/services/home_services.h"
#include "features/home/widgets/home_widgets_sheet.h"
#include "features/transactions/providers/today_transactions_notifier.h"
#include "features/transactions/screens/desktop_transactions_screen.h"
#include "features/transactions/services/transaction_api_service.h"
#include "features/transactions/services/transaction_socket_service.h"
#include "features/wallets/providers/wallets_notifier.h"
#include "features/wallets/services/wallet_service.h"
#include "features/wallets/services/wallet_socket_service.h"
#include "support/layer_host.h"
#include "support/qt_printers.h"
#include "support/run_task.h"
#include "support/scoped_time_zone.h"
#include "support/signed_in.h"
#include "support/stand_in_server.h"
#include "ui/kit/desk_button.h"
#include "ui/kit/desk_label.h"
#include "ui/navigation/router.h"
#include "ui/navigation/router_provider.h"
#include "ui/widgets/floating_message_bar.h"

#include <QAbstractButton>
#include <QJsonArray>
#include <QPushButton>
#include <QTest>
#include <gtest/gtest.h>

namespace {
// Keeps each notice as "kind|title|body" in the order shown. The title is written first although
// it is the second parameter.
class RecordingNotices : public HomeServices {
  public:
    void showTransactionSuccessNotification(const QString& body, const QString& title) override
    {
        notices << QStringLiteral("ok|") + title + u'|' + body;
    }
    void showTransactionErrorNotification(const QString& body, const QString& title) override
    {
        notices << QStringLiteral("error|") + title + u'|' + body;
    }
    QStringList notices;
};

// The pages home opens: the add-wallet wizard is only counted; the edit page
// runs `edit` and answers whether it saved.
class ScriptedPages : public HomePages {
  public:
    QCoro::Task<bool> editTransaction(QWidget*, Transaction transaction) override
    {
        // Without a script the page answers false, as if the user had left without saving.
        co_return edit ? edit(transaction) : false;
    }
    QCoro::Task<std::optional<Wallet>> addWallet(QWidget*) override
    {
        ++walletWizards;
        // No wallet comes back, so home stays as it was and only the counter tells that the wizard
        // was opened.
        co_return std::nullopt;
    }
    std::function<bool(const Transaction&)> edit;
    int walletWizards = 0;
};

class HomeScreenTest : public testing::Test {
  protected:
    void SetUp() override
    {
        token = signInToStandIn();
        TransactionApiService::clearMemoryCaches();
        container = std::make_shared<ProviderContainer>();
        // The overrides have to be in place before the screen is made, so that it finds the
        // recorders and not the real services.
        container->overrideWith(homeServicesProvider,
                                [this](Ref&) -> std::shared_ptr<HomeServices> { return notices; });
        container->overrideWith(homePagesProvider,
                                [this](Ref&) -> std::shared_ptr<HomePages> { return pages; });
        ProviderContainer::setCurrent(container);
    }
    // The order matters: the message bar and the screen go first, while the host window and the
    // container still exist, then the live channels close, and the server is reset after that. The
    // server is shared by the tests, so posted rows must not stay: the figures below start from
    // 150 000 and 42 500.50.
    void TearDown() override
    {
        FloatingMessageBar::hideAll(&host.window);
        screen.reset();
        TransactionSocketService::instance().disconnect();
        WalletSocketService::instance().disconnect();
        server.reset();
        ProviderContainer::setCurrent(std::make_shared<ProviderContainer>());
    }
    // A row of today (14 March, local time) on the server.
    qint64 post(qint64 wallet, qint64 type, qint64 category, double amount, const char* time,
                const QString& description = {})
    {
        // The time is given in UTC and Antananarivo is three hours ahead, so "06:30" is shown as
        // 09:30. From "21:00" on, a row would fall on 15 March local time and no longer be
        // today's.
        QJsonObject body{
            {"typeId", type},
            {"montant", amount},
            {"dateTransaction", QStringLiteral("2026-03-14T%1:00.000Z").arg(QString::fromLatin1(time))},
            {"walletId", wallet},
            {"categorieId", category}};
        if (!description.isEmpty())
            body.insert("description", description);
        const ServerReply reply = server.call("POST", QStringLiteral("/transaction"), body, token);
        // EXPECT and not ASSERT, because the fatal form returns without a value and does not
        // compile in a function that returns one.
        EXPECT_EQ(reply.status, 201) << reply.body.toStdString();
        return reply.json().object().value("id").toInteger();
    }
    void open()
    {
        // Waits for the dashboard only; the day's rows and the totals may still be missing when
        // this returns.
        screen = std::make_unique<HomeScreen>(&host.window);
        screen->resize(1200, 1400);
        screen->show();
        ASSERT_TRUE(
            QTest::qWaitFor([&] { return screen->content() == HomeScreen::Content::dashboard; }, 10000));
    }
    // The redraw after the loads: today's rows in the summary of the day.
    bool settle(const std::function<bool()>& done) { return QTest::qWaitFor(done, 10000); }
    QString label(const QString& name, QWidget* within = nullptr) const
    {
        auto* found = (within ? within : screen.get())->findChild<DeskLabel*>(name);
        return found ? found->text() : QStringLiteral("<none>");
    }
    // Finds a card by its "deskCard" property, or null. Look it up again after anything that may
    // redraw, since a redraw replaces the overview and the cards in it.
    QWidget* card(const QString& role) const
    {
        for (QWidget* w : screen->overview()->findChildren<QWidget*>()) {
            if (w->property("deskCard").toString() == role)
                return w;
        }
        return nullptr;
    }
    QStringList walletRows() const
    {
        QStringList rows;
        QWidget* accounts = card(QStringLiteral("accounts"));
        if (!accounts)
            return rows;
        // Each entry is the id and the shown balance. mid(10) cuts off "homeWallet", so
        // "homeWallet1" with 147 500 gives "1=147 500 MGA". Without an accounts card the list is
        // empty, which lets settle() keep polling.
        for (QWidget* w : accounts->findChildren<QWidget*>()) {
            if (w->objectName().startsWith(QStringLiteral("homeWallet")))
                rows << w->objectName().mid(10) + u'=' + label(QStringLiteral("balance"), w);
        }
        return rows;
    }
    HomeWidgetsSheet* openWidgetsSheet()
    {
        auto* link =
            card(QStringLiteral("accounts"))->findChild<QPushButton*>(QStringLiteral("homeShowHide"));
        EXPECT_NE(link, nullptr);
        if (!link)
            return nullptr;
        link->click();
        HomeWidgetsSheet* sheet = nullptr;
        // The condition also assigns, so the sheet found by the last poll is the one returned. It
        // is null after five seconds without one, and callers assert on that.
        EXPECT_TRUE(
            QTest::qWaitFor([&] { return (sheet = host.window.findChild<HomeWidgetsSheet*>()); }, 5000));
        return sheet;
    }
    QJsonArray serverWallets() const
    {
        return server.call("GET", QStringLiteral("/wallet/user/1"), {}, token).json().array();
    }

    // Members are built in this order and destroyed in reverse, so the time zone is set before
    // anything else here exists and is put back last.
    ScopedTimeZone zone{"Indian/Antananarivo"};
    LayerHost host;
    StandInServer& server = StandInServer::shared();
    QString token;
    std::shared_ptr<ProviderContainer> container;
    std::unique_ptr<HomeScreen> screen;
    std::shared_ptr<RecordingNotices> notices = std::make_shared<RecordingNotices>();
    std::shared_ptr<ScriptedPages> pages = std::make_shared<ScriptedPages>();
};
} // namespace

TEST_F(HomeScreenTest, AnOverdrawnWalletKeepsItsMinus)
{
    post(2, 1, 2, 50000, "06:30"); // 42 500.50 − 50 000
    open();
    // The sign is U+2212, the true minus, not the hyphen of the keyboard; the expected texts in
    // these tests have to use it as well. 42 500.50 − 50 000 = −7 499.50.
    ASSERT_TRUE(settle([&] { return walletRows().contains(QStringLiteral("2=\u22127 499.50 MGA")); }))
        << walletRows().join(u' ').toStdString();
}

TEST_F(HomeScreenTest, ShowsWalletsBalancesTodaysRowsAndTheDaySummary)
{
    const qint64 taxi = post(1, 1, 2, 2500, "06:30", QStringLiteral("Taxi-be"));
    const qint64 salary = post(2, 2, 6, 10000, "05:00");
    open();
    // The day's totals and the month's figures can arrive at different times, so both are waited
    // for before anything is read.
    ASSERT_TRUE(settle([&] { return screen->dayTotals().size() == 1 && screen->summary().monthIn > 0; }));

    // Today's rows moved the balances of their wallets (150 000 − 2 500; 42 500.50 + 10 000).
    // The savings wallet is listed but counts in no total; the rewards wallet never shows.
    EXPECT_EQ(walletRows(), (QStringList{"1=147 500 MGA", "2=52 500.50 MGA", "3=500 000 MGA"}));
    const DeskSummary& summary = screen->summary();
    EXPECT_EQ(summary.currency, QStringLiteral("MGA"));
    // 147 500 + 52 500.50 = 200 000.50; the 500 000 of the savings wallet is left out.
    EXPECT_DOUBLE_EQ(summary.primaryTotal(), 200000.5);
    QWidget* balance = card(QStringLiteral("balance"));
    ASSERT_NE(balance, nullptr);
    // The big figure is split over two labels, so the whole part and the decimals are checked
    // apart.
    EXPECT_EQ(label("whole", balance), QStringLiteral("200 000"));
    EXPECT_EQ(label("cents", balance), QStringLiteral(".50"));
    EXPECT_EQ(summary.history.size(), 30);
    // Before today's rows the balance was lower by what they moved.
    EXPECT_DOUBLE_EQ(summary.history[28], 200000.5 - 10000 + 2500);

    QWidget* month = card(QStringLiteral("month"));
    EXPECT_EQ(label("homeMonthIn", month), QStringLiteral("10 000 MGA"));
    EXPECT_EQ(label("homeMonthOut", month), QStringLiteral("2 500 MGA"));
    EXPECT_EQ(label("homeMonthLeft", month), QStringLiteral("+7 500 MGA"));
    EXPECT_EQ(label("homeMonthRatio", month), QStringLiteral("Vous avez dépensé 25 % de vos entrées"));
    EXPECT_EQ(label("homeTodaySpent", month), QStringLiteral("2 500 MGA"));
    EXPECT_EQ(label("homeTodayReceived", month), QStringLiteral("+10 000 MGA"));

    QWidget* recent = card(QStringLiteral("transactions"));
    ASSERT_NE(recent, nullptr);
    QWidget* taxiRow = recent->findChild<QWidget*>(QStringLiteral("homeTransaction%1").arg(taxi));
    QWidget* salaryRow = recent->findChild<QWidget*>(QStringLiteral("homeTransaction%1").arg(salary));
    ASSERT_NE(taxiRow, nullptr);
    ASSERT_NE(salaryRow, nullptr);
    // The taxi row is titled by its description; the salary was posted without one and still gets
    // a title, "Salaire".
    EXPECT_EQ(label("title", taxiRow), QStringLiteral("Taxi-be"));
    EXPECT_EQ(label("amount", taxiRow), QStringLiteral("\u22122 500 MGA"));
    // Posted as 06:30 UTC and shown in local time, three hours later.
    EXPECT_EQ(label("date", taxiRow), QStringLiteral("14 mars, 09:30"));
    EXPECT_EQ(label("title", salaryRow), QStringLiteral("Salaire"));
    EXPECT_EQ(label("amount", salaryRow), QStringLiteral("+10 000 MGA"));
}

TEST_F(HomeScreenTest, AmountsAreNeverCutAtTheDefaultWindowSize)
{
    // A long description and a large amount on a wallet with a long name.
    const qint64 salary =
        post(2, 2, 6, 300000, "05:00", QStringLiteral("Salaire de mars versé par l'employeur principal"));
    open();
    // The width the home gets in the default window, beside the sidebar.
    screen->resize(1280 - 232, 820);
    ASSERT_TRUE(settle([&] { return screen->summary().monthIn > 0; }));
    QWidget* row = nullptr;
    // The row is looked up anew on each poll, since the card may be redrawn while the loads come
    // in.
    ASSERT_TRUE(settle([&] {
        row = card(QStringLiteral("transactions"))
                  ->findChild<QWidget*>(QStringLiteral("homeTransaction%1").arg(salary));
        return row != nullptr;
    }));
    auto* amount = row->findChild<DeskLabel*>(QStringLiteral("amount"));
    ASSERT_NE(amount, nullptr);
    EXPECT_EQ(amount->text(), QStringLiteral("+300 000 MGA"));
    // The text the label really shows must equal its full text, which fails as soon as anything is
    // cut from the figure.
    EXPECT_EQ(amount->shownText(), amount->text());
    for (const QString& name : {QStringLiteral("balance"), QStringLiteral("homeMonthIn")}) {
        for (DeskLabel* figure : screen->findChildren<DeskLabel*>(name))
            EXPECT_EQ(figure->shownText(), figure->text()) << name.toStdString();
    }
}

TEST_F(HomeScreenTest, HiddenAmountsMaskEveryFigureButKeepTheShares)
{
    post(1, 1, 2, 2500, "06:30");
    post(2, 2, 6, 10000, "05:00");
    // Switched before the screen opens, so the very first drawing has to be masked already.
    runTask(container->notifier(hideAmountsProvider)->toggle());
    open();
    ASSERT_TRUE(settle([&] { return screen->summary().monthIn > 0 && !screen->dayTotals().isEmpty(); }));

    EXPECT_EQ(walletRows(), (QStringList{"1=•••• MGA", "2=•••• MGA", "3=•••• MGA"}));
    QWidget* balance = card(QStringLiteral("balance"));
    // A masked balance is one label, "deskBigAmount", in place of the separate whole and decimal
    // parts. The currency stays readable.
    EXPECT_EQ(label("deskBigAmount", balance), QStringLiteral("•••• MGA"));
    EXPECT_EQ(label("homeChange", balance), QStringLiteral("<none>"));
    QWidget* month = card(QStringLiteral("month"));
    EXPECT_EQ(label("homeMonthIn", month), QStringLiteral("•••• MGA"));
    EXPECT_EQ(label("homeTodaySpent", month), QStringLiteral("•••• MGA"));
    // The share is still worked out from the real figures, 2 500 of 10 000, and gives away a
    // proportion but no amount.
    EXPECT_EQ(label("homeMonthRatio", month), QStringLiteral("Vous avez dépensé 25 % de vos entrées"));
    for (DeskLabel* amount :
         card(QStringLiteral("transactions"))->findChildren<DeskLabel*>(QStringLiteral("amount")))
        EXPECT_EQ(amount->text(), QStringLiteral("•••• MGA"));

    // Showing them again redraws at once.
    runTask(container->notifier(hideAmountsProvider)->toggle());
    ASSERT_TRUE(
        settle([&] { return label("whole", card(QStringLiteral("balance"))) == QStringLiteral("200 000"); }));
}

TEST_F(HomeScreenTest, APageInFrontPutsRedrawsOffUntilHomeShowsAgain)
{
    open();
    // Another page over home, as the router stacks it.
    screen->hide();
    // Kept only to compare addresses: a different overview means that home was drawn again. It
    // must not be used after show(), which replaces it.
    QWidget* before = screen->overview();
    runTask(container->notifier(hideAmountsProvider)->toggle());
    // Lets pending events run, so that a redraw which was queued instead of put off would show up
    // here.
    QTest::qWait(50);
    EXPECT_EQ(screen->overview(), before);
    EXPECT_NE(label("deskBigAmount", card(QStringLiteral("balance"))), QStringLiteral("•••• MGA"));

    // Back in front, home is drawn anew before its first frame.
    screen->show();
    // Nothing is waited for after show(), so the redraw has to happen inside that call.
    EXPECT_NE(screen->overview(), before);
    EXPECT_EQ(label("deskBigAmount", card(QStringLiteral("balance"))), QStringLiteral("•••• MGA"));
}

// A fee is money out: the badge, "Sorties", today's spending and the history's
// net move as the balances do.
TEST_F(HomeScreenTest, ATransferFeeMovesEveryFigureAsItMovesTheBalance)
{
    const auto everydayTotal = [&] {
        double total = 0;
        for (const QJsonValue& wallet : serverWallets()) {
            if (!wallet[QStringLiteral("isEpargne")].toBool() &&
                !wallet[QStringLiteral("isRewardsWallet")].toBool())
                total += wallet[QStringLiteral("montant")].toVariant().toDouble(); // a number or its text
        }
        return total;
    };
    const double before = everydayTotal();
    // Wallet 1 sends 100 000 to wallet 2. Both are counted, so the amount cancels out and only the
    // fee of 1 000 leaves the total.
    const ServerReply reply = server.call("POST", QStringLiteral("/transaction"),
                                          {{"typeId", 3},
                                           {"montant", 100000},
                                           {"fee", 1000},
                                           {"isFeeInternal", true},
                                           {"dateTransaction", "2026-03-14T06:00:00.000Z"},
                                           {"walletId", 1},
                                           {"walletReceiverId", 2}},
                                          token);
    ASSERT_EQ(reply.status, 201) << reply.body.toStdString();
    const double moved = everydayTotal() - before;
    // Makes sure the server itself moved the balances by the fee before the screens are measured
    // against it.
    ASSERT_DOUBLE_EQ(moved, -1000);

    open();
    ASSERT_TRUE(settle([&] { return screen->summary().monthOut > 0 && !screen->dayTotals().isEmpty(); }));
    const DeskSummary& summary = screen->summary();
    EXPECT_DOUBLE_EQ(summary.primaryTotal(), before + moved);
    // The fee is the only operation of the day, so the change shown by home has to be exactly −1
    // 000.
    EXPECT_DOUBLE_EQ(summary.change, moved);
    QWidget* balance = card(QStringLiteral("balance"));
    EXPECT_EQ(label("homeChange", balance), QStringLiteral("\u22121 000 MGA"));
    QWidget* month = card(QStringLiteral("month"));
    EXPECT_EQ(label("homeMonthOut", month), QStringLiteral("1 000 MGA"));
    EXPECT_EQ(label("homeTodaySpent", month), QStringLiteral("1 000 MGA"));

    // The history screen loads and adds up for itself, so its figures are checked against the same
    // fee.
    DesktopTransactionsScreen history;
    ASSERT_TRUE(QTest::qWaitFor([&] { return !history.isLoading(); }, 10000));
    EXPECT_EQ(history.moneyOutText(), QStringLiteral("1 000 MGA"));
    EXPECT_EQ(history.netText(), QStringLiteral("\u22121 000 MGA"));
}

TEST_F(HomeScreenTest, WidgetsSheetSavesTheOrderOnScreenWithTheListLockedMeanwhile)
{
    open();
    ASSERT_TRUE(settle([&] { return walletRows().size() == 3; }));
    HomeWidgetsSheet* sheet = openWidgetsSheet();
    ASSERT_NE(sheet, nullptr);
    // Balances show in the sheet whatever the setting.
    EXPECT_EQ(sheet->balanceTextAt(1), QStringLiteral("42 500.50 MGA"));

    // The target counts places before the entry is taken out, so 3 means after the last one:
    // wallets 1, 2, 3 become 2, 3, 1. From here on index 0 is wallet 2.
    ASSERT_TRUE(sheet->moveEntry(0, 3)); // the first of three to the end
    sheet->switchAt(0)->click();         // Mobile Money off
    // The slow answer keeps the save running long enough to try the locked list below.
    server.script({{"method", "PATCH"}, {"path", "/wallet/home-preferences"}, {"delayMs", 1500}});
    sheet->saveButton()->click();
    ASSERT_TRUE(sheet->isSaving());
    // Locked while the request runs: what is sent is what the user sees.
    EXPECT_FALSE(sheet->moveEntry(0, 2));
    EXPECT_FALSE(sheet->switchAt(1)->isEnabled());
    sheet->switchAt(1)->click();
    EXPECT_FALSE(sheet->entries()[1].hidden);
    // The button shows no text while it is saving.
    EXPECT_EQ(sheet->saveButton()->label(), QString());
    sheet->saveButton()->click(); // a second save is ignored

    // The guard turns null when the sheet is deleted, so its closing can be awaited without
    // touching `sheet`, which may be gone by then.
    QPointer<HomeWidgetsSheet> guard(sheet);
    ASSERT_TRUE(settle([&] { return guard.isNull(); }));
    // Wallet id to its place on home and whether it is hidden, as the server has stored them.
    QMap<int, QPair<int, bool>> stored;
    for (const QJsonValue& w : serverWallets())
        stored.insert(w["id"].toInt(), {w["homeOrder"].toInt(), w["isHiddenHome"].toBool()});
    // The order on screen was 2, 3, 1, so the places are 0, 1 and 2, and only wallet 2 was
    // switched off.
    EXPECT_EQ(stored.value(2), qMakePair(0, true));
    EXPECT_EQ(stored.value(3), qMakePair(1, false));
    EXPECT_EQ(stored.value(1), qMakePair(2, false));
    // Home follows the saved order and leaves out the hidden wallet 2, so 3 now comes before 1.
    ASSERT_TRUE(settle([&] {
        return walletRows() == QStringList{"3=500 000 MGA", "1=150 000 MGA"};
    })) << walletRows().join(", ").toStdString();
}

TEST_F(HomeScreenTest, AFailedSaveKeepsTheSheetAndTheEditsAndSaysWhy)
{
    open();
    ASSERT_TRUE(settle([&] { return walletRows().size() == 3; }));
    HomeWidgetsSheet* sheet = openWidgetsSheet();
    ASSERT_NE(sheet, nullptr);
    for (int i = 0; i < 3; ++i)
        sheet->switchAt(i)->click();
    // The scripted failure answers one request; the second save further down reaches the real
    // handler and succeeds.
    server.script({{"method", "PATCH"},
                   {"path", "/wallet/home-preferences"},
                   {"status", 500},
                   {"body", R"({"message":"boom"})"}});
    sheet->saveButton()->click();
    ASSERT_TRUE(settle([&] { return !sheet->isSaving(); }));
    EXPECT_NE(host.window.findChild<HomeWidgetsSheet*>(), nullptr);
    EXPECT_TRUE(sheet->entries()[0].hidden && sheet->entries()[2].hidden);
    EXPECT_TRUE(sheet->switchAt(0)->isEnabled());
    // The message is looked up on the sheet and not on the window, so it appears where the user is
    // working.
    FloatingMessageBar* message = FloatingMessageBar::current(sheet);
    ASSERT_NE(message, nullptr);
    EXPECT_FALSE(message->text().isEmpty());
    // Nothing changed on the server or at home.
    for (const QJsonValue& w : serverWallets())
        EXPECT_FALSE(w["isHiddenHome"].toBool());
    EXPECT_EQ(walletRows().size(), 3);

    // Saving again with every wallet off leaves the accounts card with its hidden text.
    sheet->saveButton()->click();
    QPointer<HomeWidgetsSheet> guard(sheet);
    ASSERT_TRUE(settle([&] { return guard.isNull(); }));
    ASSERT_TRUE(settle([&] {
        return label("homeAllHidden", card(QStringLiteral("accounts"))) ==
               QStringLiteral("Tous les portefeuilles sont masqués de l’accueil.");
    }));
    // Hiding affects the list and not the total: 150 000 + 42 500.50 still count, and the savings
    // still do not.
    EXPECT_DOUBLE_EQ(screen->summary().primaryTotal(), 192500.5);
}

TEST_F(HomeScreenTest, DeletingWaitsForTheServerAndAPendingRowOnlyAsksToWait)
{
    const qint64 taxi = post(1, 1, 2, 2500, "06:30");
    open();
    ASSERT_TRUE(settle([&] { return screen->dayTotals().size() == 1; }));

    // A pending entry opens no details, it only says to wait.
    Transaction pending = container->read(todayTransactionsProvider).transactions.first();
    pending.id = -1;
    screen->showTransactionDetails(pending);
    FloatingMessageBar* message = FloatingMessageBar::current(screen.get());
    ASSERT_NE(message, nullptr);
    EXPECT_EQ(message->text(), QStringLiteral("Enregistrement en cours, encore un instant."));

    // A refused delete keeps the row and says why.
    server.script(
        {{"method", "DELETE"}, {"path", QStringLiteral("/transaction/%1").arg(taxi)}, {"status", 500}});
    // A refusal must not come out of the task as an exception, which runTask would pass on; it is
    // expected as a notice instead.
    runTask(screen->deleteTransaction(taxi));
    ASSERT_EQ(notices->notices.size(), 1);
    EXPECT_TRUE(notices->notices.first().startsWith(QStringLiteral("error|Error|")));
    EXPECT_EQ(container->read(todayTransactionsProvider).transactions.size(), 1);

    // The scripted 500 has been used up, so the same call now reaches the server and deletes the
    // row.
    runTask(screen->deleteTransaction(taxi));
    ASSERT_EQ(notices->notices.size(), 2);
    EXPECT_EQ(notices->notices.last(),
              QStringLiteral("ok|Opération supprimée|La transaction a été supprimée avec succès"));
    // The provider's list empties first and the screen follows with its redraw, so each is waited
    // for.
    ASSERT_TRUE(settle([&] { return container->read(todayTransactionsProvider).transactions.isEmpty(); }));
    ASSERT_TRUE(settle([&] { return screen->dayTotals().isEmpty(); }));
}

// A second confirm while the first delete is on its way sends nothing, so no
// "not found" of the second can say the deleted row failed.
TEST_F(HomeScreenTest, ASecondDeleteWhileTheFirstRunsSendsNothing)
{
    const qint64 taxi = post(1, 1, 2, 2500, "06:30");
    open();
    ASSERT_TRUE(settle([&] { return screen->dayTotals().size() == 1; }));
    server.script(
        {{"method", "DELETE"}, {"path", QStringLiteral("/transaction/%1").arg(taxi)}, {"delayMs", 600}});
    // The task starts running at the call, without being awaited, so the delete is already under
    // way when the next line asks for the same one. The 600 ms keep it there.
    QCoro::Task<void> first = screen->deleteTransaction(taxi);
    runTask(screen->deleteTransaction(taxi));
    runTask(std::move(first));
    // One notice in all: a second request would have added a notice of its own.
    EXPECT_EQ(notices->notices, QStringList{QStringLiteral(
                                    "ok|Opération supprimée|La transaction a été supprimée avec succès")});
    ASSERT_TRUE(settle([&] { return container->read(todayTransactionsProvider).transactions.isEmpty(); }));
}

TEST_F(HomeScreenTest, AccountsThatCouldNotLoadAreLoadedAgainFromTheErrorPanel)
{
    server.script({{"method", "GET"}, {"path", "/wallet/user/1"}, {"status", 500}});
    // open() cannot be used here, as it waits for the dashboard and this load ends in the error
    // panel.
    screen = std::make_unique<HomeScreen>(&host.window);
    screen->resize(1200, 1400);
    screen->show();
    ASSERT_TRUE(settle([&] { return screen->content() == HomeScreen::Content::loadError; }));
    EXPECT_EQ(
        label(QStringLiteral("homeLoadErrorMessage")),
        QStringLiteral("Vérifiez votre connexion internet puis réessayez. Vos données sont en sécurité."));
    auto* retry = screen->overview()->findChild<DeskButton*>(QStringLiteral("homeRetry"));
    ASSERT_NE(retry, nullptr);
    // The failure was scripted for one request, so the retry gets the real wallets and the panel
    // gives way to the dashboard.
    QTest::mouseClick(retry, Qt::LeftButton);
    ASSERT_TRUE(settle([&] { return screen->content() == HomeScreen::Content::dashboard; }));
    EXPECT_EQ(walletRows(), (QStringList{"1=150 000 MGA", "2=42 500.50 MGA", "3=500 000 MGA"}));
}

TEST_F(HomeScreenTest, WithoutWalletsThePanelOpensTheSetupOrTheWalletWizard)
{
    // A new user has no wallets yet. Signing in again replaces the user from SetUp before the
    // screen is made.
    const QJsonObject user =
        server.call("POST", QStringLiteral("/__test/users"), {{"firstName", "Nina"}}).json().object();
    signInAt(server.baseUrl(), user.value("token").toString(), QString::number(user.value("id").toInteger()));
    RouteDefinition home;
    home.path = QStringLiteral("/");
    home.name = QStringLiteral("home");
    home.builder = [](const RouteMatch&, Router&) -> QWidget* { return new QWidget; };
    // Copies the home route with its builder; the blank page is enough, since only the router's
    // location is checked.
    RouteDefinition setup = home;
    setup.path = QStringLiteral("/setup");
    setup.name = QStringLiteral("setup");
    const auto router = std::make_shared<Router>(QList<RouteDefinition>{home, setup}, QStringLiteral("/"));
    // The screen has to find this router when it is made, so the override comes first. The lambda
    // holds its own share of the router.
    container->overrideWith(routerProvider, [router](Ref&) { return router; });
    screen = std::make_unique<HomeScreen>(&host.window);
    screen->resize(1200, 1000);
    screen->show();
    ASSERT_TRUE(settle([&] { return screen->content() == HomeScreen::Content::noWallets; }));

    auto* manual = screen->overview()->findChild<DeskButton*>(QStringLiteral("homeAddWallet"));
    ASSERT_NE(manual, nullptr);
    QTest::mouseClick(manual, Qt::LeftButton);
    EXPECT_TRUE(settle([&] { return pages->walletWizards == 1; }));
    // The wizard returned no wallet, so the panel is still there, and the button is looked up
    // again in whatever overview is current.
    auto* guided = screen->overview()->findChild<DeskButton*>(QStringLiteral("homeSetup"));
    ASSERT_NE(guided, nullptr);
    QTest::mouseClick(guided, Qt::LeftButton);
    EXPECT_TRUE(settle([&] { return router->location() == QStringLiteral("/setup"); }));
}

TEST_F(HomeScreenTest, ASavedEditReloadsTheRowsAndTheBalances)
{
    const qint64 taxi = post(1, 1, 2, 2500, "06:30", QStringLiteral("Taxi-be"));
    open();
    ASSERT_TRUE(settle([&] { return walletRows().value(0) == QStringLiteral("1=147 500 MGA"); }));
    // The live channels closed: only the reload can bring the change.
    TransactionSocketService::instance().disconnect();
    WalletSocketService::instance().disconnect();
    // Stands for the edit page: it changes the amount on the server and returns true only on a
    // 200, which tells home that something was saved.
    pages->edit = [&](const Transaction&) {
        return server.call("PATCH", QStringLiteral("/transaction/%1").arg(taxi), {{"montant", 4000}}, token)
                   .status == 200;
    };
    // The balances and the day's rows come from two answers: the row may follow the balances.
    ASSERT_TRUE(settle([&] {
        return card(QStringLiteral("transactions"))
                   ->findChild<QWidget*>(QStringLiteral("homeTransaction%1").arg(taxi)) != nullptr;
    }));
    Transaction shown;
    // The edit needs the whole transaction, so it is picked by id from the provider that home
    // itself fills.
    for (const Transaction& t : ProviderContainer::current().read(todayTransactionsProvider).transactions)
        if (t.id == taxi)
            shown = t;
    runTask(screen->navigateToEditTransaction(shown));
    // 150 000 − 4 000 = 146 000: the new amount replaces the 2 500 and is not taken off on top of
    // it.
    EXPECT_TRUE(settle([&] { return walletRows().value(0) == QStringLiteral("1=146 000 MGA"); }))
        << walletRows().join(u' ').toStdString();
    // The card and the row are looked up on each poll, because the reload replaces them.
    EXPECT_TRUE(settle([&] {
        QWidget* edited = card(QStringLiteral("transactions"))
                              ->findChild<QWidget*>(QStringLiteral("homeTransaction%1").arg(taxi));
        return edited && label(QStringLiteral("amount"), edited) == QStringLiteral("\u22124 000 MGA");
    }));
}

// Operations that cannot be read leave no "nothing today" behind: the recent list and the month's card say
// that they could not be loaded.
TEST_F(HomeScreenTest, OperationsThatCannotBeReadAreNeverShownAsNone)
{
    // The request succeeds, but neither entry can be read as an operation: one is null, the other
    // has a text for its id. The answer is repeated ten times so that further loads do not get the
    // real list.
    server.script({{"method", "GET"},
                   {"path", "/transaction/user/1"},
                   {"status", 200},
                   {"body", R"([null, {"id": "x"}])"},
                   {"times", 10}});
    open();
    ASSERT_TRUE(settle([&] {
        return screen->overview()->findChild<QWidget*>(QStringLiteral("homeTransactionsError")) != nullptr;
    }));
    QWidget* month = card(QStringLiteral("month"));
    ASSERT_NE(month, nullptr);
    EXPECT_EQ(label(QStringLiteral("homeMonthUnread"), month),
              QStringLiteral("Impossible de charger les transactions"));
    // Both labels would claim an empty day or month, which nobody can know when the list could not
    // be read.
    EXPECT_EQ(month->findChild<DeskLabel*>(QStringLiteral("homeTodayEmpty")), nullptr);
    EXPECT_EQ(month->findChild<DeskLabel*>(QStringLiteral("homeNoSpending")), nullptr);
}
