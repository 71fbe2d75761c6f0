/*
 * Checks the notification service through its provider, first against a scripted HttpPeer and then
 * against the shared StandInServer. The scripted tests fix the paths, headers and shapes of the
 * answers; the last one runs a whole life of a notification, from creation to deletion, on a
 * server that keeps state. useServer must come before the first api() call, since it sets the
 * address, the token and the container from which the service is read.
 */
#include "core/models/json_reader.h"
#include "core/network/http_error.h"
#include "core/network/notification_service.h"
#include "features/notifications/providers/notification_providers.h"
#include "support/http_peer.h"
#include "support/platform_doubles.h"
#include "support/qt_printers.h"
#include "support/run_task.h"
#include "support/signed_in.h"
#include "support/stand_in_server.h"
#include "support/task_failure.h"

#include <gtest/gtest.h>

namespace {
// Each arg() fills the lowest marker left, so the calls must follow the order id, userId, isRead.
// The flag is passed as a word to give a JSON boolean without quotes.
QByteArray notificationJson(int id, int userId, bool read = false)
{
    return QStringLiteral(R"({"id": %1, "userId": %2, "type": "daily_tip", "titleEn": "T", "titleFr": "T",
                              "messageEn": "M", "messageFr": "M", "isRead": %3,
                              "dateCreation": "2026-03-14T07:00:00Z"})")
        .arg(id)
        .arg(userId)
        .arg(read ? "true" : "false")
        .toUtf8();
}

class NotificationServiceTest : public testing::Test {
  protected:
    void useServer(const QString& baseUrl, const QString& token)
    {
        pointAt(baseUrl);
        platform->secureStorage->values.insert(QStringLiteral("access_token"), token);
        // A new container holds no service from an earlier setup, so the next read builds one for
        // the address and token just set.
        ProviderContainer::setCurrent(std::make_shared<ProviderContainer>());
    }
    // The current container is global; replacing it keeps this test's service from reaching the
    // next test.
    void TearDown() override { ProviderContainer::setCurrent(std::make_shared<ProviderContainer>()); }
    std::shared_ptr<Network::NotificationService> api()
    {
        return ProviderContainer::current().read(notificationServiceProvider);
    }

    std::shared_ptr<TestPlatform> platform = TestPlatform::install();
};
} // namespace

TEST_F(NotificationServiceTest, SendsEachCallToItsPathWithTheTokenAndDeviceHeaders)
{
    HttpPeer peer;
    useServer(peer.baseUrl(), QStringLiteral("tok"));
    // The list needs one readable entry, because a list in which nothing can be read would fail
    // the call.
    peer.on("GET", "/notifications/user/5", HttpPeer::json(200, "[" + notificationJson(1, 5) + "]"));
    peer.on("GET", "/notifications/user/5/unread", HttpPeer::json(200, "[]"));
    peer.on("GET", "/notifications/user/5/unread-count", HttpPeer::json(200, R"({"count": 3})"));
    peer.on("PATCH", "/notifications/9/read", HttpPeer::json(200, "{}"));
    // A 204 without a body must count as success, as the calls for marking and deleting return
    // nothing.
    peer.on("PATCH", "/notifications/user/5/read-all", HttpPeer::json(204, ""));
    peer.on("DELETE", "/notifications/9", HttpPeer::json(204, ""));

    EXPECT_EQ(runTask(api()->getAllNotifications(5)).size(), 1);
    EXPECT_EQ(peer.lastRequest().header("Authorization"), "Bearer tok");
    EXPECT_FALSE(peer.lastRequest().header("Accept").isEmpty());
    EXPECT_TRUE(runTask(api()->getUnreadNotifications(5)).isEmpty());
    EXPECT_EQ(runTask(api()->getUnreadCount(5)), 3);
    runTask(api()->markAsRead(9, 5));
    // The user goes into the query and not into the body, which the next check expects to be
    // empty.
    EXPECT_EQ(peer.lastRequest().target, "/notifications/9/read?userId=5");
    EXPECT_TRUE(peer.lastRequest().body.isEmpty());
    runTask(api()->markAllAsRead(5));
    EXPECT_EQ(peer.lastRequest().method, "PATCH");
    runTask(api()->deleteNotification(9, 5));
    EXPECT_EQ(peer.lastRequest().target, "/notifications/9?userId=5");
}

TEST_F(NotificationServiceTest, AnyFailureOrWrongShapeFailsTheCall)
{
    HttpPeer peer;
    useServer(peer.baseUrl(), QStringLiteral("tok"));
    // An entry without "titleFr", or no entry at all, is left out; the others stay.
    QByteArray withoutTitle = notificationJson(2, 5);
    // The searched text must match notificationJson exactly, or the entry stays whole and two
    // would be kept.
    withoutTitle.replace(R"("titleFr": "T",)", "");
    peer.on("GET", "/notifications/user/5",
            HttpPeer::json(200, "[" + notificationJson(1, 5) + "," + withoutTitle + ",3]"));
    // Of the three elements, the first is whole, the second lacks titleFr and the third is the
    // bare number 3, so only id 1 is left.
    const QList<ZelkNotification> kept = runTask(api()->getAllNotifications(5));
    ASSERT_EQ(kept.size(), 1);
    EXPECT_EQ(kept.first().id, 1);
    // A list wrapped in an object is the wrong shape for the whole answer, so the call fails
    // instead of returning an empty list.
    peer.on("GET", "/notifications/user/5", HttpPeer::json(200, R"({"items": []})"));
    EXPECT_TRUE(failureOf<JsonFormatError>(api()->getAllNotifications(5)));
    // The count must be an integer under the key "count": a string, another key, a fraction and an
    // array are each refused, and none is taken as zero.
    for (const QByteArray& body : {QByteArray(R"({"count": "3"})"), QByteArray(R"({"total": 3})"),
                                   QByteArray(R"({"count": 1.5})"), QByteArray("[]")}) {
        peer.on("GET", "/notifications/user/5/unread-count", HttpPeer::json(200, body));
        EXPECT_TRUE(failureOf<JsonFormatError>(api()->getUnreadCount(5))) << body.toStdString();
    }
    peer.on("PATCH", "/notifications/9/read", HttpPeer::json(500, "{}"));
    const auto refused = failureOf<HttpError>(api()->markAsRead(9, 5));
    ASSERT_TRUE(refused);
    EXPECT_EQ(refused->statusCode(), 500);
}

TEST_F(NotificationServiceTest, TheStandInKnowsTheUserFromTheToken)
{
    const StandInServer& server = StandInServer::shared();
    // The server is shared between tests and keeps its data, so it is reset first; otherwise
    // left-over notifications would upset the counts below.
    server.reset();
    useServer(server.baseUrl(), server.tokenFor(2));
    // Creates the notification through the server's test route, not through the service, which has
    // no call for creating one here.
    const ServerReply created =
        server.call("POST", QStringLiteral("/__test/notifications"), {{"userId", 2}, {"titleFr", "Bonjour"}});
    ASSERT_EQ(created.status, 201);
    const qint64 mine = created.json().object().value(QStringLiteral("id")).toInteger();
    const qint64 demoUsers = 1; // the demo user's notification, not ours

    const QList<ZelkNotification> list = runTask(api()->getAllNotifications(2));
    // A size of one shows that the new notification is there and that the demo user's is not mixed
    // in.
    ASSERT_EQ(list.size(), 1);
    EXPECT_EQ(list.first().titleFr, "Bonjour");
    EXPECT_EQ(runTask(api()->getUnreadCount(2)), 1);
    runTask(api()->markAsRead(mine, 2));
    // Marking as read has to change both the count and the unread list, while the notification
    // itself stays until it is deleted.
    EXPECT_EQ(runTask(api()->getUnreadCount(2)), 0);
    EXPECT_TRUE(runTask(api()->getUnreadNotifications(2)).isEmpty());

    // Another user's id or notification.
    EXPECT_EQ(failureOf<HttpError>(api()->getAllNotifications(1))->statusCode(), 403);
    // A user id that does not fit the token gives 403, even for a notification that belongs to the
    // token's user.
    EXPECT_EQ(failureOf<HttpError>(api()->markAsRead(mine, 1))->statusCode(), 403);
    EXPECT_EQ(failureOf<HttpError>(api()->markAllAsRead(1))->statusCode(), 403);
    // Here the user id fits the token but the notification is someone else's, which gives 404, the
    // same as if it did not exist.
    EXPECT_EQ(failureOf<HttpError>(api()->markAsRead(demoUsers, 2))->statusCode(), 404);
    EXPECT_EQ(failureOf<HttpError>(api()->deleteNotification(demoUsers, 2))->statusCode(), 404);

    // The refused calls above must not have removed it, so this deletion still finds it and leaves
    // the list empty.
    runTask(api()->deleteNotification(mine, 2));
    EXPECT_TRUE(runTask(api()->getAllNotifications(2)).isEmpty());
}
