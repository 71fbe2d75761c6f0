/*
 * Checks HttpClient from the building of a request to the decoding of its answer, against a local
 * peer that records what it receives. Requests go through the interceptors, get the default
 * headers and are sent; a status in the 200s returns a response and everything else arrives as an
 * HttpError, which failureOf catches. Further tests cover time limits, uploads with progress and
 * the choice of character set when a body is read as text.
 */
#include "core/network/http_client.h"
#include "core/network/http_error.h"
#include "support/http_peer.h"
#include "support/qt_printers.h"
#include "support/task_failure.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace std::chrono_literals;

namespace {
// One value serves as both connect and receive limit. Tests that wait for a time-out pass a short
// one; the default of 30 s is there to stay out of the way.
HttpClient clientFor(const HttpPeer& peer, std::chrono::milliseconds timeout = 30s)
{
    return HttpClient({.baseUrl = peer.baseUrl(),
                       .connectTimeout = timeout,
                       .receiveTimeout = timeout,
                       .headers = {{"Content-Type", "application/json"}, {"Accept", "application/json"}}});
}

// Records what each stage saw, in order.
class RecordingInterceptor : public HttpInterceptor {
  public:
    // The log belongs to the test and must outlive the interceptor. Two instances share it, which
    // is what makes their order visible.
    RecordingInterceptor(QString name, QStringList* log) : m_name(std::move(name)), m_log(log) {}
    QCoro::Task<void> onRequest(HttpRequest& request) override
    {
        m_log->append(m_name + QStringLiteral(" request"));
        // set() replaces the value, so the header that reaches the peer names the interceptor that
        // ran last.
        request.headers.set("X-Stage", m_name.toUtf8());
        co_return;
    }
    QCoro::Task<void> onError(const HttpRequest&, const HttpError& error) override
    {
        m_log->append(m_name + QStringLiteral(" error %1").arg(error.statusCode().value_or(0)));
        co_return;
    }

  private:
    QString m_name;
    QStringList* m_log;
};
} // namespace

TEST(HttpClient, JoinsTheBaseUrlAndSendsDefaultAndCallerHeadersWithAJsonBody)
{
    HttpPeer peer;
    peer.on("POST", "/auth/login", HttpPeer::json(201, R"({"ok":true,"n":[1,2]})"));
    HttpClient client = clientFor(peer);

    // The caller writes "accept" in lower case, and it must replace the default "Accept" instead
    // of being sent next to it.
    const HttpResponse response = runTask(
        client.post(QStringLiteral("/auth/login"), QJsonObject{{"mail", "a@b.c"}}, {{"accept", "*/*"}}));

    EXPECT_EQ(response.statusCode, 201);
    EXPECT_EQ(response.data().toObject().value("n").toArray().size(), 2);
    const HttpPeer::Request sent = peer.lastRequest();
    EXPECT_EQ(sent.header("Content-Type"), "application/json");
    EXPECT_EQ(sent.header("Accept"), "*/*");
    EXPECT_EQ(QJsonDocument::fromJson(sent.body).object().value("mail").toString(), "a@b.c");
}

TEST(HttpClient, EncodesQueryValuesAndKeepsAbsoluteUrls)
{
    HttpPeer peer;
    peer.on("GET", "/places/search", HttpPeer::json(200, "[]"));
    // The base URL leads to a port where no peer was started. The request can succeed only if the
    // absolute path is used as it stands and not joined to the base.
    HttpClient client({.baseUrl = QStringLiteral("http://127.0.0.1:1")});
    HttpRequest request;
    request.path = peer.baseUrl() + QStringLiteral("/places/search");
    // The values are given unescaped. If the client sent them raw, & and = would split the value
    // and + could turn into a space, so the peer would decode something else.
    request.query = {{"q", "a+b&c=d é/?"}, {"lat", "-18.9"}};

    runTask(client.send(request));

    EXPECT_EQ(peer.lastRequest().query.value("q"), QStringLiteral("a+b&c=d é/?"));
    EXPECT_EQ(peer.lastRequest().query.value("lat"), QStringLiteral("-18.9"));
}

TEST(HttpClient, AnyTwoHundredStatusSucceedsAndOthersFailWithTheAnswer)
{
    struct Case {
        int status;
        QByteArray body;
        bool succeeds;
        QJsonValue decoded;
    };
    // An empty body decodes to null, for success and failure alike. A body that claims to be JSON
    // but does not parse, such as "{oops", is kept as text so that the error still shows what the
    // server said. A redirect counts as a failure too, with its body decoded.
    const QList<Case> cases = {
        {200, R"({"a":1})", true, QJsonObject{{"a", 1}}},
        {201, R"({"a":1})", true, QJsonObject{{"a", 1}}},
        {204, "", true, QJsonValue::Null},
        {400, R"({"message":["bad","worse"]})", false, QJsonObject{{"message", QJsonArray{"bad", "worse"}}}},
        {404, "", false, QJsonValue::Null},
        {500, "{oops", false, QStringLiteral("{oops")},
        {302, R"("moved")", false, QStringLiteral("moved")},
    };
    HttpPeer peer;
    HttpClient client = clientFor(peer);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.status);
        // Each row has a path of its own, for example /s204, so the replies do not get in each
        // other's way.
        const QString path = QStringLiteral("/s%1").arg(c.status);
        peer.on("GET", path, HttpPeer::json(c.status, c.body));
        if (c.succeeds) {
            EXPECT_EQ(runTask(client.get(path)).data(), c.decoded);
            continue;
        }
        const auto error = failureOf<HttpError>(client.get(path));
        ASSERT_TRUE(error);
        EXPECT_EQ(error->kind(), HttpError::Kind::BadResponse);
        EXPECT_EQ(error->statusCode(), c.status);
        EXPECT_EQ(error->body(), c.decoded);
    }
}

TEST(HttpClient, ReportsTheKindOfATransportFailure)
{
    HttpPeer peer;
    // The reply waits 3000 ms against a receive limit of 300 ms.
    peer.on("GET", "/slow", HttpPeer::Reply{.delayMs = 3000});
    peer.on("GET", "/cut", HttpPeer::Reply{.cutBody = true});
    HttpClient client = clientFor(peer, 300ms);

    const auto slow = failureOf<HttpError>(client.get(QStringLiteral("/slow")));
    ASSERT_TRUE(slow);
    EXPECT_EQ(slow->kind(), HttpError::Kind::ReceiveTimeout);
    // No answer arrived before the limit, so the error has no response to hand over.
    EXPECT_FALSE(slow->response());

    // An answer that breaks off in the middle is a connection failure, not a short but valid
    // response.
    const auto cut = failureOf<HttpError>(client.get(QStringLiteral("/cut")));
    ASSERT_TRUE(cut);
    EXPECT_EQ(cut->kind(), HttpError::Kind::Connection);

    // The inner block ends the peer's life and closes its port, so the next client is refused at
    // once.
    int closedPort;
    {
        HttpPeer gone;
        closedPort = gone.port();
    }
    HttpClient nowhere({.baseUrl = QStringLiteral("http://127.0.0.1:%1").arg(closedPort)});
    const auto refused = failureOf<HttpError>(nowhere.get(QStringLiteral("/x")));
    ASSERT_TRUE(refused);
    EXPECT_EQ(refused->kind(), HttpError::Kind::Connection);
}

TEST(HttpClient, ARequestsOwnReceiveTimeOutReplacesTheClients)
{
    HttpPeer peer;
    // The delay of 600 ms lies between the client's limit of 300 ms and the request's own 5 s. The
    // request would time out if the client's limit still applied.
    peer.on("GET", "/file",
            HttpPeer::Reply{.body = "bytes", .contentType = "application/pdf", .delayMs = 600});
    HttpClient client = clientFor(peer, 300ms);
    HttpRequest request;
    request.path = QStringLiteral("/file");
    request.receiveTimeout = 5s;

    const HttpResponse response = runTask(client.send(request));

    EXPECT_EQ(response.bytes, "bytes");
    // For a type that is not JSON, data() gives the body as a string and does not try to parse it.
    EXPECT_EQ(response.data(), QJsonValue(QStringLiteral("bytes")));
}

TEST(HttpClient, UploadsAMultipartFormWithProgress)
{
    HttpPeer peer;
    peer.on("POST", "/upload", HttpPeer::json(201, R"({"id":3})"));
    HttpClient client = clientFor(peer);
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("receipt.pdf"));
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(QByteArray(200000, 'p'));
    // The file must be closed before the upload reads it by path, or buffered bytes could be
    // missing.
    file.close();

    MultipartForm form;
    form.addBytes(QStringLiteral("avatar"), QStringLiteral("avatar.jpg"), "application/octet-stream",
                  "jpegbytes");
    // The quote inside the file name would end the quoted name in the part's header if it were not
    // escaped.
    form.addFile(QStringLiteral("file"), QStringLiteral("re\"ceipt.pdf"), "application/pdf", path);
    qint64 lastSent = 0;
    qint64 lastTotal = 0;
    HttpRequest request;
    request.method = "POST";
    request.path = QStringLiteral("/upload");
    // This value has no boundary, without which the peer could not split the parts. The client has
    // to replace it with one that names the boundary it used, as checked below.
    request.headers.set("Content-Type", "multipart/form-data");
    request.multipart = form;
    request.onSendProgress = [&](qint64 sent, qint64 total) {
        lastSent = sent;
        lastTotal = total;
    };

    runTask(client.send(request));

    const HttpPeer::Request sent = peer.lastRequest();
    EXPECT_TRUE(sent.header("Content-Type").startsWith("multipart/form-data; boundary="));
    ASSERT_EQ(sent.files.size(), 2);
    EXPECT_EQ(sent.files[0].name, "avatar");
    EXPECT_EQ(sent.files[0].fileName, "avatar.jpg");
    EXPECT_EQ(sent.files[0].contentType, "application/octet-stream");
    EXPECT_EQ(sent.files[0].content, "jpegbytes");
    EXPECT_EQ(sent.files[1].content.size(), 200000);
    // The total covers the whole body, with part headers and boundaries, and so is larger than the
    // 200000 bytes of the file.
    EXPECT_GT(lastTotal, 200000);
    // The last progress report must reach the total, or a progress bar would stop short of the
    // end.
    EXPECT_EQ(lastSent, lastTotal);
}

TEST(HttpClient, RunsInterceptorsInOrderAndHandsTheFailureOn)
{
    HttpPeer peer;
    peer.on("GET", "/ok", HttpPeer::json(200, "{}"));
    peer.on("GET", "/denied", HttpPeer::json(403, R"({"message":"Forbidden"})"));
    HttpClient client = clientFor(peer);
    QStringList log;
    client.addInterceptor(std::make_shared<RecordingInterceptor>(QStringLiteral("first"), &log));
    client.addInterceptor(std::make_shared<RecordingInterceptor>(QStringLiteral("second"), &log));

    runTask(client.get(QStringLiteral("/ok")));
    EXPECT_EQ(peer.lastRequest().header("X-Stage"), "second");
    const auto error = failureOf<HttpError>(client.get(QStringLiteral("/denied")));

    ASSERT_TRUE(error);
    EXPECT_EQ(error->statusCode(), 403);
    // The request stage runs in the order of adding, and so does the error stage; it is not
    // reversed. The successful first call leaves no error entry, and the 403 is seen by both
    // interceptors before it reaches the caller.
    EXPECT_EQ(log, QStringList({"first request", "second request", "first request", "second request",
                                "first error 403", "second error 403"}));
}

TEST(HttpClient, AnInterceptorThatThrowsStopsTheRequest)
{
    struct Refusing : HttpInterceptor {
        QCoro::Task<void> onRequest(HttpRequest&) override
        {
            throw AppException(QStringLiteral("refused"));
            // Never reached, but its presence makes the function a coroutine. Without it the
            // exception would leave the call itself instead of coming through the awaited task.
            co_return;
        }
    };
    HttpPeer peer;
    HttpClient client = clientFor(peer);
    client.addInterceptor(std::make_shared<Refusing>());

    const auto error = failureOf<AppException>(client.get(QStringLiteral("/x")));

    ASSERT_TRUE(error);
    EXPECT_EQ(error->message(), "refused");
    // The exception keeps its own type on the way to the caller, and nothing may have gone out to
    // the peer.
    EXPECT_TRUE(peer.requests().isEmpty());
}

TEST(HttpResponse, DecodesTheBodyWithTheDeclaredCharset)
{
    struct Case {
        QByteArray contentType;
        QByteArray bytes;
        QString text;
    };
    const QByteArray utf8 = QStringLiteral("é").toUtf8();
    // JSON is read as UTF-8 when no charset is given, while plain text falls back to Latin-1, so
    // the two UTF-8 bytes of é become two characters there. Quotes around the charset and its
    // letter case do not matter. With an unknown charset or no type at all, the single byte e9
    // still reads as é.
    const QList<Case> cases = {
        {"application/json", utf8, QStringLiteral("é")},
        {"application/json; charset=utf-8", utf8, QStringLiteral("é")},
        {"text/plain", utf8, QString::fromLatin1(utf8)},
        {"text/plain; charset=\"UTF-8\"", utf8, QStringLiteral("é")},
        {"text/plain; charset=iso-8859-1", "\xe9", QStringLiteral("é")},
        {"text/plain; charset=klingon", "\xe9", QStringLiteral("é")},
        {"", "\xe9", QStringLiteral("é")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.contentType.toStdString());
        HttpResponse response;
        response.headers.set("Content-Type", c.contentType);
        response.bytes = c.bytes;
        EXPECT_EQ(response.text(), c.text);
    }
}
