// The stand-in server as the run command starts it, with a data file: a
// restart keeps the session and the records; an unreadable file is set aside.
#include <QDir>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {
// Status stays 0 when no HTTP answer came, and json is a null document when the body does not
// parse.
struct Answer {
    int status = 0;
    QJsonDocument json;
};

// One node process of the stand-in, started with a data file on a free port.
class KeptServer {
  public:
    // Blocks until the port is printed, the process ends or 20 seconds pass. GoogleTest's fatal
    // assertions cannot be used in a constructor, so a failed start just leaves the base URL
    // empty, and tests assert started() before they call anything.
    explicit KeptServer(const QString& dataFile)
    {
        const QString node = QStandardPaths::findExecutable(QStringLiteral("node"));
        // When node is not found the program name is empty, the start fails and the loop below
        // breaks in its first round.
        m_process.start(node, {QStringLiteral(ZELK_SOURCE_DIR "/server/src/index.js"), QStringLiteral("--port"),
                               QStringLiteral("0"), QStringLiteral("--data-file"), dataFile});
        static const QRegularExpression port(QStringLiteral(R"(ZELK_SERVER_PORT=(\d+))"));
        QString output;
        QElapsedTimer timer;
        timer.start();
        while (timer.elapsed() < 20000 && m_baseUrl.isEmpty()) {
            if (!m_process.waitForReadyRead(500) && m_process.state() == QProcess::NotRunning)
                break;
            output += QString::fromUtf8(m_process.readAllStandardOutput());
            if (const auto m = port.match(output); m.hasMatch())
                m_baseUrl = QStringLiteral("http://127.0.0.1:%1").arg(m.captured(1));
        }
    }
    // Stops it as the run command does (SIGTERM), which writes the data once more.
    ~KeptServer()
    {
        m_process.terminate();
        // The wait matters for a restart: the next process reads the same file, so this one has to
        // finish writing first.
        m_process.waitForFinished(10000);
    }

    bool started() const { return !m_baseUrl.isEmpty(); }

    // Blocks until the reply is finished. An empty token sends no Authorization header, and the
    // default body goes out as "{}", with GET too.
    Answer call(const QByteArray& method, const QString& path, const QJsonObject& body = {},
                const QString& token = {})
    {
        QNetworkRequest request(QUrl(m_baseUrl + path));
        request.setHeader(QNetworkRequest::ContentTypeHeader, QStringLiteral("application/json"));
        if (!token.isEmpty())
            request.setRawHeader("Authorization", "Bearer " + token.toUtf8());
        QNetworkReply* reply =
            m_network.sendCustomRequest(request, method, QJsonDocument(body).toJson(QJsonDocument::Compact));
        QEventLoop loop;
        QObject::connect(reply, &QNetworkReply::finished, &loop, &QEventLoop::quit);
        loop.exec();
        // Status and body are copied out before the reply is released.
        Answer answer{reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt(),
                      QJsonDocument::fromJson(reply->readAll())};
        // The network manager lives as long as the server object, so replies would pile up in it
        // if they were not released here.
        reply->deleteLater();
        return answer;
    }

  private:
    QProcess m_process;
    QString m_baseUrl;
    QNetworkAccessManager m_network;
};

// Gives -1 when no wallet has the id, which no expected balance here equals. The amount is read as
// a JSON string: a plain number would give an empty string and so 0.
double balanceOf(const QJsonArray& wallets, int id)
{
    for (const QJsonValue& wallet : wallets) {
        if (wallet[QStringLiteral("id")].toInt() == id)
            return wallet[QStringLiteral("montant")].toString().toDouble();
    }
    return -1;
}
} // namespace

TEST(StandInPersistence, ARestartKeepsTheSessionAndTheRecords)
{
    // Declared before the servers, so it is destroyed after them: the last process has stopped
    // before its folder is removed.
    QTemporaryDir folder;
    // The "zelk" folder does not exist yet, so the server has to create it.
    const QString file = folder.filePath(QStringLiteral("zelk/stand-in-server.json"));
    QString token;
    {
        // The inner block ends this process before the second one starts; the token is declared
        // outside because it has to outlive it.
        KeptServer server(file);
        ASSERT_TRUE(server.started());
        const Answer login = server.call("POST", QStringLiteral("/auth/login"),
                                         {{"mail", "demo@zelk.test"}, {"password", "zelk-demo-2026"}});
        ASSERT_EQ(login.status, 200);
        token = login.json[QStringLiteral("accessToken")].toString();
        ASSERT_FALSE(token.isEmpty());
        const Answer created = server.call("POST", QStringLiteral("/transaction"),
                                           {{"userId", 1},
                                            {"typeId", 1},
                                            {"montant", 2500},
                                            {"dateTransaction", "2026-03-01T10:00:00Z"},
                                            {"walletId", 1},
                                            {"categorieId", 1},
                                            {"description", "Marché"}},
                                           token);
        ASSERT_EQ(created.status, 201);
    }
    // The mask 0x0077 covers Qt's read, write and execute bits for group and others; the owner's
    // bits lie above it.
    EXPECT_EQ(QFile::permissions(file) & 0x0077, QFile::Permissions()) << "readable by the user only";

    KeptServer again(file);
    ASSERT_TRUE(again.started());
    // Uses the first process's token without a new login, so a 200 means the session came from the
    // file.
    const Answer rows = again.call("GET", QStringLiteral("/transaction/user/1"), {}, token);
    ASSERT_EQ(rows.status, 200) << "the session outlived the restart";
    // Exactly one row: the record was neither lost nor stored twice.
    ASSERT_EQ(rows.json.array().size(), 1);
    EXPECT_EQ(rows.json.array().first()[QStringLiteral("description")].toString(), QStringLiteral("Marché"));
    const Answer wallets = again.call("GET", QStringLiteral("/wallet/user/1"), {}, token);
    // 150000 less the 2500 spent is 147500. Taking the expense off again on loading would give
    // 145000.
    EXPECT_DOUBLE_EQ(balanceOf(wallets.json.array(), 1), 147500);
}

TEST(StandInPersistence, AnUnreadableFileIsSetAsideAndTheServerStartsAfresh)
{
    QTemporaryDir folder;
    const QString file = folder.filePath(QStringLiteral("stand-in-server.json"));
    QFile broken(file);
    ASSERT_TRUE(broken.open(QIODevice::WriteOnly));
    broken.write("{not json");
    // Closing flushes the text to disk before the server opens the file.
    broken.close();

    KeptServer server(file);
    ASSERT_TRUE(server.started());
    // The old file is kept under its full name plus the suffix, already in place when the port is
    // known.
    EXPECT_TRUE(QFile::exists(file + QStringLiteral(".unreadable")));
    // The demo account has to exist again although nothing could be loaded.
    const Answer login = server.call("POST", QStringLiteral("/auth/login"),
                                     {{"mail", "demo@zelk.test"}, {"password", "zelk-demo-2026"}});
    EXPECT_EQ(login.status, 200);
}
