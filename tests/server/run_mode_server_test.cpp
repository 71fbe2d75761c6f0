// The stand-in server as the run command starts it: the demo account that it
// prints signs in to home from the sign-in screen, the two-factor demo account
// asks for its second factor, and the test-only routes do not exist.
#include "app/main_app.h"
#include "features/auth/screens/auth_entry_screen.h"
#include "features/auth/screens/totp_login_screen.h"
#include "features/auth/widgets/entry_button.h"
#include "support/platform_doubles.h"
#include "support/signed_in.h"
#include "ui/navigation/route_table.h"
#include "ui/navigation/router.h"
#include "ui/navigation/router_provider.h"
#include "ui/navigation/router_view.h"
#include "ui/theme/motion.h"

#include <QElapsedTimer>
#include <QEventLoop>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLineEdit>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTest>
#include <gtest/gtest.h>

namespace {
// Holds one account as the server printed it, mail and password in plain text, ready to be typed
// into the sign-in fields.
struct DemoAccount {
    QString mail;
    QString password;
};

// GoogleTest builds a new fixture for each test, so the node process, its output and the window
// are not shared between tests. A test body runs once SetUp has passed its assertions, which is
// why the tests dereference the optional accounts without checking them.
class RunModeServer : public testing::Test {
  protected:
    void SetUp() override
    {
        const QString node = QStandardPaths::findExecutable(QStringLiteral("node"));
        ASSERT_FALSE(node.isEmpty());
        // Port 0 lets the system pick a free port, so the real one has to be read back from the
        // output.
        process.start(node, {QStringLiteral(ZELK_SOURCE_DIR "/server/src/index.js"), QStringLiteral("--port"),
                             QStringLiteral("0")});
        static const QRegularExpression port(QStringLiteral(R"(ZELK_SERVER_PORT=(\d+))"));
        // The colon right after "account" keeps this pattern off the two-factor line, where "with
        // two-factor sign-in" comes first. Each \S+ stops at a space, so "a@b / pw" gives "a@b"
        // and "pw".
        static const QRegularExpression demo(QStringLiteral(R"(Demo account: (\S+) / (\S+))"));
        static const QRegularExpression second(
            QStringLiteral(R"(Demo account with two-factor sign-in: (\S+) / (\S+))"));
        QElapsedTimer timer;
        timer.start();
        // Waits for the two accounts, up to 20 seconds. The port is not part of the condition, so
        // it has to be printed by the time both accounts are known; the assertion after the loop
        // checks that.
        while (timer.elapsed() < 20000 && !(demoAccount && twoFactorAccount)) {
            // A false result also means that 500 ms passed without output, so the loop gives up
            // early just when the process is no longer running.
            if (!process.waitForReadyRead(500) && process.state() == QProcess::NotRunning)
                break;
            // Output arrives in chunks that may end in the middle of a line. The text is therefore
            // accumulated and searched again from its start each round.
            output += QString::fromUtf8(process.readAllStandardOutput());
            if (const auto m = port.match(output); m.hasMatch())
                baseUrl = QStringLiteral("http://127.0.0.1:%1").arg(m.captured(1));
            if (const auto m = demo.match(output); m.hasMatch())
                demoAccount = DemoAccount{m.captured(1), m.captured(2)};
            if (const auto m = second.match(output); m.hasMatch())
                twoFactorAccount = DemoAccount{m.captured(1), m.captured(2)};
        }
        ASSERT_FALSE(baseUrl.isEmpty()) << output.toStdString();
        ASSERT_TRUE(demoAccount && twoFactorAccount) << output.toStdString();
        pointAt(baseUrl);
        Motion::setReduced(true);
        ProviderContainer::setCurrent(std::make_shared<ProviderContainer>());
        // Straight to sign-in: the start-up chain of "/splash" would navigate on its own.
        ProviderContainer::current().overrideWith(routerProvider, [](Ref&) {
            return std::make_shared<Router>(appRoutes(), QStringLiteral("/auth"));
        });
        app = std::make_unique<MainApp>();
        app->resize(1200, 800);
        app->show();
        // Read from the container that holds the override above, so the location the tests watch
        // is that of the router started at "/auth".
        router = ProviderContainer::current().read(routerProvider);
    }
    void TearDown() override
    {
        // GoogleTest calls TearDown even after a failed assertion in SetUp, so app may still be
        // null here; reset() accepts that. The window goes before its container, and the server
        // last.
        app.reset();
        ProviderContainer::setCurrent(nullptr);
        Motion::setReduced(false);
        process.terminate();
        if (!process.waitForFinished(3000))
            process.kill();
    }

    // Types into the real fields and returns without waiting for the answer; the caller waits for
    // the page it expects. A failed assertion leaves this method, not the test that called it.
    void signIn(const DemoAccount& account)
    {
        auto* screen = qobject_cast<AuthEntryScreen*>(app->routerView()->currentPage());
        ASSERT_NE(screen, nullptr);
        QTest::keyClicks(screen->emailField(), account.mail);
        QTest::keyClicks(screen->passwordField(), account.password);
        QTest::mouseClick(screen->signInButton(), Qt::LeftButton);
    }
    // Sends one request and blocks in a local event loop until it finishes. Without an HTTP answer
    // the attribute is empty and the result is 0, so a dead server cannot pass for a 404.
    int status(const QString& method, const QString& path)
    {
        QNetworkAccessManager manager;
        QNetworkRequest request(QUrl(baseUrl + path));
        request.setHeader(QNetworkRequest::ContentTypeHeader, QStringLiteral("application/json"));
        // An aborted transfer also emits finished, so the loop below ends after ten seconds of
        // silence at the latest.
        request.setTransferTimeout(10000);
        QNetworkReply* reply = manager.sendCustomRequest(request, method.toUtf8(), QByteArray("{}"));
        QEventLoop loop;
        QObject::connect(reply, &QNetworkReply::finished, &loop, &QEventLoop::quit);
        loop.exec();
        const int code = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
        reply->deleteLater();
        return code;
    }

    // A member initializer, so the platform doubles are in place before SetUp runs.
    std::shared_ptr<TestPlatform> platform = TestPlatform::install();
    QProcess process;
    // Kept after SetUp because the two-factor test goes on appending to it and searching it.
    QString output;
    QString baseUrl;
    std::optional<DemoAccount> demoAccount;
    std::optional<DemoAccount> twoFactorAccount;
    std::unique_ptr<MainApp> app;
    std::shared_ptr<Router> router;
};
} // namespace

TEST_F(RunModeServer, ThePrintedDemoAccountSignsInToHome)
{
    signIn(*demoAccount);
    EXPECT_TRUE(QTest::qWaitFor([&] { return router->location() == QStringLiteral("/"); }, 15000));
}

TEST_F(RunModeServer, TheTwoFactorDemoAccountAsksForItsCodeWhichTheServerPrints)
{
    signIn(*twoFactorAccount);
    // Has to be fatal: the step page is dereferenced further down.
    ASSERT_TRUE(QTest::qWaitFor(
        [&] { return qobject_cast<TotpLoginScreen*>(app->routerView()->currentPage()) != nullptr; }, 15000));
    static const QRegularExpression code(QStringLiteral(R"(current code: (\d{6}))"));
    ASSERT_TRUE(QTest::qWaitFor(
        [&] {
            // SetUp stopped reading once it had the accounts, so each poll collects what the
            // server has printed since.
            output += QString::fromUtf8(process.readAllStandardOutput());
            return code.match(output).hasMatch();
        },
        5000));
    auto* step = qobject_cast<TotpLoginScreen*>(app->routerView()->currentPage());
    QTest::keyClicks(step->codeField(), code.match(output).captured(1));
    QTest::mouseClick(step->verifyButton(), Qt::LeftButton);
    EXPECT_TRUE(QTest::qWaitFor([&] { return router->location() == QStringLiteral("/"); }, 15000));
}

TEST_F(RunModeServer, TestOnlyRoutesDoNotExist)
{
    EXPECT_EQ(status(QStringLiteral("GET"), QStringLiteral("/__test/mailbox?kind=reset&mail=demo@zelk.test")),
              404);
    EXPECT_EQ(status(QStringLiteral("POST"), QStringLiteral("/__test/expire-login-challenges")), 404);
    EXPECT_EQ(status(QStringLiteral("GET"), QStringLiteral("/__test/totp?userId=3")), 404);
}
