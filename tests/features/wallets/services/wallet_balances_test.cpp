// Against the stand-in server: recording, editing and deleting transactions
// moves the balances of the wallets involved, and the wallet channel says so.
#include "core/services/auth_storage_service.h"
#include "features/transactions/services/transaction_api_service.h"
#include "features/wallets/services/wallet_service.h"
#include "features/wallets/services/wallet_socket_service.h"
#include "support/platform_doubles.h"
#include "support/run_task.h"
#include "support/signed_in.h"
#include "support/socket_rooms.h"
#include "support/stand_in_server.h"

#include <QMap>
#include <QTest>
#include <gtest/gtest.h>

namespace {
// The demo user's wallets: 1 "Espèces" 150 000, 2 "Mobile Money" 42 500.50, 3 "Épargne" 500 000.
constexpr qint64 kCash = 1;
constexpr qint64 kMobile = 2;
constexpr qint64 kExpense = 1, kIncome = 2, kTransfer = 3;

// Each test starts from the opening balances: SetUp resets the shared server and signs in as user
// 1. The platform double is installed when the fixture is constructed, so its secure storage is
// already there for SetUp to fill.
class WalletBalances : public testing::Test {
  protected:
    void SetUp() override
    {
        server.reset();
        pointAt(server.baseUrl());
        // The user id and the access token must name the same user; a test that changes user
        // replaces both.
        platform->secureStorage->values.insert(QStringLiteral("user_id"), QStringLiteral("1"));
        runTask(AuthStorageService().saveAccessToken(server.tokenFor(1)));
        // These caches are cleared through the class, not through the transactions member, so they
        // would otherwise carry over from one test to the next.
        TransactionApiService::clearMemoryCaches();
    }

    // Asks the server again on every call, so a comparison reflects what the server holds after
    // the last operation. A wallet missing from the answer reads as 0 through value(), which fails
    // the comparisons here.
    QMap<qint64, double> balances()
    {
        QMap<qint64, double> amounts;
        for (const Wallet& wallet : runTask(WalletService().getUserWallets(1)))
            amounts.insert(wallet.id, wallet.montant);
        return amounts;
    }
    // Fills just the fields that every kind of transaction needs; category, receiving wallet and
    // fee are left for the caller to set.
    static NewTransaction row(qint64 type, double amount, qint64 wallet)
    {
        NewTransaction draft;
        draft.userId = 1;
        draft.typeId = type;
        draft.montant = amount;
        draft.dateTransaction = QDateTime::currentDateTimeUtc();
        draft.walletId = wallet;
        return draft;
    }

    const StandInServer& server = StandInServer::shared();
    std::shared_ptr<TestPlatform> platform = TestPlatform::install();
    TransactionApiService transactions;
};
} // namespace

TEST_F(WalletBalances, EveryKindOfOperationMovesTheWalletsItTouches)
{
    NewTransaction expense = row(kExpense, 1000, kCash);
    expense.categorieId = 1;
    NewTransaction income = row(kIncome, 2500.25, kMobile);
    income.categorieId = 6;
    NewTransaction internal = row(kTransfer, 10000, kCash);
    internal.walletReceiverId = kMobile;
    internal.fee = 200;
    internal.isFeeInternal = true;
    internal.isFeeExternal = false;
    NewTransaction external = row(kTransfer, 3000, kMobile);
    external.fee = 50;
    external.isFeeInternal = false;
    external.isFeeExternal = true;

    struct Step {
        const char* what;
        NewTransaction draft;
        double cash;
        double mobile;
    };
    // The steps build on each other, so their order matters. The sending wallet pays the fee in
    // both kinds of transfer: the internal one takes 10000 + 200 from cash (149000 to 138800) and
    // gives mobile 10000, the external one takes 3000 + 50 from mobile (55000.75 to 51950.75).
    const Step steps[] = {
        {"expense", expense, 149000, 42500.5},
        {"income", income, 149000, 45000.75},
        {"internal transfer with a fee", internal, 138800, 55000.75},
        {"external transfer with a fee", external, 138800, 51950.75},
    };
    QList<qint64> created;
    for (const Step& step : steps) {
        created.append(runTask(transactions.createTransaction(step.draft)).id);
        const QMap<qint64, double> after = balances();
        EXPECT_DOUBLE_EQ(after.value(kCash), step.cash) << step.what;
        EXPECT_DOUBLE_EQ(after.value(kMobile), step.mobile) << step.what;
        EXPECT_DOUBLE_EQ(after.value(3), 500000) << step.what;
    }

    // Editing the expense's amount, then moving it to the other wallet.
    runTask(transactions.updateTransaction(created[0], {{"montant", 400}}));
    // The old amount is given back before the new one is taken: 138800 + 1000 - 400 = 139400.
    EXPECT_DOUBLE_EQ(balances().value(kCash), 139400);
    runTask(transactions.updateTransaction(created[0], {{"walletId", kMobile}}));
    // Moving the row refunds its current amount, 400, to cash and charges it to mobile: 51950.75 -
    // 400 = 51550.75.
    EXPECT_DOUBLE_EQ(balances().value(kCash), 139800);
    EXPECT_DOUBLE_EQ(balances().value(kMobile), 51550.75);
    // Turning the internal transfer into an expense gives the receiving wallet its money back.
    runTask(transactions.updateTransaction(
        created[2], {{"typeId", kExpense}, {"walletReceiverId", QJsonValue::Null}, {"categorieId", 2}}));
    // The 10000 received earlier is withdrawn: 51550.75 - 10000 = 41550.75.
    EXPECT_DOUBLE_EQ(balances().value(kMobile), 41550.75);

    // Deleting everything restores the opening balances.
    for (const qint64 id : std::as_const(created))
        runTask(transactions.deleteTransaction(id));
    const QMap<qint64, double> end = balances();
    EXPECT_DOUBLE_EQ(end.value(kCash), 150000);
    EXPECT_DOUBLE_EQ(end.value(kMobile), 42500.5);
}

TEST_F(WalletBalances, AnotherUsersWalletIsNeverMoved)
{
    // Wallet 5 belongs to user 2: the row is kept but no balance of user 2 changes.
    runTask(transactions.createTransaction(row(kExpense, 5, 5)));
    // The rest of the test runs as user 2, whose own session is used to read the balance. Had the
    // expense been applied, 20 would have become 15.
    platform->secureStorage->values.insert(QStringLiteral("user_id"), QStringLiteral("2"));
    runTask(AuthStorageService().saveAccessToken(server.tokenFor(2)));
    const QList<Wallet> theirs = runTask(WalletService().getUserWallets(2));
    ASSERT_EQ(theirs.size(), 1);
    EXPECT_DOUBLE_EQ(theirs.first().montant, 20);
}

TEST_F(WalletBalances, TheWalletChannelAnnouncesTheNewBalances)
{
    const SocketRooms rooms{server, QStringLiteral("/wallet")};
    QObject listener;
    // Keyed by wallet id, so repeated announcements of one wallet count once and a size of 2 means
    // both wallets were heard.
    QMap<qint64, double> announced;
    QObject::connect(&WalletSocketService::instance(), &WalletSocketService::onWalletUpdated, &listener,
                     [&](const Wallet& wallet) { announced.insert(wallet.id, wallet.montant); });
    WalletSocketService::instance().connect(1);
    // The transaction must wait for the join, or its announcement could go out before this socket
    // is in the room.
    ASSERT_TRUE(rooms.waitForJoins(1));

    NewTransaction transfer = row(kTransfer, 500, kMobile);
    transfer.walletReceiverId = kCash;
    transfer.fee = 0.5;
    transfer.isFeeInternal = true;
    runTask(transactions.createTransaction(transfer));
    EXPECT_TRUE(QTest::qWaitFor([&] { return announced.size() == 2; }, 10000));
    // The sender pays amount and fee, 42500.5 - 500 - 0.5 = 42000, while the receiver gets the
    // bare 500.
    EXPECT_DOUBLE_EQ(announced.value(kMobile), 42000);
    EXPECT_DOUBLE_EQ(announced.value(kCash), 150500);

    // The socket service is a single shared instance that outlives the test, so the connection is
    // closed here and the server is given time to see it go.
    WalletSocketService::instance().disconnect();
    EXPECT_TRUE(QTest::qWaitFor([&] { return rooms.socketCount() == 0; }, 5000));
}
