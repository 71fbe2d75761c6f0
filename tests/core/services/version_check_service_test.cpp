#include "core/config/app_config.h"
#include "core/network/http_client.h"
#include "core/services/version_check_service.h"
#include "support/http_peer.h"
#include "support/platform_doubles.h"
#include "support/stand_in_server.h"
#include "support/task_failure.h"

#include <QHash>
#include <QTcpServer>
#include <gtest/gtest.h>

namespace {
class VersionCheckServiceTest : public testing::Test {
  protected:
    // The server is shared between tests, so scripts left by an earlier one have to be cleared
    // first.
    void SetUp() override { server.reset(); }

    // The address is passed to the service directly, so a test can aim it at a closed port without
    // touching the app's configuration.
    VersionCheckService serviceAt(const QString& baseUrl) const
    {
        return VersionCheckService(std::make_shared<HttpClient>(), baseUrl);
    }
    VersionCheckResponse check(const QString& code, const QString& language = QStringLiteral("fr"))
    {
        return runTask(
            serviceAt(server.baseUrl()).checkVersion(code, language, QStringLiteral("Mac, macOS 14")));
    }
    // Replaces the server's own verdict for this path with a fixed status and body, for answers
    // its rules wouldn't give.
    void scriptAnswer(int status, const QByteArray& body) const
    {
        server.script({{"method", "POST"},
                       {"path", "/version-check"},
                       {"status", status},
                       {"body", QString::fromUtf8(body)}});
    }

    std::shared_ptr<TestPlatform> platform = TestPlatform::install();
    StandInServer& server = StandInServer::shared();
};
} // namespace

TEST_F(VersionCheckServiceTest, ACurrentVersionIsAllowedWithoutLinks)
{
    const VersionCheckResponse response = check(QStringLiteral("1.0.0"));
    EXPECT_TRUE(response.isAllowed());
    EXPECT_TRUE(response.data.isEmpty());
    EXPECT_EQ(response.messageRetour, QStringLiteral("Version autorisée"));
    EXPECT_EQ(check(QStringLiteral("1.0.0"), QStringLiteral("eng")).messageRetour,
              QStringLiteral("Version allowed"));
}

TEST_F(VersionCheckServiceTest, AnOldVersionIsRefusedWithAnUpdateLink)
{
    const VersionCheckResponse response = check(QStringLiteral("0.9.3"));
    EXPECT_FALSE(response.isAllowed());
    EXPECT_EQ(response.firstUpdateLink(), QStringLiteral("https://zelk.example/update"));
}

TEST_F(VersionCheckServiceTest, ReadsTheRecordLeniently)
{
    // The fraction is cut off, not rounded: 200.7 reads as 200. The missing "data" field reads as
    // an empty list.
    scriptAnswer(200, R"({"codeRetour":200.7,"messageRetour":"ok"})");
    const VersionCheckResponse real = check(QStringLiteral("1.0.0"));
    EXPECT_EQ(real.codeRetour, 200);
    EXPECT_TRUE(real.data.isEmpty());

    // The first entry decides: its link is null, so there is no update link, even though the
    // second entry has one. Both entries stay in the list.
    scriptAnswer(
        200,
        R"({"codeRetour":410,"messageRetour":"Mettez à jour","data":[{"linkToUpdate":null},{"linkToUpdate":"x"}]})");
    const VersionCheckResponse refused = check(QStringLiteral("1.0.0"));
    EXPECT_FALSE(refused.isAllowed());
    ASSERT_EQ(refused.data.size(), 2);
    EXPECT_EQ(refused.firstUpdateLink(), std::nullopt);

    // The null link has to survive the way to JSON and back, and equal records must have equal
    // hashes to work as keys.
    EXPECT_EQ(VersionCheckResponse::fromJson(refused.toJson()), refused);
    EXPECT_EQ(qHash(VersionCheckResponse::fromJson(refused.toJson())), qHash(refused));
    EXPECT_EQ(refused.debugText(),
              QStringLiteral("VersionCheckResponse(codeRetour: 410, messageRetour: Mettez à jour, "
                             "data: [VersionUpdateLink(linkToUpdate: null), "
                             "VersionUpdateLink(linkToUpdate: x)])"));
}

TEST_F(VersionCheckServiceTest, FailuresAreVersionCheckExceptionsWithTheirNetworkFlag)
{
    struct Case {
        const char* name;
        int status;
        QByteArray body;
    };
    // In each case the server did answer, so the network flag must stay false. The first body
    // would allow the version if it were read, which shows that the status 500 alone is enough to
    // fail.
    const QList<Case> cases = {
        {"server error", 500, R"({"codeRetour":200,"messageRetour":"ok"})"},
        {"no messageRetour", 200, R"({"codeRetour":200})"},
        {"text codeRetour", 200, R"({"codeRetour":"200","messageRetour":"ok"})"},
        {"not an object", 200, R"([1,2])"},
        {"data not a list", 200, R"({"codeRetour":200,"messageRetour":"ok","data":"x"})"},
    };
    for (const Case& c : cases) {
        scriptAnswer(c.status, c.body);
        // The service is a temporary, but it lives until the end of this full expression, and by
        // then failureOf has run the task to its end.
        const auto error = failureOf<VersionCheckException>(
            serviceAt(server.baseUrl())
                .checkVersion(QStringLiteral("1.0.0"), QStringLiteral("fr"), QString()));
        ASSERT_TRUE(error) << c.name;
        EXPECT_FALSE(error->network()) << c.name;
    }

    // Qt sends a request again on a connection closed before any answer: drop every attempt.
    server.script({{"method", "POST"}, {"path", "/version-check"}, {"drop", true}, {"times", 10}});
    const auto dropped = failureOf<VersionCheckException>(
        serviceAt(server.baseUrl()).checkVersion(QStringLiteral("1.0.0"), QStringLiteral("fr"), QString()));
    ASSERT_TRUE(dropped);
    EXPECT_TRUE(dropped->network());
    // Clears what is left of the ten drops before the next script is added.
    server.reset();

    // A server that does not answer in time is not reached either.
    server.script({{"method", "POST"}, {"path", "/version-check"}, {"delayMs", 3000}});
    // The limit of 200 ms passes long before the 3000 ms delay ends. It is given to this one
    // service, so there is nothing to restore afterwards.
    const auto late = failureOf<VersionCheckException>(
        VersionCheckService(std::make_shared<HttpClient>(), server.baseUrl(), std::chrono::milliseconds(200))
            .checkVersion(QStringLiteral("1.0.0"), QStringLiteral("fr"), QString()));
    ASSERT_TRUE(late);
    EXPECT_TRUE(late->network());

    // Listening briefly makes the system pick a free port. The number has to be read before
    // closing, because a server that isn't listening reports port 0.
    QTcpServer closed;
    ASSERT_TRUE(closed.listen(QHostAddress::LocalHost));
    const QString unreachable = QStringLiteral("http://127.0.0.1:%1").arg(closed.serverPort());
    closed.close();
    const auto refused = failureOf<VersionCheckException>(
        serviceAt(unreachable).checkVersion(QStringLiteral("1.0.0"), QStringLiteral("fr"), QString()));
    ASSERT_TRUE(refused);
    EXPECT_TRUE(refused->network());
}

TEST_F(VersionCheckServiceTest, TheRequestDescribesThisMacAndLanguage)
{
    EXPECT_EQ(VersionCheckService::deviceDescription(), QStringLiteral("MacBookPro18,3, macOS 14.2"));
    // Works on a copy of the registry with just the device information removed, then installs it.
    // The other doubles stay in place.
    PlatformRegistry withoutDevice = Platform::current();
    withoutDevice.deviceInfo.reset();
    Platform::install(withoutDevice);
    EXPECT_EQ(VersionCheckService::deviceDescription(), QStringLiteral("Unknown device"));

    EXPECT_EQ(VersionCheckService::languageParameter(AppLanguage::english), QStringLiteral("eng"));
    EXPECT_EQ(VersionCheckService::languageParameter(AppLanguage::french), QStringLiteral("fr"));

    // With no CODE_VERSION set, the version falls back to 1.0.0. The configuration is made current
    // again after the change, so that the new value is the one read.
    AppConfig config;
    AppConfig::setCurrent(config);
    EXPECT_EQ(VersionCheckService::currentCodeVersion(), QStringLiteral("1.0.0"));
    config.set(QStringLiteral("CODE_VERSION"), QStringLiteral("2.1.0"));
    AppConfig::setCurrent(config);
    // The version is part of the key, so a verdict stored for 1.0.0 isn't found again under 2.1.0.
    EXPECT_EQ(VersionCheckService::verdictKey(VersionCheckService::currentCodeVersion()),
              QStringLiteral("version_verdict_2.1.0"));
}

TEST_F(VersionCheckServiceTest, TheRequestBodyListsVersionPlatformLanguageAndDeviceInOrder)
{
    HttpPeer peer;
    peer.on("POST", QStringLiteral("/version-check"),
            HttpPeer::json(200, R"({"codeRetour":200,"messageRetour":"ok"})"));
    // The quotes in the device text check the escaping: they must arrive as \" inside the JSON
    // string, or the body would no longer parse.
    runTask(serviceAt(peer.baseUrl())
                .checkVersion(QStringLiteral("2.1.0"), QStringLiteral("eng"),
                              QStringLiteral("Mac \"Pro\", macOS 14")));
    ASSERT_EQ(peer.requests().size(), 1);
    const HttpPeer::Request request = peer.requests().first();
    // Compared as bytes, so a changed field order fails here even if the JSON means the same.
    EXPECT_EQ(
        request.body,
        QByteArray(
            R"({"codeVersion":"2.1.0","os":"macos","language":"eng","phone":"Mac \"Pro\", macOS 14"})"));
    EXPECT_EQ(request.header("Content-Type"), QByteArray("application/json"));
    EXPECT_FALSE(request.hasHeader("Authorization")); // the check runs before any session is read
}
