/*
 * Checks that a submitted transaction shows at once in today's list, the recent cache, the wallet
 * balances and the budgets, and is then confirmed or undone by the server's answer.
 * OptimisticSubmission sets up the platform, the container, the wallets and an HttpPeer; its
 * helpers read the state that submit() changes. A test programs the replies first, submits, checks
 * the local state before the event loop runs, and then waits for the answer. Caches, the HTTP
 * timeout and the socket channel are shared by the whole process, so they are reset between runs.
 * Some tests use StandInServer to check what is really stored.
 */
#include "core/network/authed_http.h"
#include "core/providers/provider_container.h"
#include "core/services/session_resets.h"
#include "core/utils/private_directory.h"
#include "features/transactions/providers/today_transactions_notifier.h"
#include "features/transactions/services/budget_local_update.h"
#include "features/transactions/services/optimistic_transaction_service.h"
#include "features/transactions/services/transaction_api_service.h"
#include "features/transactions/services/transaction_file_service.h"
#include "features/transactions/services/transaction_socket_service.h"
#include "features/wallets/providers/wallets_notifier.h"
#include "support/http_peer.h"
#include "support/platform_doubles.h"
#include "support/qt_printers.h"
#include "support/signed_in.h"
#include "support/stand_in_server.h"
#include "ui/widgets/floating_message_bar.h"
#include "ui/widgets/widget_message_host.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QPushButton>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

using namespace std::chrono_literals;

namespace {
constexpr qint64 kUser = 1;
constexpr qint64 kCash = 3;
constexpr qint64 kBank = 4;

// The English name is stored under both languages. The name and the transfer flag decide the kind
// of a transaction, not the id: id 9 named "Gift" counts as an expense.
TransactionType typeNamed(qint64 id, const QString& english, bool transfer = false)
{
    TransactionType type;
    type.id = id;
    type.value = {{QStringLiteral("fr"), english}, {QStringLiteral("en"), english}};
    type.isTransfer = transfer;
    type.status = QStringLiteral("active");
    return type;
}

Wallet wallet(qint64 id, double balance)
{
    Wallet w;
    w.id = id;
    w.name = QStringLiteral("W%1").arg(id);
    w.devise = QStringLiteral("MGA");
    w.montant = balance;
    w.userId = kUser;
    w.status = QStringLiteral("active");
    return w;
}

// The same wallet as wallet() builds, in the form the server sends, so a refresh changes nothing
// but the balance.
QByteArray walletJson(qint64 id, double balance)
{
    return QJsonDocument(QJsonObject{{"id", id},
                                     {"type", 1},
                                     {"name", QStringLiteral("W%1").arg(id)},
                                     {"dateCreation", "2025-01-01T00:00:00.000Z"},
                                     {"userId", kUser},
                                     {"devise", "MGA"},
                                     {"montant", balance},
                                     {"status", "active"}})
        .toJson(QJsonDocument::Compact);
}

// The row the server stores for a draft of 2500 from the cash wallet.
QByteArray serverRow(qint64 id, const QString& created, double montant = 2500,
                     const QString& description = QStringLiteral("Taxi"))
{
    // 06:30 UTC is 09:30 in Antananarivo, the moment that expense() puts in its draft, so the
    // confirmed row falls on the same day as the local one.
    return QJsonDocument(QJsonObject{{"id", id},
                                     {"userId", kUser},
                                     {"typeId", 1},
                                     {"montant", montant},
                                     {"description", description},
                                     {"dateTransaction", "2026-03-14T06:30:00.000Z"},
                                     {"dateCreation", created},
                                     {"categorieId", 2},
                                     {"walletId", kCash},
                                     {"files", QJsonArray()}})
        .toJson(QJsonDocument::Compact);
}

QByteArray fileJson(qint64 id, const QString& name)
{
    return QJsonDocument(
               QJsonObject{{"id", id}, {"originalName", name}, {"mimeType", "image/png"}, {"size", 3}})
        .toJson(QJsonDocument::Compact);
}

// What the budget feature will do, recorded.
class RecordingBudgets : public BudgetLocalUpdate {
  public:
    // The two unnamed ids are left out of the log. The day is read in the zone the date carries,
    // so 09:30 on the 14th at UTC+3 logs 2026-03-14.
    void applyExpense(qint64, qint64 categoryId, const QDateTime& date, qint64 walletId,
                      double amount) override
    {
        log << QStringLiteral("expense cat=%1 wallet=%2 amount=%3 day=%4")
                   .arg(categoryId)
                   .arg(walletId)
                   .arg(amount)
                   .arg(date.date().toString(Qt::ISODate));
    }
    void withdrawExpense(qint64) override { log << QStringLiteral("withdraw"); }
    void refreshSoon() override { log << QStringLiteral("refresh"); }
    QStringList log;
};

// SetUp works against the peer. Tests that need the real routes call setUpAgainst() again with the
// server's URL and a token of that server, which replaces the container and the state built
// before.
class OptimisticSubmission : public testing::Test {
  protected:
    void SetUp() override { setUpAgainst(peer.baseUrl(), QStringLiteral("tok")); }
    void TearDown() override
    {
        // The timeout is static and one test shortens it to 300 ms, so it is put back here for the
        // tests that follow.
        AuthedHttp::setTimeout(30s);
        FloatingMessageBar::hideAll(&screen);
    }

    void setUpAgainst(const QString& baseUrl, const QString& token)
    {
        pointAt(baseUrl);
        platform->secureStorage->values.insert(QStringLiteral("access_token"), token);
        platform->secureStorage->values.insert(QStringLiteral("user_id"), QString::number(kUser));
        // Today is 14 March 2026 in Antananarivo (UTC+3).
        platform->clock->current = QDateTime(QDate(2026, 3, 14), QTime(10, 0), platform->clock->zone);
        // These caches are static and outlive the container: without this call, recentIds() would
        // still see the rows of the test before.
        TransactionApiService::clearMemoryCaches();
        auto container = std::make_shared<ProviderContainer>();
        // The override goes in before the container becomes current, so a submission finds the
        // recording budgets from the start. The wallets come later, because wallets() looks up the
        // current container.
        container->overrideWith(budgetLocalUpdateProvider,
                                [this](Ref&) -> std::shared_ptr<BudgetLocalUpdate> { return budgets; });
        ProviderContainer::setCurrent(container);
        wallets()->setWallets({wallet(kCash, 10000), wallet(kBank, 5000)});
        screen.resize(600, 400);
        screen.show();
        serverBalances(10000, 5000);
    }
    // What the wallet refresh brings back.
    void serverBalances(double cash, double bank)
    {
        // A submission is followed by a refresh of the wallets from this route, once it is
        // confirmed or undone. A test that expects another balance at the end must set it here
        // before the answer arrives: after spending 2500 of 10000, that is 7500.
        peer.on("GET", QStringLiteral("/wallet/user/%1").arg(kUser),
                HttpPeer::json(200, '[' + walletJson(kCash, cash) + ',' + walletJson(kBank, bank) + ']'));
    }

    static std::shared_ptr<WalletsNotifier> wallets()
    {
        return ProviderContainer::current().notifier(walletsProvider);
    }
    // Looked up in the current container at each call, so a callback that was connected before a
    // second SetUp() still reaches the new list.
    static std::shared_ptr<TodayTransactionsNotifier> today()
    {
        return ProviderContainer::current().notifier(todayTransactionsProvider);
    }
    static double balance(qint64 id)
    {
        for (const Wallet& w : wallets()->state().wallets)
            if (w.id == id)
                return w.montant;
        // No balance in these tests is negative, so -1 can only mean that the wallet is not in the
        // list.
        return -1;
    }
    static QList<qint64> todayIds()
    {
        QList<qint64> ids;
        for (const Transaction& t : today()->state().transactions)
            ids << t.id;
        return ids;
    }
    static QList<qint64> recentIds()
    {
        QList<qint64> ids;
        for (const Transaction& t :
             TransactionApiService::recentUserTransactions(kUser).value_or(QList<Transaction>{}))
            ids << t.id;
        return ids;
    }
    // The body of the last create, whatever else (the wallets' refresh) came after it.
    QJsonObject lastPostBody() const
    {
        QJsonObject body;
        // Goes through all requests and keeps the last match, because the wallets' refresh may
        // have come in after the create.
        for (const HttpPeer::Request& r : peer.requests()) {
            if (r.method == "POST" && r.path == u"/transaction")
                body = QJsonDocument::fromJson(r.body).object();
        }
        return body;
    }

    int posts() const
    {
        int count = 0;
        // The path has to match in full, so uploads to /transaction/1000/files are not counted.
        for (const HttpPeer::Request& r : peer.requests())
            count += r.method == "POST" && r.path == u"/transaction";
        return count;
    }

    // An expense of today from the cash wallet, in category 2. The draft carries its own copy of
    // the wallet, so the 10000 in it does not follow later changes of the state.
    TransactionDraft expense(double amount = 2500, const QString& description = QStringLiteral("Taxi")) const
    {
        TransactionDraft d;
        d.userId = kUser;
        d.type = typeNamed(1, QStringLiteral("Expense"));
        d.montant = amount;
        d.description = description;
        d.date = QDateTime(QDate(2026, 3, 14), QTime(9, 30), platform->clock->zone);
        d.wallet = wallet(kCash, 10000);
        TransactionCategory category;
        category.id = 2;
        category.type = QStringLiteral("expense");
        category.status = QStringLiteral("active");
        d.category = category;
        return d;
    }
    // A null host stands for the default one on the test's screen. To submit without a place for
    // messages, pass a WidgetMessageHost built on nullptr instead.
    void submit(const TransactionDraft& draft, std::shared_ptr<MessageHost> host = nullptr)
    {
        OptimisticTransactionService::submit(ProviderContainer::current(), draft, QStringLiteral("en"),
                                             host ? host : std::make_shared<WidgetMessageHost>(&screen));
    }
    FloatingMessageBar* message() const { return FloatingMessageBar::current(&screen); }
    bool waitFor(const std::function<bool()>& done, int ms = 5000) { return QTest::qWaitFor(done, ms); }

    // Members are built in this order and before SetUp runs, so the platform doubles are installed
    // before the peer and the screen exist.
    std::shared_ptr<TestPlatform> platform = TestPlatform::install();
    std::shared_ptr<RecordingBudgets> budgets = std::make_shared<RecordingBudgets>();
    HttpPeer peer;
    QWidget screen;
};

HttpPeer::Reply delayed(HttpPeer::Reply reply, int ms)
{
    reply.delayMs = ms;
    return reply;
}
} // namespace

TEST(TransactionDraftRules, BalanceDeltasFollowTheKind)
{
    TransactionDraft d;
    d.wallet = wallet(kCash, 0);
    d.montant = 100;
    struct Case {
        const char* what;
        TransactionType type;
        std::optional<double> fee;
        std::optional<qint64> receiver;
        WalletDeltas expected;
    };
    // The fee is paid by the sending wallet: 100 with a fee of 5 takes 105 from cash and brings
    // 100 to the bank. When both sides are the same wallet, the changes merge into one entry, -105
    // + 100 = -5. The last case has "Income" in its name, yet the transfer flag is looked at
    // first.
    const QList<Case> cases{
        {"expense", typeNamed(1, "Expense"), std::nullopt, std::nullopt, {{kCash, -100}}},
        {"any other name is an expense", typeNamed(9, "Gift"), std::nullopt, std::nullopt, {{kCash, -100}}},
        {"salary is an income", typeNamed(2, "Salary"), std::nullopt, std::nullopt, {{kCash, 100}}},
        {"transfer with a fee", typeNamed(3, "Transfer", true), 5.0, kBank, {{kCash, -105}, {kBank, 100}}},
        {"transfer to the same wallet", typeNamed(3, "Transfer", true), 5.0, kCash, {{kCash, -5}}},
        {"a transfer is never an income",
         typeNamed(3, "Income transfer", true),
         std::nullopt,
         kBank,
         {{kCash, -100}, {kBank, 100}}},
    };
    for (const Case& c : cases) {
        d.type = c.type;
        d.fee = c.fee;
        // Set anew for each case, so a receiver from an earlier transfer does not remain in the
        // draft.
        d.walletReceiver = c.receiver ? std::optional<Wallet>(wallet(*c.receiver, 0)) : std::nullopt;
        EXPECT_EQ(d.balanceDeltas(), c.expected) << c.what;
    }
}

TEST(TransactionDraftRules, FailureTitlesKeepTheFrenchAmountInBothLanguages)
{
    TransactionDraft d;
    d.wallet = wallet(kCash, 0);
    d.montant = 1234.5;
    const QString amount = OptimisticTransactionService::frenchAmount(1234.5);
    EXPECT_TRUE(amount.startsWith(u'1'));
    EXPECT_TRUE(amount.endsWith(QStringLiteral("234,5"))) << amount.toStdString();
    // The amount 1234.5 gives seven characters: 1, a blank, 234, a comma and 5. The kind of blank
    // is not fixed here; the next check takes it from position 1 of this result.
    EXPECT_EQ(amount.size(), 7); // one grouping blank
    EXPECT_EQ(OptimisticTransactionService::frenchAmount(2500), QStringLiteral("2") + amount.at(1) + "500");
    EXPECT_EQ(OptimisticTransactionService::frenchAmount(10.5), QStringLiteral("10,5"));
    // At most two decimals, rounded: 7.456 becomes 7,46. Trailing zeros are dropped, so 2500 has
    // no comma at all.
    EXPECT_EQ(OptimisticTransactionService::frenchAmount(7.456), QStringLiteral("7,46"));

    d.type = typeNamed(1, "Expense");
    EXPECT_EQ(OptimisticTransactionService::failureTitle(d, "en"),
              "Expense of " + amount + " MGA not saved.");
    EXPECT_EQ(OptimisticTransactionService::failureTitle(d, "fr"),
              "Dépense de " + amount + " MGA non enregistrée.");
    // The participle follows the gender of the French noun: "enregistrée" with Dépense,
    // "enregistré" with Revenu.
    d.type = typeNamed(2, "Revenue");
    EXPECT_EQ(OptimisticTransactionService::failureTitle(d, "fr"),
              "Revenu de " + amount + " MGA non enregistré.");
    d.type = typeNamed(3, "Transfer", true);
    EXPECT_EQ(OptimisticTransactionService::failureTitle(d, "en"),
              "Transfer of " + amount + " MGA not saved.");
}

TEST_F(OptimisticSubmission, EntriesShowAtOnceUnderDecreasingLocalIdsUntilTheServerConfirms)
{
    // Both answers wait 300 ms, which leaves the two entries pending while the local state is
    // checked.
    peer.on("POST", "/transaction",
            QList<HttpPeer::Reply>{
                delayed(HttpPeer::json(201, serverRow(1000, "2026-03-14T06:59:00.000Z")), 300),
                delayed(HttpPeer::json(201, serverRow(1001, "2026-03-14T06:59:01.000Z", 800, "Bus")), 300)});
    serverBalances(6700, 5000);
    submit(expense());
    submit(expense(800, QStringLiteral("Bus")));

    // Read without running the event loop, so this is the state that submit() leaves when it
    // returns. The first id is not fixed; what counts is that it is negative, apart from the
    // server's ids, and that the second is one lower.
    const QList<qint64> pending = todayIds();
    ASSERT_EQ(pending.size(), 2);
    EXPECT_LT(pending[0], 0);
    EXPECT_EQ(pending[1], pending[0] - 1);
    EXPECT_EQ(recentIds().size(), 2);
    EXPECT_EQ(balance(kCash), 10000 - 2500 - 800);
    EXPECT_EQ(budgets->log, (QStringList{"expense cat=2 wallet=3 amount=2500 day=2026-03-14",
                                         "expense cat=2 wallet=3 amount=800 day=2026-03-14"}));

    // Both creates are under way together with the same delay, so their rows may be confirmed in
    // either order.
    ASSERT_TRUE(waitFor([] {
        return todayIds() == QList<qint64>{1000, 1001} || todayIds() == QList<qint64>{1001, 1000};
    }));
    EXPECT_TRUE(waitFor([] { return recentIds().size() == 2 && !recentIds().contains(-1); }));
    for (qint64 id : recentIds())
        EXPECT_GT(id, 0);
    // The wallets came back from the server.
    EXPECT_TRUE(waitFor([] { return balance(kCash) == 6700; }));
    EXPECT_TRUE(budgets->log.contains("refresh"));

    // The first request is the create of the taxi: 09:30 at UTC+3 must be sent as 06:30 UTC, and
    // an expense must not carry the key of a receiving wallet.
    const HttpPeer::Request sent = peer.requests().at(0);
    const QJsonObject body = QJsonDocument::fromJson(sent.body).object();
    EXPECT_EQ(body.value("dateTransaction").toString(), "2026-03-14T06:30:00.000Z");
    EXPECT_EQ(body.value("categorieId").toInt(), 2);
    EXPECT_FALSE(body.contains("walletReceiverId"));
}

TEST_F(OptimisticSubmission, AFailedCreateIsRolledBackVisiblyAndTheRetryPostsItAgain)
{
    struct Fault {
        const char* what;
        HttpPeer::Reply reply;
        bool shortTimeout;
    };
    // The status says 201 but the body breaks off. A create whose answer cannot be read in full is
    // treated as failed, like the 500 and the time-out.
    HttpPeer::Reply cut = HttpPeer::json(201, serverRow(1000, "2026-03-14T06:59:00.000Z"));
    cut.cutBody = true;
    // The late answer needs 3000 ms against a timeout of 300 ms, so the client gives up long
    // before it comes.
    const QList<Fault> faults{
        {"500", HttpPeer::json(500, R"({"statusCode":500,"message":"Internal server error"})"), false},
        {"time-out", delayed(HttpPeer::json(201, serverRow(1000, "2026-03-14T06:59:00.000Z")), 3000), true},
        {"dropped connection", cut, false},
    };
    for (const Fault& fault : faults) {
        SCOPED_TRACE(fault.what);
        // Each fault starts with a new container, empty caches and the first balances. The peer
        // and the budget log belong to the fixture and live on, so they are cleared separately;
        // otherwise posts() would add up over the rounds.
        SetUp();
        peer.clearRequests();
        AuthedHttp::setTimeout(fault.shortTimeout ? 300ms : 30s);
        // The replies are used in order: the fault for the first create, the stored row 2000 for
        // the retry.
        peer.on("POST", "/transaction",
                QList<HttpPeer::Reply>{fault.reply,
                                       HttpPeer::json(201, serverRow(2000, "2026-03-14T06:59:30.000Z"))});
        budgets->log.clear();

        submit(expense());
        EXPECT_EQ(balance(kCash), 7500);
        ASSERT_TRUE(waitFor([this] { return message() != nullptr; }));
        FloatingMessageBar* shown = message();
        EXPECT_TRUE(shown->text().startsWith("Expense of "));
        EXPECT_TRUE(shown->text().contains(" MGA not saved. "));
        // A lost entry needs a decision by the user, so the message is an error that stays until
        // it is acted on.
        EXPECT_TRUE(shown->isError());
        EXPECT_TRUE(shown->isPersistent());
        ASSERT_TRUE(shown->actionButton());
        EXPECT_EQ(shown->actionButton()->text(), QStringLiteral("Retry"));
        // Everything done locally is undone.
        EXPECT_EQ(balance(kCash), 10000);
        EXPECT_TRUE(todayIds().isEmpty());
        EXPECT_TRUE(recentIds().isEmpty());
        EXPECT_TRUE(budgets->log.contains("withdraw"));
        EXPECT_TRUE(budgets->log.contains("refresh"));

        // Put back before the click, so the retry runs with the normal timeout.
        AuthedHttp::setTimeout(30s);
        QTest::mouseClick(shown->actionButton(), Qt::LeftButton);
        // Applied again at once, under a new local id, with what the user typed.
        ASSERT_EQ(todayIds().size(), 1);
        EXPECT_LT(todayIds().first(), 0);
        EXPECT_EQ(today()->state().transactions.first().description, QStringLiteral("Taxi"));
        EXPECT_EQ(balance(kCash), 7500);
        ASSERT_TRUE(waitFor([] { return todayIds() == QList<qint64>{2000}; }));
        // One failed create and one retry. A third would mean that the client had repeated a
        // request by itself.
        EXPECT_EQ(posts(), 2);
        EXPECT_EQ(message(), nullptr);
        const QJsonObject retried = lastPostBody();
        EXPECT_EQ(retried.value("montant").toDouble(), 2500);
        EXPECT_EQ(retried.value("description").toString(), "Taxi");
        peer.on("POST", "/transaction", HttpPeer::json(404, "{}"));
        FloatingMessageBar::hideAll(&screen);
    }
}

TEST_F(OptimisticSubmission, TheUndoSparesAWalletTheServerRewroteMeanwhile)
{
    peer.on("POST", "/transaction",
            delayed(HttpPeer::json(400, R"({"message":["montant is invalid"]})"), 300));
    // This host has no widget to show a message on, so the failure has to be undone silently.
    submit(expense(), std::make_shared<WidgetMessageHost>(nullptr));
    EXPECT_EQ(balance(kCash), 7500);
    EXPECT_EQ(balance(kBank), 5000);
    // The refresh comes in while the create is pending. Its 9000 is the server's word and no
    // longer contains the local deduction of 2500; adding that back in the undo would show 11500.
    // The peer answers 9000 as well, so a later refresh agrees.
    QList<Wallet> fromServer = wallets()->state().wallets;
    fromServer[0].montant = 9000;
    serverBalances(9000, 5000);
    wallets()->setWallets(fromServer);
    ASSERT_TRUE(waitFor([] { return todayIds().isEmpty(); }));
    EXPECT_EQ(balance(kCash), 9000);
    // Without a host nothing is said.
    EXPECT_EQ(message(), nullptr);
}

TEST_F(OptimisticSubmission, TheChannelsEchoBeforeOrAfterTheAnswerLeavesOneRow)
{
    // The home screen's listener of the channel.
    QObject home;
    QObject::connect(&TransactionSocketService::instance(), &TransactionSocketService::onTransactionCreated,
                     &home, [](const Transaction& row) { today()->addTransaction(row); });
    const Transaction echoed =
        Transaction::fromJson(QJsonDocument::fromJson(serverRow(1000, "2026-03-14T06:59:00.000Z")).object());

    for (const bool echoFirst : {true, false}) {
        SCOPED_TRACE(echoFirst ? "echo first" : "answer first");
        SetUp();
        peer.on("POST", "/transaction",
                delayed(HttpPeer::json(201, serverRow(1000, "2026-03-14T06:59:00.000Z")), 300));
        submit(expense());
        ASSERT_EQ(todayIds().size(), 1);
        if (echoFirst) {
            // The echo arrives while the local entry is still pending and has to take its place:
            // one row with id 1000, not the negative id beside it.
            emit TransactionSocketService::instance().onTransactionCreated(echoed);
            EXPECT_EQ(todayIds(), QList<qint64>{1000});
        }
        // The recent cache gets the server's id through the answer to the create, so this tells
        // that the answer was handled. A cached list exists here because submit() has put the
        // local entry in it.
        ASSERT_TRUE(
            waitFor([] { return TransactionApiService::recentUserTransactions(kUser)->first().id == 1000; }));
        if (!echoFirst)
            emit TransactionSocketService::instance().onTransactionCreated(echoed);
        // Leaves time for a late second row to appear before the lists are compared.
        QTest::qWait(50);
        EXPECT_EQ(todayIds(), QList<qint64>{1000});
        EXPECT_EQ(recentIds(), QList<qint64>{1000});
    }
}

TEST_F(OptimisticSubmission, ACreateAnswered200ConfirmsAndPostsOnce)
{
    peer.on("POST", "/transaction", HttpPeer::json(200, serverRow(1000, "2026-03-14T06:59:00.000Z")));
    serverBalances(7500, 5000);
    submit(expense());
    ASSERT_TRUE(waitFor([] { return todayIds() == QList<qint64>{1000}; }));
    // Leaves time for a wrong failure message or a second create to show up before both are ruled
    // out.
    QTest::qWait(100);
    EXPECT_EQ(message(), nullptr);
    EXPECT_EQ(posts(), 1);
    EXPECT_TRUE(waitFor([] { return balance(kCash) == 7500; }));
}

TEST_F(OptimisticSubmission, IncomesAndTransfersLeaveTheBudgetsAloneAndYesterdayStaysOutOfToday)
{
    peer.on("POST", "/transaction", HttpPeer::json(500, "{}"));
    TransactionDraft income = expense();
    // Only the type changes; the category is still an expense category. The balance must go up to
    // 12500 and no budget may be touched, so the type decides.
    income.type = typeNamed(2, "Salary");
    submit(income, std::make_shared<WidgetMessageHost>(nullptr));
    EXPECT_EQ(balance(kCash), 12500);
    TransactionDraft yesterday = expense();
    yesterday.date = yesterday.date.addDays(-1);
    submit(yesterday, std::make_shared<WidgetMessageHost>(nullptr));
    TransactionDraft transfer = expense();
    transfer.type = typeNamed(3, "Transfer", true);
    transfer.walletReceiver = wallet(kBank, 5000);
    submit(transfer, std::make_shared<WidgetMessageHost>(nullptr));
    // Income and transfer are of today, the expense is of the 13th: two rows in today's list,
    // three in the recent cache. Cash went 10000, 12500, 10000, 7500, and the bank rose from 5000
    // to 7500.
    EXPECT_EQ(todayIds().size(), 2);
    EXPECT_EQ(recentIds().size(), 3);
    EXPECT_EQ(balance(kBank), 7500);
    EXPECT_EQ(budgets->log, QStringList{"expense cat=2 wallet=3 amount=2500 day=2026-03-13"});
    ASSERT_TRUE(waitFor([] { return recentIds().isEmpty(); }));
    // The three failures may be undone in any order, and the balances must still return to where
    // they began.
    EXPECT_EQ(balance(kCash), 10000);
    EXPECT_EQ(balance(kBank), 5000);
}

TEST_F(OptimisticSubmission, AttachmentsGoUpAfterTheRowExistsThreeAtMostAndAFailureIsReported)
{
    QTemporaryDir folder;
    TransactionDraft draft = expense();
    for (int n = 1; n <= 5; ++n) {
        const QString path = folder.filePath(QStringLiteral("r%1.png").arg(n));
        QFile file(path);
        file.open(QIODevice::WriteOnly);
        file.write("png");
        file.close();
        draft.attachments.append({path, QStringLiteral("r%1.png").arg(n), 3, QStringLiteral("image/png")});
    }
    peer.on("POST", "/transaction", HttpPeer::json(201, serverRow(1000, "2026-03-14T06:59:00.000Z")));
    // The second upload fails, so four files are sent to get three stored: r1, r3 and r4. The
    // limit counts stored files, not attempts, and r5 is not sent.
    peer.on("POST", "/transaction/1000/files",
            QList<HttpPeer::Reply>{HttpPeer::json(201, fileJson(1, "r1.png")), HttpPeer::json(500, "{}"),
                                   HttpPeer::json(201, fileJson(3, "r3.png")),
                                   HttpPeer::json(201, fileJson(4, "r4.png"))});
    QSignalSpy changes(&TransactionFileService::changes(), &TransactionFileChanges::changed);
    submit(draft);

    // The wait ends as soon as the row has a file, and the checks below expect all three, so the
    // files have to be put on the row in one step after the last upload.
    ASSERT_TRUE(waitFor(
        [] { return todayIds() == QList<qint64>{1000} && today()->state().transactions[0].hasFiles(); }));
    QStringList sent;
    for (const HttpPeer::Request& r : peer.requests())
        if (r.path == u"/transaction/1000/files")
            sent << QString::fromUtf8(r.files.value(0).fileName);
    EXPECT_EQ(sent, (QStringList{"r1.png", "r2.png", "r3.png", "r4.png"}));
    QList<qint64> attached;
    for (const TransactionFile& f : *today()->state().transactions[0].files)
        attached << f.id;
    EXPECT_EQ(attached, (QList<qint64>{1, 3, 4}));
    // One signal for the whole batch, not one per file.
    ASSERT_TRUE(waitFor([&] { return changes.count() == 1; }));
    EXPECT_EQ(TransactionApiService::recentUserTransactions(kUser)->first().files->size(), 3);
    ASSERT_TRUE(waitFor([this] { return message() != nullptr; }));
    EXPECT_EQ(message()->text(),
              QStringLiteral("Attachment not sent, try again from the transaction details."));
    // The transaction itself is saved, so this is a passing notice without Retry: repeating the
    // submission would create a second row.
    EXPECT_FALSE(message()->isError());
    EXPECT_FALSE(message()->isPersistent());
    EXPECT_EQ(message()->actionButton(), nullptr);
}

TEST_F(OptimisticSubmission, AgainstTheServerTheRowReachesTheCachesTheChannelAndTheServersData)
{
    const StandInServer& server = StandInServer::shared();
    server.reset();
    const QString token = server.tokenFor(kUser);
    setUpAgainst(server.baseUrl(), token);
    PrivateDirectory::remove(PrivateDirectory::transactionFiles());
    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("receipt.pdf"));
    QFile file(path);
    file.open(QIODevice::WriteOnly);
    file.write("%PDF-1.4");
    file.close();

    TransactionSocketService& channel = TransactionSocketService::instance();
    QList<Transaction> echoes;
    QObject home;
    QObject::connect(&channel, &TransactionSocketService::onTransactionCreated, &home,
                     [&](const Transaction& row) {
                         echoes << row;
                         today()->addTransaction(row);
                     });
    channel.connect(kUser);
    ASSERT_TRUE(waitFor([&] { return channel.isConnected(); }));
    // An open connection is not enough. The echo goes to the user's room, so the test asks the
    // server until that room has a member; a create sent earlier could miss its echo.
    ASSERT_TRUE(waitFor([&] {
        const QJsonObject sockets =
            server.call("GET", QStringLiteral("/__test/sockets?nsp=/transaction")).json().object();
        return sockets.value("rooms").toObject().value(QStringLiteral("user_%1").arg(kUser)).toInt() > 0;
    }));

    TransactionDraft draft = expense();
    draft.category->id = 1;
    // The size of 8 is the length of the text "%PDF-1.4" written above.
    draft.attachments.append({path, QStringLiteral("receipt.pdf"), 8, QStringLiteral("application/pdf")});
    submit(draft);
    // Waits for the echo and for a positive id, whichever comes first, and only then checks that
    // the two have left a single row.
    ASSERT_TRUE(
        waitFor([&] { return !echoes.isEmpty() && !todayIds().isEmpty() && todayIds().first() > 0; }));
    ASSERT_TRUE(waitFor([] { return today()->state().transactions.first().hasFiles(); }));
    const qint64 id = todayIds().first();
    EXPECT_EQ(todayIds(), QList<qint64>{id});
    EXPECT_EQ(echoes.first().id, id);
    EXPECT_EQ(recentIds(), QList<qint64>{id});

    // Asks the server directly, past the client's caches, to see that one row was stored with its
    // file.
    const QJsonArray stored =
        server.call("GET", QStringLiteral("/transaction/user/1"), {}, token).json().array();
    ASSERT_EQ(stored.size(), 1);
    const QJsonObject row = stored.first().toObject();
    EXPECT_EQ(row.value("id").toInteger(), id);
    EXPECT_EQ(row.value("montant").toDouble(), 2500);
    EXPECT_EQ(row.value("description").toString(), "Taxi");
    EXPECT_EQ(row.value("files").toArray().size(), 1);
    // The channel is a single instance for the process, so it is closed here and does not carry
    // its connection into a later test.
    channel.disconnect();
}

TEST_F(OptimisticSubmission, AgainstTheServerAFailedCreateIsRetriedIntoOneRowAndA200Confirms)
{
    const StandInServer& server = StandInServer::shared();
    server.reset();
    const QString token = server.tokenFor(kUser);
    setUpAgainst(server.baseUrl(), token);
    // Reads the server's own rows at each call, to compare them with what the client shows.
    const auto storedRows = [&] {
        return server.call("GET", QStringLiteral("/transaction/user/1"), {}, token).json().array();
    };
    TransactionDraft draft = expense();
    draft.category->id = 1;

    // The scripted 500 answers the first create only and stores nothing, so the retry reaches the
    // real route and leaves exactly one row.
    server.script({{"method", "POST"}, {"path", "/transaction"}, {"status", 500}, {"body", "{}"}});
    submit(draft);
    ASSERT_TRUE(waitFor([this] { return message() != nullptr; }));
    EXPECT_TRUE(todayIds().isEmpty());
    EXPECT_TRUE(storedRows().isEmpty());
    QTest::mouseClick(message()->actionButton(), Qt::LeftButton);
    ASSERT_TRUE(waitFor([] { return todayIds().size() == 1 && todayIds().first() > 0; }));
    EXPECT_EQ(storedRows().size(), 1);

    // A create answered 200 is a success: confirmed, nothing to retry.
    server.call("POST", QStringLiteral("/__test/transaction-statuses"), {{"create", 200}});
    submit(expense(800, QStringLiteral("Bus")));
    ASSERT_TRUE(waitFor([] {
        const QList<qint64> ids = todayIds();
        return ids.size() == 2 && ids[0] > 0 && ids[1] > 0;
    }));
    QTest::qWait(100);
    EXPECT_EQ(message(), nullptr);
    EXPECT_EQ(storedRows().size(), 2);
}

TEST_F(OptimisticSubmission, NothingOfASubmissionLandsAfterTheSessionEnded)
{
    // One success and one failure are both still open when the session ends, because each takes
    // another path: the success would put row 1000 back in the lists, the failure would restore
    // balances and show a message.
    peer.on(
        "POST", "/transaction",
        QList<HttpPeer::Reply>{delayed(HttpPeer::json(201, serverRow(1000, "2026-03-14T06:59:00.000Z")), 300),
                               delayed(HttpPeer::json(500, "{}"), 300)});
    submit(expense());
    submit(expense(800, QStringLiteral("Bus")));
    ASSERT_EQ(todayIds().size(), 2);
    // Empties today's list, the wallets and the recent cache at once, without waiting for the open
    // requests.
    SessionResets::run();
    EXPECT_TRUE(todayIds().isEmpty());
    EXPECT_TRUE(wallets()->state().wallets.isEmpty());
    EXPECT_TRUE(recentIds().isEmpty());

    EXPECT_TRUE(waitFor([this] { return posts() == 2; }));
    // Twice the delay of 300 ms, so both answers have come in before the state is checked again.
    QTest::qWait(600);
    EXPECT_TRUE(todayIds().isEmpty());
    EXPECT_TRUE(recentIds().isEmpty());
    EXPECT_TRUE(wallets()->state().wallets.isEmpty());
    EXPECT_EQ(message(), nullptr);
}
