/*
 * Follows a rejected token from the response that tells of it to the sign-out that ends the
 * session. The tests cover which responses count as a rejection, when the registered handler runs,
 * and what happens when it overlaps with another rejection, is absent or throws. They share a
 * platform double whose secure storage holds the token, and a static handler that has to be
 * cleared after each test. The last test covers how sockets get their token from the same storage.
 */
#include "core/network/session_expiry.h"
#include "core/network/socket_auth.h"
#include "core/services/auth_storage_service.h"
#include "support/platform_doubles.h"
#include "support/run_task.h"

#include <QCoro/QCoroTimer>
#include <QJsonArray>
#include <QJsonObject>
#include <QTest>
#include <gtest/gtest.h>

using namespace std::chrono_literals;

namespace {
// The text is wrapped without being parsed, so these rows check that the body is parsed by the
// code under test.
QVariant json(const char* text)
{
    return QString::fromUtf8(text);
}

class SessionExpiryTest : public testing::Test {
  protected:
    void SetUp() override { platform->secureStorage->values.insert(QStringLiteral("access_token"), kStored); }
    // The handler is static and captures the fixture, so it must be gone before the fixture is
    // destroyed.
    void TearDown() override { SessionExpiry::setOnSessionExpired({}); }

    // A sign-out that takes a while, as the real one does.
    void registerSignOut()
    {
        // The run is counted before the wait, and the 30 ms leave a window in which a second
        // rejection meets a sign-out still under way.
        SessionExpiry::setOnSessionExpired([this]() -> QCoro::Task<void> {
            ++runs;
            co_await QCoro::sleepFor(30ms);
            co_await AuthStorageService().clearSession();
        });
    }
    bool sessionStored() const
    {
        return platform->secureStorage->values.contains(QStringLiteral("access_token"));
    }

    const QString kStored = QStringLiteral("token-B");
    std::shared_ptr<TestPlatform> platform = TestPlatform::install();
    int runs = 0;
};
} // namespace

TEST(SessionExpiryRejection, OnlyA401SayingUnauthorizedExactly)
{
    // The same message has to be recognised as text, bytes, a JSON object, a variant map and a
    // JSON value. The comparison is exact: another case, a leading space or an array around the
    // word is no rejection.
    QVariantMap map{{QStringLiteral("message"), QStringLiteral("Unauthorized")}};
    const struct {
        std::optional<int> status;
        QVariant body;
        bool rejected;
    } cases[] = {
        {401, json(R"({"message":"Unauthorized"})"), true},
        {401, QByteArray(R"({"message":"Unauthorized","statusCode":401})"), true},
        {401, QJsonObject{{"message", "Unauthorized"}}, true},
        {401, map, true},
        {401, QVariant::fromValue(QJsonValue(QJsonObject{{"message", "Unauthorized"}})), true},
        {401, json(R"({"message":"unauthorized"})"), false},
        {401, json(R"({"message":" Unauthorized"})"), false},
        {401, json(R"({"message":["Unauthorized"]})"), false},
        {401, json("Unauthorized"), false},
        {401, json(R"(["Unauthorized"])"), false},
        {401, json(R"({"error":"Unauthorized"})"), false},
        {401, QVariant(), false},
        {403, json(R"({"message":"Unauthorized"})"), false},
        {std::nullopt, json(R"({"message":"Unauthorized"})"), false},
    };
    int row = 0;
    for (const auto& c : cases)
        EXPECT_EQ(SessionExpiry::isTokenRejected(c.status, c.body), c.rejected) << "row " << row++;
}

TEST_F(SessionExpiryTest, ARejectionOfAnotherTokenOrWithoutSessionChangesNothing)
{
    registerSignOut();
    // The stored token is token-B, so this rejection belongs to another session and must not end
    // the present one.
    runTask(SessionExpiry::handle(QStringLiteral("token-A")));
    runTask(SessionExpiry::handle(std::nullopt));
    EXPECT_EQ(runs, 0);
    EXPECT_TRUE(sessionStored());

    platform->secureStorage->values.clear();
    // With nothing stored, an empty token must not pass for a match with the missing one.
    runTask(SessionExpiry::handle(QString()));
    EXPECT_EQ(runs, 0);
}

TEST_F(SessionExpiryTest, RejectionsAtTheSameMomentSignOutOnce)
{
    registerSignOut();
    // The token is a parameter taken by value, so it lives in the coroutine frame across the
    // suspensions.
    auto both = [](QString token) -> QCoro::Task<void> {
        // QCoro tasks start at once, so the first call is already waiting in its sign-out when the
        // second one begins.
        auto first = SessionExpiry::handle(token);
        auto second = SessionExpiry::handle(token);
        co_await std::move(second); // returns at once: the first one covers it
        EXPECT_TRUE(SessionExpiry::isHandling());
        co_await std::move(first);
    };
    runTask(both(kStored));
    EXPECT_EQ(runs, 1);
    EXPECT_FALSE(SessionExpiry::isHandling());
    EXPECT_FALSE(sessionStored());

    // A late rejection finds no session.
    runTask(SessionExpiry::handle(kStored));
    EXPECT_EQ(runs, 1);
}

TEST_F(SessionExpiryTest, WithoutAHandlerTheSessionStays)
{
    runTask(SessionExpiry::handle(kStored));
    EXPECT_TRUE(sessionStored());
    EXPECT_FALSE(SessionExpiry::isHandling());
}

TEST_F(SessionExpiryTest, AFailingHandlerReachesTheCallerAndFreesTheFlag)
{
    SessionExpiry::setOnSessionExpired([this]() -> QCoro::Task<void> {
        ++runs;
        throw std::runtime_error("sign-out failed");
        // Makes the lambda a coroutine although it is never reached. The exception is then kept in
        // the task and thrown where the task is awaited, not out of the call itself.
        co_return;
    });
    EXPECT_THROW(runTask(SessionExpiry::handle(kStored)), std::runtime_error);
    EXPECT_FALSE(SessionExpiry::isHandling());
    // If the flag had stayed set, this call would return at once without throwing, and the count
    // would stay at 1.
    EXPECT_THROW(runTask(SessionExpiry::handle(kStored)), std::runtime_error);
    EXPECT_EQ(runs, 2);
}

TEST_F(SessionExpiryTest, SocketAuthAnswersTheTokenStoredAtEachCall)
{
    QList<QJsonObject> answers;
    auto record = [&answers](const QJsonObject& payload) { answers.append(payload); };

    socketAuth(record);
    EXPECT_TRUE(answers.isEmpty()); // never inside the call
    ASSERT_TRUE(QTest::qWaitFor([&] { return answers.size() == 1; }));
    EXPECT_EQ(answers[0], (QJsonObject{{"token", kStored}}));

    // An empty token, a failing read and no token all answer an empty object.
    platform->secureStorage->values.insert(QStringLiteral("access_token"), QString());
    socketAuth(record);
    ASSERT_TRUE(QTest::qWaitFor([&] { return answers.size() == 2; }));
    platform->secureStorage->failing.insert(QStringLiteral("access_token"),
                                            SecureStorageError::Kind::Unavailable);
    socketAuth(record);
    ASSERT_TRUE(QTest::qWaitFor([&] { return answers.size() == 3; }));
    // The failing read is lifted before the storage is emptied, so the last call meets a missing
    // token and not the error again.
    platform->secureStorage->failing.clear();
    platform->secureStorage->values.clear();
    socketAuth(record);
    ASSERT_TRUE(QTest::qWaitFor([&] { return answers.size() == 4; }));
    for (int i = 1; i < 4; ++i)
        EXPECT_EQ(answers[i], QJsonObject()) << i;
    QTest::qWait(20);
    EXPECT_EQ(answers.size(), 4); // once per call
}
