/*
 * Checks what AskZelkService sends over HTTP and how it reads the answers. The fixture's tests
 * script replies per method and path on a local HttpPeer, await a service call, then look at the
 * result, the failure text or the recorded requests. A list of replies is used up in call order,
 * so reordering the calls changes which reply each one gets. The last test uses the shared
 * StandInServer, which keeps state per user. The base URL and the timeout are set through static
 * calls and outlive the service that used them.
 */
#include "core/config/app_config.h"
#include "core/models/json_reader.h"
#include "core/network/authed_http.h"
#include "core/network/http_error.h"
#include "features/ask_zelk/services/ask_zelk_service.h"
#include "support/http_peer.h"
#include "support/platform_doubles.h"
#include "support/run_task.h"
#include "support/stand_in_server.h"
#include "support/task_failure.h"

#include <QJsonDocument>
#include <QTcpServer>
#include <gtest/gtest.h>

using namespace std::chrono_literals;

namespace {
const QByteArray kMessage =
    R"({"id":340,"conversationId":12,"senderId":7,"content":"Salut","createdAt":"2026-03-01T10:00:00Z"})";

class AskZelkServiceTest : public testing::Test {
  protected:
    void SetUp() override
    {
        AppConfig config;
        config.set("API_URL", peer.baseUrl());
        AppConfig::setCurrent(config);
        platform->secureStorage->values.insert("access_token", "token-1");
    }
    // The timeout is static and one test lowers it to 300 ms; without this reset, later tests
    // would inherit it.
    void TearDown() override { AuthedHttp::setTimeout(30s); }

    // Members are built before SetUp runs, so the peer has its URL and the storage double exists
    // by then.
    HttpPeer peer;
    std::shared_ptr<TestPlatform> platform = TestPlatform::install();
};

// Runs the task and returns the message of its AppException. A task that succeeds gives a marker
// text instead, so the comparison in the test fails with a readable value.
QString failureText(QCoro::Task<void>&& task)
{
    const auto failure = failureOf<AppException>(std::move(task));
    return failure ? failure->message() : QStringLiteral("<no failure>");
}
} // namespace

TEST_F(AskZelkServiceTest, PagesAskForThirtyMessagesBeforeAnOptionalId)
{
    peer.on("GET", "/ask-zelk/conversation/12/messages", HttpPeer::json(200, "[" + kMessage + "]"));
    AskZelkService service;

    const QList<ZelkMessage> page = runTask(service.getConversationMessages(12));
    ASSERT_EQ(page.size(), 1);
    EXPECT_EQ(page.first().senderId, "7");
    HttpPeer::Request request = peer.lastRequest();
    EXPECT_EQ(request.query, (QMap<QString, QString>{{"limit", "30"}}));
    EXPECT_EQ(request.header("authorization"), "Bearer token-1");
    EXPECT_EQ(request.header("content-type"), "application/json; charset=UTF-8");

    // The same single reply serves this second call too; only the query changes, gaining beforeId
    // next to the limit.
    runTask(service.getConversationMessages(12, 340));
    request = peer.lastRequest();
    EXPECT_EQ(request.query, (QMap<QString, QString>{{"limit", "30"}, {"beforeId", "340"}}));
}

TEST_F(AskZelkServiceTest, StatusesOutsideSuccessFailWithTheOperationsText)
{
    peer.on("GET", "/ask-zelk/conversation", HttpPeer::json(201, "{}"));
    peer.on("GET", "/ask-zelk/conversation/12/messages", HttpPeer::json(500, "{}"));
    peer.on("POST", "/ask-zelk/mark-as-read",
            QList<HttpPeer::Reply>{HttpPeer::json(201, ""), HttpPeer::json(403, "")});
    peer.on(
        "DELETE", "/ask-zelk/message/8",
        QList<HttpPeer::Reply>{HttpPeer::json(201, ""), HttpPeer::json(204, ""), HttpPeer::json(404, "")});
    peer.on("POST", "/ask-zelk/message/8/feedback",
            QList<HttpPeer::Reply>{HttpPeer::json(200, "{}"), HttpPeer::json(400, "")});
    AskZelkService service;

    // failureText takes a Task<void>, so calls that return a value are wrapped in a coroutine
    // lambda. The closure lives until the end of the full expression, which covers the whole run
    // of the task.
    EXPECT_EQ(failureText([&]() -> QCoro::Task<void> { co_await service.getOrCreateConversation(); }()),
              "Failed to load conversation: 201");
    EXPECT_EQ(failureText([&]() -> QCoro::Task<void> { co_await service.getConversationMessages(12); }()),
              "Failed to load messages: 500");
    EXPECT_NO_THROW(runTask(service.markAsRead()));
    EXPECT_EQ(failureText(service.markAsRead()), "Failed to mark as read: 403");
    // Any success of a deletion is a success, also 201 and 204.
    EXPECT_NO_THROW(runTask(service.deleteMessage(8, false)));
    EXPECT_NO_THROW(runTask(service.deleteMessage(8, true)));
    EXPECT_EQ(failureText(service.deleteMessage(8, true)), "Failed to delete message: 404");
    EXPECT_NO_THROW(runTask(service.sendFeedback(8, true)));
    EXPECT_EQ(failureText(service.sendFeedback(8, false)), "Failed to send feedback: 400");

    QStringList bodies;
    // Failed requests are recorded as well, so three deletions and two feedbacks give five bodies.
    // The flag false becomes for_me and true becomes for_all; the mark-as-read posts are filtered
    // out.
    for (const HttpPeer::Request& request : peer.requests()) {
        if (request.method == "DELETE" || request.path.endsWith("/feedback"))
            bodies << QString::fromUtf8(request.body);
    }
    EXPECT_EQ(bodies, (QStringList{R"({"deleteType":"for_me"})", R"({"deleteType":"for_all"})",
                                   R"({"deleteType":"for_all"})", R"({"feedbackType":"positive"})",
                                   R"({"feedbackType":"negative"})"}));
}

// getUnreadCount turns a count of the wrong type, unreadable JSON and a refused connection into 0,
// while readUnreadCount returns nullopt for the status 500, which keeps "unknown" apart from a
// real zero.
TEST_F(AskZelkServiceTest, UnreadCountIsZeroWhenItCannotBeRead)
{
    peer.on("GET", "/ask-zelk/unread-count",
            QList<HttpPeer::Reply>{HttpPeer::json(200, R"({"count":4})"),
                                   HttpPeer::json(200, R"({"count":"3"})"),
                                   HttpPeer::json(500, R"({"count":4})"), HttpPeer::json(200, "not json")});
    AskZelkService service;
    EXPECT_EQ(runTask(service.getUnreadCount()), 4);
    EXPECT_EQ(runTask(service.getUnreadCount()), 0);
    EXPECT_EQ(runTask(service.readUnreadCount()), std::nullopt);
    EXPECT_EQ(runTask(service.getUnreadCount()), 0);

    // Nobody listens on that port any more.
    QTcpServer closed;
    // Listening without a port lets the system pick a free one. It has to be read before close(),
    // after which serverPort() returns 0.
    ASSERT_TRUE(closed.listen(QHostAddress::LocalHost));
    AppConfig config;
    config.set("API_URL", QStringLiteral("http://127.0.0.1:%1").arg(closed.serverPort()));
    closed.close();
    AppConfig::setCurrent(config);
    EXPECT_EQ(runTask(AskZelkService().getUnreadCount()), 0);
}

TEST_F(AskZelkServiceTest, ABodyThatDoesNotReadOrAStalledAnswerFails)
{
    peer.on("GET", "/ask-zelk/conversation",
            QList<HttpPeer::Reply>{
                HttpPeer::json(200, R"({"id":"3","userId":7,"createdAt":"2026-03-01T09:00:00Z"})"),
                HttpPeer::json(200, "[]")});
    AskZelkService service;
    // The first body fails because its id is a string, the second because it is an array where an
    // object is expected.
    EXPECT_TRUE(failureOf<JsonFormatError>(service.getOrCreateConversation()));
    EXPECT_TRUE(failureOf<JsonFormatError>(service.getOrCreateConversation()));

    // The body itself is a valid empty page, so only the 3000 ms delay against the 300 ms timeout
    // can make this call fail.
    HttpPeer::Reply slow = HttpPeer::json(200, "[]");
    slow.delayMs = 3000;
    peer.on("GET", "/ask-zelk/conversation/12/messages", slow);
    AuthedHttp::setTimeout(300ms);
    EXPECT_TRUE(failureOf<HttpError>(service.getConversationMessages(12)));
}

TEST(AskZelkServiceOnStandIn, TheConversationAndItsMessagesBelongToTheTokensUser)
{
    const StandInServer& server = StandInServer::shared();
    server.reset();
    auto platform = TestPlatform::install();
    AppConfig config;
    config.set("API_URL", server.baseUrl());
    AppConfig::setCurrent(config);

    platform->secureStorage->values.insert("access_token", server.tokenFor(1));
    AskZelkService service;
    const ZelkConversation first = runTask(service.getOrCreateConversation());
    EXPECT_EQ(first.userId, 1);
    EXPECT_EQ(runTask(service.getOrCreateConversation()).id, first.id);
    EXPECT_TRUE(runTask(service.getConversationMessages(first.id)).isEmpty());
    EXPECT_EQ(runTask(service.getUnreadCount()), 0);
    EXPECT_NO_THROW(runTask(service.markAsRead()));

    // Another user sees neither the conversation nor its messages.
    platform->secureStorage->values.insert("access_token", server.tokenFor(2));
    // The service object is the same as before, so a different id here also shows that the token
    // is read again for each request and not kept from the first one.
    EXPECT_NE(runTask(service.getOrCreateConversation()).id, first.id);
    EXPECT_EQ(
        failureText([&]() -> QCoro::Task<void> { co_await service.getConversationMessages(first.id); }()),
        "Failed to load messages: 404");
    EXPECT_EQ(server.call("GET", "/ask-zelk/unread-count?userId=1", {}, server.tokenFor(2)).status, 403);
}
