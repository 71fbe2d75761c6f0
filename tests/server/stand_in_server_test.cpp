#include "support/stand_in_server.h"

#include <QJsonArray>
#include <gtest/gtest.h>

TEST(StandInServer, AnswersTheVersionCheck)
{
    const StandInServer& server = StandInServer::shared();
    const ServerReply reply = server.call("POST", QStringLiteral("/version-check"),
                                          {{"codeVersion", "1.0.0"}, {"os", "macos"}, {"language", "fr"}, {"phone", "x"}});
    ASSERT_EQ(reply.status, 200);
    EXPECT_EQ(reply.json().object().value(QStringLiteral("codeRetour")).toInt(), 200);
}

TEST(StandInServer, IdentityComesFromTheTokenAndForeignIdsAreRefused)
{
    const StandInServer& server = StandInServer::shared();
    const QString token = server.tokenFor(1);
    ASSERT_FALSE(token.isEmpty());
    EXPECT_EQ(server.call("GET", QStringLiteral("/auth/user/1"), {}, token).status, 200);
    EXPECT_EQ(server.call("GET", QStringLiteral("/auth/user/2"), {}, token).status, 403);
    EXPECT_EQ(server.call("GET", QStringLiteral("/auth/user/1")).status, 401);
    EXPECT_EQ(server.call("GET", QStringLiteral("/auth/user/1"), {}, QStringLiteral("forged")).status, 401);
}

TEST(StandInServer, ScriptsTheNextAnswerOfARoute)
{
    const StandInServer& server = StandInServer::shared();
    server.script({{"method", "POST"}, {"path", "/version-check"}, {"status", 500}, {"body", "{oops"}});
    const ServerReply scripted = server.call("POST", QStringLiteral("/version-check"));
    EXPECT_EQ(scripted.status, 500);
    EXPECT_EQ(scripted.body, QByteArray("{oops"));
    EXPECT_EQ(server.call("POST", QStringLiteral("/version-check")).status, 200);
}
