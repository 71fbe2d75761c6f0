/*
 * Runs the Node.js server as a child process and talks to it over blocking HTTP calls. The process
 * is held in one file-wide pointer, while the object keeps the port and base URL learned from the
 * server's output. Stopping and starting again passes the same port and data file, which is how a
 * restart picks up where the last run ended. The test-only helpers all go through call(), so they
 * need a started server.
 */
#include "support/stand_in_server.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QProcess>
#include <QRegularExpression>
#include <QSaveFile>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTimer>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/prctl.h>
#include <unistd.h>

namespace {
QProcess* g_process = nullptr;

// Where a stopped server leaves its data for the next start.
QString dataFile()
{
    // One folder for the whole program, so each start is given the same file path.
    static QTemporaryDir folder;
    return folder.filePath(QStringLiteral("stand-in.json"));
}

void stopServer()
{
    if (!g_process)
        return;
    // A polite end comes first, with three seconds for it; kill() is the fallback, and the last
    // wait collects the killed process before its QProcess is deleted.
    g_process->terminate();
    if (!g_process->waitForFinished(3000))
        g_process->kill();
    g_process->waitForFinished(1000);
    delete g_process;
    g_process = nullptr;
}
} // namespace

StandInServer& StandInServer::shared()
{
    // Created on first use and never deleted; the child process is ended by the post routine that
    // start() registers. After a failed start the object is still returned, with the test failure
    // recorded.
    static StandInServer* server = [] {
        auto* s = new StandInServer;
        s->start();
        return s;
    }();
    return *server;
}

void StandInServer::stop()
{
    stopServer();
}

bool StandInServer::isRunning() const
{
    return g_process && g_process->state() == QProcess::Running;
}

void StandInServer::start()
{
    if (isRunning())
        return;
    const QString node = QStandardPaths::findExecutable(QStringLiteral("node"));
    if (node.isEmpty()) {
        ADD_FAILURE() << "node is not installed";
        return;
    }
    g_process = new QProcess;
    // Only stderr is passed through: stdout must stay readable here, since the port is announced
    // on it.
    g_process->setProcessChannelMode(QProcess::ForwardedErrorChannel);
    // The server dies with the test program, so that a crash reads as a crash
    // and no server is left holding the test runner's pipe.
    const pid_t parent = getpid();
    g_process->setChildProcessModifier([parent] {
        prctl(PR_SET_PDEATHSIG, SIGKILL);
        // Had the parent died before prctl() took effect, no signal would ever come; a changed
        // parent id reveals that case.
        if (getppid() != parent)
            _exit(1);
    });
    // m_port is 0 on the first start and the announced port afterwards, so a restart keeps the
    // base URL valid.
    g_process->start(node, {QStringLiteral(ZELK_SOURCE_DIR "/server/src/index.js"), QStringLiteral("--port"),
                            QString::number(m_port), QStringLiteral("--test-mode"),
                            QStringLiteral("--data-file"), dataFile()});
    // The static makes the registration happen once, however often start() runs.
    static const bool stoppedAtExit = [] {
        qAddPostRoutine(stopServer);
        return true;
    }();
    Q_UNUSED(stoppedAtExit);
    static const QRegularExpression portLine(QStringLiteral(R"(ZELK_SERVER_PORT=(\d+))"));
    QByteArray output;
    QElapsedTimer timer;
    timer.start();
    while (timer.elapsed() < 20000) {
        // A quiet half second alone does not end the wait; only a process that is gone does, ahead
        // of the 20-second limit.
        if (!g_process->waitForReadyRead(500) && g_process->state() == QProcess::NotRunning)
            break;
        output += g_process->readAllStandardOutput();
        const auto match = portLine.match(QString::fromUtf8(output));
        if (match.hasMatch()) {
            m_port = match.captured(1).toInt();
            m_baseUrl = QStringLiteral("http://127.0.0.1:%1").arg(m_port);
            return;
        }
    }
    ADD_FAILURE() << "the stand-in server did not start: " << output.toStdString();
}

void StandInServer::editData(const std::function<void(QJsonObject&)>& edit)
{
    // The server must be down before its file is read and replaced.
    stop();
    QJsonObject data;
    {
        QFile kept(dataFile());
        if (!kept.open(QIODevice::ReadOnly))
            ADD_FAILURE() << "the stand-in server kept no data";
        data = QJsonDocument::fromJson(kept.readAll()).object();
    }
    edit(data);
    // Whole on disk before the server reads it.
    QSaveFile written(dataFile());
    if (!written.open(QIODevice::WriteOnly) ||
        written.write(QJsonDocument(data).toJson(QJsonDocument::Compact)) < 0 || !written.commit())
        ADD_FAILURE() << "the stand-in server's data could not be written";
    start();
}

ServerReply StandInServer::call(const QByteArray& method, const QString& path, const QJsonObject& body,
                                const QString& token) const
{
    QNetworkAccessManager manager;
    QNetworkRequest request(QUrl(m_baseUrl + path));
    request.setHeader(QNetworkRequest::ContentTypeHeader, QStringLiteral("application/json"));
    if (!token.isEmpty())
        request.setRawHeader("Authorization", "Bearer " + token.toUtf8());
    request.setTransferTimeout(10000);
    // An empty object sends no body at all, not "{}".
    const QByteArray payload =
        body.isEmpty() ? QByteArray() : QJsonDocument(body).toJson(QJsonDocument::Compact);
    QNetworkReply* reply = manager.sendCustomRequest(request, method, payload);
    // Events of the test program keep being handled while this waits, so its timers and slots may
    // run during a call.
    QEventLoop loop;
    QObject::connect(reply, &QNetworkReply::finished, &loop, &QEventLoop::quit);
    loop.exec();
    ServerReply result;
    // Without any HTTP response the attribute is invalid and the status becomes 0.
    result.status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    result.body = reply->readAll();
    reply->deleteLater();
    return result;
}

QString StandInServer::tokenFor(int userId) const
{
    const ServerReply reply =
        call("POST", QStringLiteral("/__test/token"), {{QStringLiteral("userId"), userId}});
    // A reply that is not a JSON object with a token yields an empty string.
    return reply.json().object().value(QStringLiteral("token")).toString();
}

void StandInServer::script(const QJsonObject& rule) const
{
    const ServerReply reply = call("POST", QStringLiteral("/__test/script"), rule);
    // A refused rule marks the test as failed but lets it run on.
    EXPECT_EQ(reply.status, 200) << reply.body.toStdString();
}

void StandInServer::reset() const
{
    call("POST", QStringLiteral("/__test/reset"));
}
