/*
 * Runs AskZelkSocketService against the shared StandInServer over a real socket. SetUp signs in
 * user 1 and turns each callback and signal into a line of text in log, so a test triggers
 * something, waits for the last line it expects and can then compare the whole sequence.
 * SocketRooms shows the server's side: open sockets, joins and room members. Messages and recaps
 * travel over the socket, while the conversation, the accounts and the transactions go over HTTP.
 * Nothing connects in SetUp, since opening the socket is part of what the tests check.
 */
#include "core/config/app_config.h"
#include "core/network/api_providers.h"
#include "core/providers/provider_container.h"
#include "core/services/auth_service.h"
#include "core/services/auth_storage_service.h"
#include "features/analytics/models/analytics_stats.h"
#include "features/analytics/utils/analytics_periods.h"
#include "features/ask_zelk/services/ask_zelk_service.h"
#include "features/ask_zelk/services/ask_zelk_socket_service.h"
#include "features/transactions/services/transaction_api_service.h"
#include "support/platform_doubles.h"
#include "support/qt_printers.h"
#include "support/run_task.h"
#include "support/socket_rooms.h"
#include "support/stand_in_server.h"

#include <QJsonArray>
#include <QSignalSpy>
#include <QTest>
#include <gtest/gtest.h>

using namespace std::chrono_literals;

namespace {
class AskZelkSocketServiceTest : public testing::Test {
  protected:
    void SetUp() override
    {
        server.reset();
        AppConfig config;
        config.set("API_URL", server.baseUrl());
        AppConfig::setCurrent(config);
        signIn(1, 1);
        service->onMessageReceived = [this](const ZelkMessage& m) {
            log << "message " + m.senderId + " " + m.content;
            // Only messages that carry data add a recap; the recap test reads its figures from
            // here instead of from the text.
            if (m.data)
                recaps << *m.data;
        };
        // A bool passed to arg() is written as a number, hence the entries "typing 1" and "typing
        // 0".
        service->onZelkTyping = [this](bool typing) { log << QStringLiteral("typing %1").arg(typing); };
        service->onReactionUpdated = [this](const QJsonObject& o) {
            log << "reaction+ " + QString::number(o.value("messageId").toInt());
        };
        service->onReactionRemoved = [this](const QJsonObject& o) {
            log << "reaction- " + o.value("emoji").toString();
        };
        QObject::connect(service.get(), &AskZelkSocketService::onUnreadCountUpdated, &listener,
                         [this](int count) { log << QStringLiteral("unread %1").arg(count); });
    }
    void TearDown() override
    {
        // log and listener are declared after service and so are destroyed before it.
        // Disconnecting here ends the traffic while they still exist, and the wait keeps this
        // test's socket out of the counts of the next one.
        service->disconnect();
        EXPECT_TRUE(QTest::qWaitFor([this] { return rooms.socketCount() == 0; }, 5000));
    }

    // The stored user id and the user whose token is stored.
    void signIn(int storedUserId, int tokenUserId)
    {
        platform->secureStorage->values.insert("user_id", QString::number(storedUserId));
        runTask(AuthStorageService().saveAccessToken(server.tokenFor(tokenUserId)));
    }
    // Keeps the event loop running until the log holds exactly this entry, anywhere in it. An
    // entry logged earlier satisfies the wait at once, so a test should wait for a text that has
    // not occurred yet.
    bool waitForLog(const QString& entry, int timeoutMs = 10000) const
    {
        return QTest::qWaitFor([&] { return log.contains(entry); }, timeoutMs);
    }
    // Asks over HTTP for the conversation of the user whose token is stored, creating it if there
    // is none; the stored user_id plays no part in who owns it.
    qint64 conversationId() const { return runTask(AskZelkService().getOrCreateConversation()).id; }

    const StandInServer& server = StandInServer::shared();
    const SocketRooms rooms{server, QStringLiteral("/ask-zelk")};
    std::shared_ptr<TestPlatform> platform = TestPlatform::install();
    std::shared_ptr<AskZelkSocketService> service = std::make_shared<AskZelkSocketService>();
    QObject listener;
    QStringList log;
    QList<QJsonObject> recaps;
};

// The app's own client, as the sign-in and sign-up screens use it.
AuthService accountClient(ProviderContainer& container)
{
    return AuthService(container.read(dioProvider), container.read(apiUrlProvider));
}

// A row of user 1 created on the server, dated now unless said.
void addRow(const StandInServer& server, QJsonObject row, const QDateTime& at = QDateTime::currentDateTime())
{
    // insert() replaces a dateTransaction already in the row, so the date always comes from the at
    // argument.
    row.insert(QStringLiteral("dateTransaction"), at.toString(Qt::ISODateWithMs));
    const ServerReply reply = server.call("POST", QStringLiteral("/transaction"), row, server.tokenFor(1));
    EXPECT_EQ(reply.status, 201) << reply.body.toStdString();
}

// Turns the recap's JSON lines into texts such as "Food 30000.00". The overload below does the
// same for the app's CategoryTotal, so both sides compare as plain lists in which names, amounts
// to two decimals and order must all match.
QStringList lineTexts(const QJsonValue& lines)
{
    QStringList texts;
    for (const QJsonValue& line : lines.toArray())
        texts << QStringLiteral("%1 %2").arg(
            line[QStringLiteral("name")][QStringLiteral("en")].toString(),
            QString::number(line[QStringLiteral("amount")].toDouble(), 'f', 2));
    return texts;
}

QStringList lineTexts(const QList<CategoryTotal>& lines)
{
    QStringList texts;
    for (const CategoryTotal& line : lines)
        texts << QStringLiteral("%1 %2").arg(line.name, QString::number(line.amount, 'f', 2));
    return texts;
}
} // namespace

// A wallet kept with a blank currency (as an older run may have kept it)
// counts in MGA, as the app reads it, not as an amount without a currency.
TEST_F(AskZelkSocketServiceTest, AWalletWithABlankCurrencyIsAnsweredInMga)
{
    ASSERT_EQ(server.call("GET", QStringLiteral("/wallet/user/1"), {}, server.tokenFor(1)).status, 200);
    // toObject() and toArray() return copies, so a change has to be written back level by level:
    // the record into the array, the array into kept, kept into collections and that into data.
    // Leaving out one step would lose the edit without an error.
    StandInServer::shared().editData([](QJsonObject& data) {
        QJsonObject collections = data[QStringLiteral("collections")].toObject();
        QJsonObject kept = collections[QStringLiteral("wallets")].toObject();
        QJsonArray wallets = kept[QStringLiteral("wallets")].toArray();
        for (QJsonValueRef wallet : wallets) {
            QJsonObject record = wallet.toObject();
            if (record[QStringLiteral("name")] == QStringLiteral("Mobile Money"))
                record[QStringLiteral("devise")] = QStringLiteral(" ");
            wallet = record;
        }
        kept[QStringLiteral("wallets")] = wallets;
        collections[QStringLiteral("wallets")] = kept;
        data[QStringLiteral("collections")] = collections;
    });
    // The expected total is 150,000 + 42,500.50 = 192,500.50 in one currency, which holds only if
    // the blank wallet is added to the MGA one. The 500,000 of savings stays outside the sum.
    EXPECT_TRUE(runTask(service->sendMessage("Combien il me reste ?", conversationId())));
    EXPECT_TRUE(
        waitForLog(QStringLiteral("message zelk Ton solde est de **192\u202F500,50 MGA** (Espèces : "
                                  "150\u202F000 MGA, Mobile Money : 42\u202F500,50 MGA). En épargne, tu as "
                                  "en plus **500\u202F000 MGA** (Épargne : 500\u202F000 MGA).")))
        << log.join(u'\n').toStdString();
}

TEST_F(AskZelkSocketServiceTest, ConcurrentConnectsShareOneSocketAndJoinOnce)
{
    // A QCoro task starts running when it is called, so both connects are under way before either
    // is awaited. The third call below covers a connect after the first two have finished.
    QCoro::Task<void> first = service->connect();
    QCoro::Task<void> second = service->connect();
    runTask(std::move(first));
    runTask(std::move(second));
    runTask(service->connect());
    ASSERT_TRUE(rooms.waitForJoins(1));
    EXPECT_TRUE(QTest::qWaitFor([this] { return service->isConnected(); }, 5000));
    // Leaves time for a surplus socket or join to show up; counting right after the first join
    // could miss it.
    QTest::qWait(200);
    EXPECT_EQ(rooms.socketCount(), 1);
    EXPECT_EQ(rooms.sockets().value("joins").toInt(), 1);
    EXPECT_EQ(rooms.roomMembers(1), 1);
}

TEST_F(AskZelkSocketServiceTest, AMessageSentWhileDownGoesOutAfterTheJoinAndIsAnswered)
{
    const qint64 conversation = conversationId();
    // No connect() comes before this: sendMessage opens the socket itself, holds the message until
    // the room is joined and already returns true for a queued message.
    EXPECT_TRUE(runTask(service->sendMessage("Combien ai-je dépensé ?", conversation)));

    // The unread count is the last event of an exchange, so once it is logged the full order can
    // be compared: the user's own message, typing, the answer, the count.
    ASSERT_TRUE(waitForLog("unread 1"));
    EXPECT_EQ(log,
              (QStringList{QStringLiteral("message 1 Combien ai-je dépensé ?"), "typing 1",
                           QStringLiteral("message zelk Tu n'as rien dépensé ce mois-ci."), "unread 1"}));
    EXPECT_EQ(service->pendingCount(), 0);
    // While connected the message goes out at once.
    EXPECT_TRUE(runTask(service->sendMessage("Merci", conversation)));
    EXPECT_TRUE(waitForLog("unread 2"));
    EXPECT_TRUE(log.contains("message 1 Merci"));
}

TEST_F(AskZelkSocketServiceTest, NothingOpensOrQueuesWithoutASignedInUser)
{
    // The access token stays stored, so the missing user id alone is enough to refuse the message,
    // the recap and the connection.
    platform->secureStorage->values.remove("user_id");
    EXPECT_FALSE(runTask(service->sendMessage("Bonjour", 1)));
    EXPECT_FALSE(runTask(service->requestRecap({{"period", "month"}}, "fr")));
    runTask(service->connect());
    EXPECT_EQ(service->pendingCount(), 0);
    EXPECT_FALSE(service->isActive());
    EXPECT_EQ(rooms.socketCount(), 0);
}

TEST_F(AskZelkSocketServiceTest, OnlyConnectsAfterTheFirstSignalAReconnection)
{
    // The spy is attached before the first connect, so a signal wrongly sent for that connect
    // would be counted.
    QSignalSpy reconnected(service.get(), &AskZelkSocketService::onReconnected);
    runTask(service->connect());
    ASSERT_TRUE(rooms.waitForJoins(1));
    QTest::qWait(200);
    EXPECT_EQ(reconnected.count(), 0);

    // The server drops its sockets and the test does not call connect() again: the service has to
    // come back and rejoin the room by itself.
    server.call("POST", "/__test/sockets/restart");
    ASSERT_TRUE(QTest::qWaitFor([&] { return reconnected.count() == 1; }, 10000));
    EXPECT_EQ(rooms.roomMembers(1), 1);
    EXPECT_TRUE(log.contains("typing 0")); // the drop turned typing off
}

TEST_F(AskZelkSocketServiceTest, PassesOnlyWellFormedEventsOfItsUser)
{
    runTask(service->connect());
    ASSERT_TRUE(rooms.waitForJoins(1));
    // This message is complete and readable, but it comes from user 2 while user 1 is signed in.
    // The next one differs in kind: its id is a string, so it cannot be read.
    const QJsonObject foreign{{"id", 90},
                              {"conversationId", 4},
                              {"senderId", 2},
                              {"content", "autre"},
                              {"createdAt", "2026-03-01T10:00:00Z"}};
    const QJsonObject broken{{"id", "91"},
                             {"conversationId", 4},
                             {"senderId", "zelk"},
                             {"content", "x"},
                             {"createdAt", "2026-03-01T10:00:00Z"}};
    // Thirteen events leave seven log lines. The number 4, the number 4.7 cut to 4 and the object
    // with a numeric count each give "unread 4", while counts sent as text are dropped. Typing
    // needs an object, so the bare true is ignored, as are both messages and the reaction that is
    // only a string.
    const QList<QPair<QString, QJsonValue>> events{
        {"unread_count_updated", 4},
        {"unread_count_updated", 4.7},
        {"unread_count_updated", QJsonObject{{"count", 4}}},
        {"unread_count_updated", QJsonObject{{"count", "4"}}},
        {"unread_count_updated", "4"},
        {"zelk_typing", QJsonObject{{"isTyping", true}}},
        {"zelk_typing", true},
        {"message_received", foreign},
        {"message_received", broken},
        {"reaction_updated", "x"},
        {"reaction_updated", QJsonObject{{"messageId", 3}}},
        {"reaction_removed", QJsonObject{{"messageId", 3}, {"emoji", "like"}}},
        {"unread_count_updated", 9},
    };
    for (const auto& [event, payload] : events)
        rooms.emitToRoom(1, event, payload);
    // The final count of 9 marks the end of the batch. Events on one socket arrive in order, so
    // when it is logged the ignored ones have been handled too and the exact comparison proves
    // they left no line.
    ASSERT_TRUE(waitForLog("unread 9"));
    EXPECT_EQ(log, (QStringList{"unread 4", "unread 4", "unread 4", "typing 1", "reaction+ 3",
                                "reaction- like", "unread 9"}));
}

TEST_F(AskZelkSocketServiceTest, RecapRequestsAreTrueOnlyForASuccessfulAcknowledgement)
{
    EXPECT_TRUE(runTask(service->requestRecap({{"period", "month"}, {"year", 2026}, {"month", 2}}, "en")));
    EXPECT_TRUE(waitForLog("message zelk Here is your recap."));
    // The server answers this one, but refuses the unknown period, so being acknowledged is not
    // enough for a true result.
    EXPECT_FALSE(runTask(service->requestRecap({{"period", "decade"}}, "fr")));

    server.call("POST", "/__test/ask-zelk/recap-ack", {{"mode", "bare"}});
    EXPECT_FALSE(runTask(service->requestRecap({{"period", "week"}}, "fr")));

    server.call("POST", "/__test/ask-zelk/recap-ack", {{"mode", "none"}});
    // In this mode no acknowledgement comes and only the timeout ends the call. It is shortened
    // just before this request, so the earlier ones keep their normal limit.
    service->recapAckTimeout = 300ms;
    EXPECT_FALSE(runTask(service->requestRecap({{"period", "week"}}, "fr")));
}

TEST_F(AskZelkSocketServiceTest, ADisconnectedServiceSendsAndOpensNothing)
{
    runTask(service->connect());
    ASSERT_TRUE(rooms.waitForJoins(1));
    service->disconnect();
    EXPECT_TRUE(QTest::qWaitFor([this] { return rooms.socketCount() == 0; }, 5000));
    // After disconnect() a message is refused, not queued as it is on a service that has not
    // connected yet. The later connect() opens nothing either, so a disconnected service stays
    // closed for good.
    EXPECT_FALSE(runTask(service->sendMessage("Bonjour", 1)));
    EXPECT_FALSE(runTask(service->requestRecap({{"period", "month"}}, "fr")));
    runTask(service->connect());
    QTest::qWait(200);
    EXPECT_EQ(rooms.socketCount(), 0);
    EXPECT_FALSE(service->isActive());
}

TEST_F(AskZelkSocketServiceTest, TheServerRefusesARoomAndMessagesOfAnotherUser)
{
    signIn(2, 1); // the stored id names user 2, the token is user 1's
    runTask(service->connect());
    // The socket itself opens, because the token is valid; it is the join of user 2's room that
    // the server turns down.
    ASSERT_TRUE(QTest::qWaitFor([this] { return service->isConnected(); }, 5000));
    // True means that the service took the message, not that the server accepted it. The empty
    // message list at the end of the test shows that nothing was stored.
    EXPECT_TRUE(runTask(service->sendMessage("Bonjour", 1)));
    QTest::qWait(300);
    EXPECT_EQ(rooms.roomMembers(1), 0);
    EXPECT_EQ(rooms.roomMembers(2), 0);
    EXPECT_EQ(rooms.sockets().value("joins").toInt(), 0);
    // The stored id goes back to user 1, whose token was in use all along, before that user's
    // conversation is read.
    signIn(1, 1);
    EXPECT_TRUE(runTask(AskZelkService().getConversationMessages(conversationId())).isEmpty());
}

TEST_F(AskZelkSocketServiceTest, AnswersInTheLanguageTheAppSignedInOrSignedUpWith)
{
    ProviderContainer container;
    const qint64 conversation = conversationId();
    ASSERT_TRUE(runTask(accountClient(container).loginWithPasswordAndSendOtp("demo@zelk.test", "en",
                                                                             "zelk-demo-2026"))
                    .user());
    EXPECT_TRUE(runTask(service->sendMessage("What is my balance?", conversation)));
    // The balance is the everyday wallets' total, as the home shows it; savings are named apart.
    EXPECT_TRUE(
        waitForLog(QStringLiteral("message zelk Your balance is **192,500.50 MGA** (Espèces: 150,000 MGA; "
                                  "Mobile Money: 42,500.50 MGA). In savings, you also have **500,000 MGA** "
                                  "(Épargne: 500,000 MGA).")))
        << log.join(u'\n').toStdString();

    // Signing in again with "fr" changes the language of the next answer although the socket
    // service and the conversation stay the same. The two expected texts differ, so the English
    // answer already in the log cannot satisfy the French wait.
    ASSERT_TRUE(runTask(accountClient(container).loginWithPasswordAndSendOtp("demo@zelk.test", "fr",
                                                                             "zelk-demo-2026"))
                    .user());
    EXPECT_TRUE(runTask(service->sendMessage("Combien il me reste ?", conversation)));
    EXPECT_TRUE(
        waitForLog(QStringLiteral("message zelk Ton solde est de **192\u202F500,50 MGA** (Espèces : "
                                  "150\u202F000 MGA, Mobile Money : 42\u202F500,50 MGA). En épargne, tu as "
                                  "en plus **500\u202F000 MGA** (Épargne : 500\u202F000 MGA).")))
        << log.join(u'\n').toStdString();

    // Signing up in English: the account speaks English from its first answer.
    service->disconnect();
    ASSERT_TRUE(QTest::qWaitFor([this] { return rooms.socketCount() == 0; }, 5000));
    const QString mail = QStringLiteral("new.reader@zelk.test");
    AuthService account = accountClient(container);
    EXPECT_FALSE(runTask(account.checkEmail(mail, "en")).exists);
    // The code is in the mailbox only after checkEmail has run for this address, and verifyOtp
    // needs it before the account can be registered.
    const QString code = server.call("GET", "/__test/mailbox?kind=signup&mail=" + mail)
                             .json()
                             .object()
                             .value(QStringLiteral("code"))
                             .toString();
    ASSERT_TRUE(runTask(account.verifyOtp(mail, code)).valid);
    // The payload names no language; the "en" given to checkEmail is what the first answer is
    // expected to follow.
    const User user = runTask(account.registerUserWithPayload(
        {{"mail", mail}, {"password", "first-pass-1"}, {"country", 1}, {"acceptTerms", true}}));
    signIn(int(user.id), int(user.id));
    // A disconnected service does not open again, so the new user needs a new one. It has none of
    // the callbacks from SetUp, and only the message callback is set again because the test waits
    // for nothing else.
    service = std::make_shared<AskZelkSocketService>();
    service->onMessageReceived = [this](const ZelkMessage& m) {
        log << "message " + m.senderId + " " + m.content;
    };
    EXPECT_TRUE(runTask(service->sendMessage("Hello", conversationId())));
    EXPECT_TRUE(
        waitForLog(QStringLiteral("message zelk You don't have any wallet yet. You haven't spent anything "
                                  "this month.")))
        << log.join(u'\n').toStdString();
}

// The recap of this month against the statistics page's figures for the same
// rows: money in and out with the fees, the lines by category name, and the
// same previous period.
TEST_F(AskZelkSocketServiceTest, AMonthsRecapAgreesWithTheStatisticsPage)
{
    addRow(server, {{"typeId", 1}, {"montant", 30000}, {"walletId", 1}, {"categorieId", 1}});
    addRow(server, {{"typeId", 1}, {"montant", 12000}, {"walletId", 1}, {"categorieId", 2}, {"fee", 300}});
    addRow(server, {{"typeId", 2}, {"montant", 90000}, {"walletId", 2}, {"categorieId", 6}});
    addRow(server, {{"typeId", 3},
                    {"montant", 200000},
                    {"walletId", 1},
                    {"walletReceiverId", 2},
                    {"isFeeInternal", true},
                    {"fee", 2500}});
    // The first day of last month is within the period it is compared with.
    const QDate lastMonth = QDate::currentDate().addMonths(-1);
    addRow(server, {{"typeId", 1}, {"montant", 8000}, {"walletId", 1}, {"categorieId", 1}},
           QDateTime(QDate(lastMonth.year(), lastMonth.month(), 1), QTime(12, 0)));
    EXPECT_TRUE(runTask(service->requestRecap({{"period", "month"}}, "en")));
    // Waits for the recap's data and not for its text, since the comparisons below need the
    // figures.
    ASSERT_TRUE(QTest::qWaitFor([this] { return !recaps.isEmpty(); }, 10000));
    const QJsonObject recap = recaps.first();

    const QDateTime now = QDateTime::currentDateTime();
    const QTimeZone zone = QTimeZone::systemTimeZone();
    const QList<Transaction> rows = runTask(TransactionApiService().getUserTransactions(1));
    // The server returns all rows of the user, last month's included, so each period picks its own
    // before the app's statistics are computed from them.
    const auto statsOf = [&](const AnalyticsPeriod& period) {
        QList<Transaction> within;
        for (const Transaction& row : rows)
            if (period.contains(row.dateTransaction))
                within << row;
        return AnalyticsStats::of(within, QStringLiteral("en"));
    };
    const AnalyticsStats month = statsOf(analyticsBounds(AnalyticsRange::month, now, zone));
    const AnalyticsStats before = statsOf(analyticsPreviousBounds(AnalyticsRange::month, now, zone));

    const QJsonObject totals = recap[QStringLiteral("totals")].toObject();
    EXPECT_EQ(totals[QStringLiteral("expense")].toDouble(), month.moneyOut);
    EXPECT_EQ(totals[QStringLiteral("income")].toDouble(), month.moneyIn);
    EXPECT_EQ(totals[QStringLiteral("net")].toDouble(), month.net());
    // The fixed figure keeps both sides from agreeing on a wrong one: 30,000 + 12,000 + 300 +
    // 2,500 = 44,800. The transfer adds its fee but not the 200,000 it moves. The first category's
    // 30,000 is 66.96 percent of that, hence the rounded share of 67 below.
    EXPECT_EQ(month.moneyOut, 44800);
    EXPECT_EQ(lineTexts(recap[QStringLiteral("expenseCategories")]), lineTexts(month.expenseCategories));
    EXPECT_EQ(lineTexts(recap[QStringLiteral("incomeCategories")]), lineTexts(month.incomeCategories));
    // Shares of money out, the fee of the transfer among them.
    EXPECT_EQ(recap[QStringLiteral("expenseCategories")][0][QStringLiteral("share")].toDouble(), 67);
    EXPECT_EQ(recap[QStringLiteral("expenseCategories")][0][QStringLiteral("name")][QStringLiteral("fr")]
                  .toString(),
              QStringLiteral("Alimentation"));
    const QJsonObject previous = recap[QStringLiteral("previous")].toObject();
    // Only the row dated on the first of last month falls in the earlier period, so its 8,000 is
    // the whole sum and is absent from the 44,800 above.
    EXPECT_EQ(before.moneyOut, 8000);
    EXPECT_EQ(previous[QStringLiteral("expense")].toDouble(), before.moneyOut);
    EXPECT_EQ(previous[QStringLiteral("income")].toDouble(), before.moneyIn);
    EXPECT_TRUE(waitForLog(QStringLiteral("message zelk Here is your recap.")));
}
