#include "core/models/json_reader.h"
#include "core/network/authed_http.h"
#include "core/network/http_error.h"
#include "core/services/reminder_service.h"
#include "core/utils/app_exception.h"
#include "support/http_peer.h"
#include "support/platform_doubles.h"
#include "support/qt_printers.h"
#include "support/run_task.h"
#include "support/signed_in.h"
#include "support/stand_in_server.h"
#include "support/task_failure.h"

#include <gtest/gtest.h>

using namespace std::chrono_literals;

namespace {
// One reply body serves the list, the creation and the update. Its id 4 is the one in the scripted
// paths, and the null updatedAt must not stop it from being read.
const QByteArray kReminder = R"({"id": 4, "userId": 5, "time": "07:30", "timezone": "Indian/Antananarivo",
                                 "isActive": true, "createdAt": "2026-03-14T05:00:00Z", "updatedAt": null})";

class ReminderServiceTest : public testing::Test {
  protected:
    // Writes the token straight into the fake storage, with no sign-in. Calling it again replaces
    // both address and token, which is how a test changes user halfway through.
    void useServer(const QString& baseUrl, const QString& token)
    {
        pointAt(baseUrl);
        platform->secureStorage->values.insert(QStringLiteral("access_token"), token);
    }
    // The time-out is set through a static call and outlives the fixture. Without this, the 300 ms
    // of the silent-server test would carry over into later tests of the same process.
    void TearDown() override { AuthedHttp::setTimeout(30s); }
    // Runs the task to its end and returns the message of the AppException it threw. The fixed
    // text in the other case makes a missing failure show up as a readable mismatch instead of a
    // null dereference.
    QString failureText(QCoro::Task<Reminder>&& task)
    {
        const auto error = failureOf<AppException>(std::move(task));
        return error ? error->message() : QStringLiteral("<no AppException>");
    }

    std::shared_ptr<TestPlatform> platform = TestPlatform::install();
    ReminderService service;
};
} // namespace

TEST_F(ReminderServiceTest, SendsTheRequestsWithTheTokenAndTheFieldsInOrder)
{
    HttpPeer peer;
    useServer(peer.baseUrl(), QStringLiteral("tok"));
    peer.on("GET", "/reminders", HttpPeer::json(200, "[" + kReminder + "]"));
    peer.on("POST", "/reminders", HttpPeer::json(201, kReminder));
    peer.on("PUT", "/reminders/4", HttpPeer::json(200, kReminder));
    peer.on("DELETE", "/reminders/4", HttpPeer::json(204, ""));

    const QList<Reminder> reminders = runTask(service.getReminders());
    ASSERT_EQ(reminders.size(), 1);
    EXPECT_EQ(reminders.first().timezone, "Indian/Antananarivo");
    EXPECT_EQ(peer.lastRequest().header("Authorization"), "Bearer tok");

    EXPECT_EQ(
        runTask(service.createReminder(QStringLiteral("07:30"), QStringLiteral("Indian/Antananarivo"))).id,
        4);
    // The body is compared as bytes, so the order of the fields counts as well as their values.
    // The isActive field is sent although the caller gave only a time and a zone.
    EXPECT_EQ(peer.lastRequest().body,
              R"({"time":"07:30","timezone":"Indian/Antananarivo","isActive":true})");
    EXPECT_EQ(peer.lastRequest().header("Content-Type"), "application/json; charset=UTF-8");

    // An update sends just the flag. The time and the zone stay out of the body, so they can't be
    // overwritten by it.
    runTask(service.updateReminder(4, false));
    EXPECT_EQ(peer.lastRequest().body, R"({"isActive":false})");
    runTask(service.deleteReminder(4)); // 204 is a success
    EXPECT_EQ(peer.lastRequest().method, "DELETE");
}

TEST_F(ReminderServiceTest, RefusalsCarryTheServerMessageOrAFixedText)
{
    HttpPeer peer;
    useServer(peer.baseUrl(), QStringLiteral("tok"));
    // A task is moved into failureText and used up there, so each scripted reply needs a new call.
    // The peer's replies decide the outcome, not the hour 25:00.
    const auto create = [this] {
        return service.createReminder(QStringLiteral("25:00"), QStringLiteral("UTC"));
    };
    peer.on("POST", "/reminders", HttpPeer::json(400, R"({"message": "time must be HH:mm"})"));
    EXPECT_EQ(failureText(create()), "time must be HH:mm");
    // Only a "message" field is shown to the user. A reply with just "error", like one that isn't
    // JSON at all, falls back to the fixed text.
    peer.on("POST", "/reminders", HttpPeer::json(400, R"({"error": "Bad Request"})"));
    EXPECT_EQ(failureText(create()), "Failed to create reminder");
    peer.on("POST", "/reminders", HttpPeer::json(500, "<html>oops</html>"));
    EXPECT_EQ(failureText(create()), "Failed to create reminder");

    peer.on("PUT", "/reminders/4", HttpPeer::json(404, R"({"message": "Reminder not found"})"));
    EXPECT_EQ(failureText(service.updateReminder(4, true)), "Reminder not found");
    peer.on("PUT", "/reminders/4", HttpPeer::json(500, ""));
    EXPECT_EQ(failureText(service.updateReminder(4, true)), "Failed to update reminder");

    peer.on("GET", "/reminders", HttpPeer::json(503, "{}"));
    const auto load = failureOf<AppException>(service.getReminders());
    ASSERT_TRUE(load);
    EXPECT_EQ(load->message(), "Failed to load reminders: 503");
    // A 200 whose body is an object instead of a list is a format error, not an AppException, so
    // callers have to expect both types.
    peer.on("GET", "/reminders", HttpPeer::json(200, R"({"id": 1})"));
    EXPECT_TRUE(failureOf<JsonFormatError>(service.getReminders()));
    // The id 1.5 isn't a whole number, so the first entry is dropped and the second is kept,
    // giving a size of 1. With no readable entry left, as in the next reply, the load fails
    // instead of passing for an empty list.
    peer.on("GET", "/reminders",
            HttpPeer::json(200, R"([{"id": 1.5}, {"id": 2, "userId": 1, "time": "20:00", "timezone": "UTC",)"
                                R"( "isActive": true, "createdAt": "2026-03-01T00:00:00Z"}])"));
    EXPECT_EQ(runTask(service.getReminders()).size(), 1) << "a reminder that does not read is left out";
    peer.on("GET", "/reminders", HttpPeer::json(200, R"([{"id": 1.5}])"));
    EXPECT_TRUE(failureOf<JsonFormatError>(service.getReminders())) << "a list of which none reads";

    peer.on("DELETE", "/reminders/4", HttpPeer::json(404, "{}"));
    const auto removal = failureOf<AppException>(service.deleteReminder(4));
    ASSERT_TRUE(removal);
    EXPECT_EQ(removal->message(), "Failed to delete reminder: 404");
}

TEST_F(ReminderServiceTest, ASilentServerFailsAfterTheTimeOut)
{
    HttpPeer peer;
    useServer(peer.baseUrl(), QStringLiteral("tok"));
    AuthedHttp::setTimeout(300ms);
    HttpPeer::Reply slow = HttpPeer::json(200, "[]");
    // Ten times the 300 ms limit, so the time-out comes well before the reply.
    slow.delayMs = 3000;
    peer.on("GET", "/reminders", slow);
    EXPECT_TRUE(failureOf<HttpError>(service.getReminders()));
}

TEST_F(ReminderServiceTest, TheStandInKeepsEachUsersRemindersApart)
{
    const StandInServer& server = StandInServer::shared();
    server.reset();
    useServer(server.baseUrl(), server.tokenFor(1));
    const Reminder created =
        runTask(service.createReminder(QStringLiteral("07:05"), QStringLiteral("Indian/Antananarivo")));
    EXPECT_EQ(created.userId, 1);
    EXPECT_TRUE(created.isActive);
    EXPECT_FALSE(runTask(service.updateReminder(created.id, false)).isActive);
    EXPECT_EQ(failureText(service.createReminder(QStringLiteral("07:05"), QStringLiteral("Mars/Olympus"))),
              "timezone must be an IANA time zone");

    // From here on the requests are user 2's. The id made by user 1 is answered as not found, the
    // same text as for an id that doesn't exist.
    useServer(server.baseUrl(), server.tokenFor(2));
    EXPECT_TRUE(runTask(service.getReminders()).isEmpty());
    EXPECT_EQ(failureText(service.updateReminder(created.id, true)), "Reminder not found");
    EXPECT_TRUE(failureOf<AppException>(service.deleteReminder(created.id)));

    // Back as user 1, the reminder is still there and still inactive, which shows that user 2's
    // refused update and deletion changed nothing.
    useServer(server.baseUrl(), server.tokenFor(1));
    const QList<Reminder> mine = runTask(service.getReminders());
    ASSERT_EQ(mine.size(), 1);
    EXPECT_FALSE(mine.first().isActive);
    runTask(service.deleteReminder(created.id));
    EXPECT_TRUE(runTask(service.getReminders()).isEmpty());
}
