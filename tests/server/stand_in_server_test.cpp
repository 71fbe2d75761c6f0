#include "support/stand_in_server.h"

#include <QJsonArray>
#include <gtest/gtest.h>

TEST(StandInServer, AnswersTheVersionCheck)
{
    const StandInServer& server = StandInServer::shared();
    // Varies the three fields under test; the phone value is a fixed filler.
    const auto check = [&](const char* version, const char* os, const char* language) {
        return server.call("POST", QStringLiteral("/version-check"),
                           {{"codeVersion", version}, {"os", os}, {"language", language}, {"phone", "x"}});
    };
    const ServerReply allowed = check("1.0.0", "macos", "fr");
    ASSERT_EQ(allowed.status, 200);
    EXPECT_EQ(allowed.json().object().value(QStringLiteral("codeRetour")).toInt(), 200);

    // Older than the minimum: refused with a link, in the asked language.
    const ServerReply refused = check("0.9.1", "macos", "eng");
    // A refusal is still an HTTP 200. The verdict is in codeRetour, so a client that looks at the
    // status alone would miss it.
    ASSERT_EQ(refused.status, 200);
    EXPECT_NE(refused.json().object().value(QStringLiteral("codeRetour")).toInt(), 200);
    EXPECT_EQ(refused.json().object().value(QStringLiteral("messageRetour")).toString(),
              QStringLiteral("A new version is required."));
    EXPECT_FALSE(refused.json()["data"][0]["linkToUpdate"].toString().isEmpty());

    EXPECT_EQ(check("1.0.0", "linux", "fr").status, 400); // only known platforms
}

TEST(StandInServer, IdentityComesFromTheTokenAndForeignIdsAreRefused)
{
    const StandInServer& server = StandInServer::shared();
    const QString token = server.tokenFor(1);
    ASSERT_FALSE(token.isEmpty());
    EXPECT_EQ(server.call("GET", QStringLiteral("/auth/user/1"), {}, token).status, 200);
    // 403 means the token is valid but belongs to another user; a missing or unknown token gives
    // 401, as the next two lines check.
    EXPECT_EQ(server.call("GET", QStringLiteral("/auth/user/2"), {}, token).status, 403);
    EXPECT_EQ(server.call("GET", QStringLiteral("/auth/user/1")).status, 401);
    EXPECT_EQ(server.call("GET", QStringLiteral("/auth/user/1"), {}, QStringLiteral("forged")).status, 401);
}

TEST(StandInServer, ScriptsTheNextAnswerOfARoute)
{
    const StandInServer& server = StandInServer::shared();
    // The rule gives no count and serves a single answer. Its body is deliberately broken JSON and
    // has to arrive byte for byte.
    server.script({{"method", "POST"}, {"path", "/version-check"}, {"status", 500}, {"body", "{oops"}});
    const ServerReply scripted = server.call("POST", QStringLiteral("/version-check"));
    EXPECT_EQ(scripted.status, 500);
    EXPECT_EQ(scripted.body, QByteArray("{oops"));
    // With the rule used up, the same route handles the request itself.
    EXPECT_EQ(
        server.call("POST", QStringLiteral("/version-check"), {{"codeVersion", "1.0.0"}, {"os", "macos"}})
            .status,
        200);
}

TEST(StandInServer, ServesARoutesRulesInOrderAndAReplacingRuleAlone)
{
    const StandInServer& server = StandInServer::shared();
    // The body doubles as a label that tells which rule answered, times is how many answers the
    // rule gives, and replace drops the rules still waiting.
    const auto rule = [](const char* body, int times, bool replace) {
        return QJsonObject{{"method", "POST"}, {"path", "/version-check"}, {"status", 200},
                           {"body", body},     {"times", times},           {"replace", replace}};
    };
    const auto next = [&] { return server.call("POST", QStringLiteral("/version-check")).body; };
    server.script(rule("1", 2, false));
    server.script(rule("2", 1, false));
    // The oldest rule answers first. One "1" and one "2" are then still waiting when the replacing
    // rule arrives.
    EXPECT_EQ(next(), QByteArray("1"));
    server.script(rule("3", 1, true)); // drops what is left of "1" and "2"
    EXPECT_EQ(next(), QByteArray("3"));
    EXPECT_EQ(server.call("POST", QStringLiteral("/version-check"), {{"codeVersion", "1.0.0"}, {"os", "macos"}})
                  .status,
              200);
    server.reset();
}
