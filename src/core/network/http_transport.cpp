#include "core/network/http_transport.h"

#include "core/network/http_error.h"
#include "core/network/server_reachability.h"

#include <QCoreApplication>
#include <QCoro/QCoroNetworkReply>
#include <QHttpMultiPart>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QPointer>
#include <QThread>
#include <QTimer>
#include <utility>

namespace {
// The size of the pieces a streamed body is handed over in.
constexpr qsizetype kSinkPiece = 256 * 1024;
// How far Qt's network thread may read a streamed body ahead of its reader.
constexpr qint64 kReadAhead = 4 * kSinkPiece;
using std::chrono::milliseconds;

struct DeleteLater {
    void operator()(QObject* object) const { object->deleteLater(); }
};

// Follows a reply through its phases and aborts it when the running phase
// exceeds its limit. It lives as a child of the reply.
class ReplyWatch : public QObject {
  public:
    enum class Phase { Connecting, Sending, Receiving };

    ReplyWatch(QNetworkReply* reply, const HttpTimeouts& timeouts,
               std::function<void(qint64, qint64)> onProgress)
        : QObject(reply), m_reply(reply), m_timeouts(timeouts), m_onProgress(std::move(onProgress))
    {
        m_phaseTimer.setSingleShot(true);
        m_totalTimer.setSingleShot(true);
        connect(&m_phaseTimer, &QTimer::timeout, this, [this] { expire(); });
        connect(&m_totalTimer, &QTimer::timeout, this, [this] { expire(); });
        connect(reply, &QNetworkReply::uploadProgress, this, [this](qint64 sent, qint64 total) {
            if (sent > 0)
                enter(Phase::Sending);
            // Qt closes an upload with a (0, 0) report that says nothing.
            if (m_onProgress && (sent != 0 || total != 0))
                m_onProgress(sent, total);
        });
        connect(reply, &QNetworkReply::requestSent, this, [this] { enter(Phase::Receiving); });
        connect(reply, &QNetworkReply::metaDataChanged, this, [this] { enter(Phase::Receiving); });
        connect(reply, &QNetworkReply::downloadProgress, this, [this] { enter(Phase::Receiving); });
        arm(m_timeouts.connect);
        if (m_timeouts.total)
            m_totalTimer.start(*m_timeouts.total);
    }

    std::optional<HttpError::Kind> timedOut() const { return m_timedOut; }

  private:
    // Entering a phase, or progress within the sending or receiving phase,
    // restarts that phase's clock.
    void enter(Phase phase)
    {
        if (phase < m_phase)
            return;
        m_phase = phase;
        arm(phase == Phase::Sending ? m_timeouts.send : m_timeouts.receive);
    }

    void arm(std::optional<milliseconds> limit)
    {
        if (limit)
            m_phaseTimer.start(*limit);
        else
            m_phaseTimer.stop();
    }

    void expire()
    {
        if (m_timedOut || m_reply->isFinished())
            return;
        switch (m_phase) {
        case Phase::Connecting:
            m_timedOut = HttpError::Kind::ConnectionTimeout;
            break;
        case Phase::Sending:
            m_timedOut = HttpError::Kind::SendTimeout;
            break;
        case Phase::Receiving:
            m_timedOut = HttpError::Kind::ReceiveTimeout;
            break;
        }
        m_reply->abort();
    }

    QNetworkReply* m_reply;
    HttpTimeouts m_timeouts;
    std::function<void(qint64, qint64)> m_onProgress;
    QTimer m_phaseTimer;
    QTimer m_totalTimer;
    Phase m_phase = Phase::Connecting;
    std::optional<HttpError::Kind> m_timedOut;
};

HttpError::Kind kindOf(QNetworkReply::NetworkError error)
{
    switch (error) {
    case QNetworkReply::TimeoutError:
    case QNetworkReply::ProxyTimeoutError:
        return HttpError::Kind::ConnectionTimeout;
    case QNetworkReply::SslHandshakeFailedError:
        return HttpError::Kind::BadCertificate;
    case QNetworkReply::OperationCanceledError:
        return HttpError::Kind::Cancelled;
    case QNetworkReply::ConnectionRefusedError:
    case QNetworkReply::RemoteHostClosedError:
    case QNetworkReply::HostNotFoundError:
    case QNetworkReply::TemporaryNetworkFailureError:
    case QNetworkReply::NetworkSessionFailedError:
    case QNetworkReply::BackgroundRequestNotAllowedError:
    case QNetworkReply::UnknownNetworkError:
    case QNetworkReply::ProxyConnectionRefusedError:
    case QNetworkReply::ProxyConnectionClosedError:
    case QNetworkReply::ProxyNotFoundError:
        return HttpError::Kind::Connection;
    default:
        return HttpError::Kind::Other;
    }
}

// A failure that says the server could not be reached at all, not one of its answers.
bool meansUnreachable(HttpError::Kind kind)
{
    return kind == HttpError::Kind::Connection || kind == HttpError::Kind::ConnectionTimeout ||
           kind == HttpError::Kind::ReceiveTimeout;
}

// Tells the server's reachability what this request learnt, then throws.
[[noreturn]] void fail(const QUrl& url, ServerReachability::Clock::time_point started, HttpError error)
{
    if (meansUnreachable(error.kind()))
        ServerReachability::instance().unreachable(url, started);
    throw error;
}

bool isTransportError(QNetworkReply::NetworkError error)
{
    // Codes below 100 are failures of the connection itself: an answer read
    // before one of them is incomplete.
    return error != QNetworkReply::NoError && error < QNetworkReply::ProxyConnectionRefusedError;
}

// The body's length as the server announced it, or -1.
qint64 announcedLength(QNetworkReply* reply)
{
    bool ok = false;
    const qint64 length = reply->header(QNetworkRequest::ContentLengthHeader).toLongLong(&ok);
    return ok && length >= 0 ? length : -1;
}
} // namespace

std::shared_ptr<QNetworkAccessManager> HttpTransport::newManager()
{
    // A manager is released with deleteLater (a reply's own signal may drop
    // the last hold on it). Released once no event loop runs any more, it is
    // deleted with the application object: its network thread, left behind,
    // could deliver an event into the destroyed application and crash it.
    static QList<QPointer<QNetworkAccessManager>> made;
    static const bool deletedAtExit = [] {
        qAddPostRoutine([] {
            for (const QPointer<QNetworkAccessManager>& manager : std::exchange(made, {})) {
                if (manager)
                    QCoreApplication::sendPostedEvents(manager, QEvent::DeferredDelete);
            }
        });
        return true;
    }();
    Q_UNUSED(deletedAtExit);
    made.removeIf([](const QPointer<QNetworkAccessManager>& manager) { return manager.isNull(); });
    auto* manager = new QNetworkAccessManager;
    made.append(manager);
    return std::shared_ptr<QNetworkAccessManager>(manager, DeleteLater());
}

std::shared_ptr<QNetworkAccessManager> HttpTransport::sharedManager()
{
    if (QCoreApplication::instance() && QThread::currentThread() != QCoreApplication::instance()->thread())
        return newManager();
    static std::shared_ptr<QNetworkAccessManager> manager;
    if (!manager) {
        manager = newManager();
        // Released before the application object goes, while Qt still runs
        // (newManager's routine then carries out the deletion).
        qAddPostRoutine([] { manager.reset(); });
    }
    return manager;
}

QCoro::Task<HttpResponse> HttpTransport::perform(std::shared_ptr<QNetworkAccessManager> manager,
                                                 HttpTransfer transfer)
{
    const auto started = ServerReachability::Clock::now();
    QNetworkRequest request(transfer.url);
    // Redirects stay on the same origin, so the token never follows one away.
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::SameOriginRedirectPolicy);
    request.setAttribute(QNetworkRequest::CookieLoadControlAttribute, QNetworkRequest::Manual);
    request.setAttribute(QNetworkRequest::CookieSaveControlAttribute, QNetworkRequest::Manual);

    QHttpMultiPart* multipart = nullptr;
    if (transfer.multipart) {
        multipart = transfer.multipart->build(nullptr);
        transfer.headers.set("Content-Type", "multipart/form-data; boundary=" + multipart->boundary());
    }
    for (const auto& [name, value] : transfer.headers.entries())
        request.setRawHeader(name, value);

    std::unique_ptr<QNetworkReply, DeleteLater> reply;
    if (multipart) {
        reply.reset(manager->sendCustomRequest(request, transfer.method, multipart));
        multipart->setParent(reply.get());
    } else if (transfer.body && !transfer.body->isEmpty()) {
        reply.reset(manager->sendCustomRequest(request, transfer.method, *transfer.body));
    } else {
        // Sent without an upload device: Qt reports no progress for an empty
        // one. A POST without a body still says so; some servers refuse one
        // that does not.
        if (transfer.method == "POST" || transfer.method == "PUT" || transfer.method == "PATCH")
            request.setRawHeader("Content-Length", "0");
        reply.reset(manager->sendCustomRequest(request, transfer.method));
    }
    auto* watch = new ReplyWatch(reply.get(), transfer.timeouts, std::move(transfer.onSendProgress));
    const auto isSuccess = [](QNetworkReply* r) {
        return r->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt() == 200;
    };
    if (transfer.onSuccessBody) {
        // Unbounded, the network thread buffers whatever the reader has not
        // taken yet: tens of megabytes of a long body when the UI thread is
        // busy. Bounded, the socket waits (the memory stays flat), and each
        // readyRead hands over at most this much, so paints come in between.
        reply->setReadBufferSize(kReadAhead);
        // Handed over through one small buffer: Qt may deliver a long body
        // at once, and copying it out whole would touch as many fresh pages.
        QObject::connect(reply.get(), &QNetworkReply::readyRead, watch,
                         [r = reply.get(), sink = transfer.onSuccessBody, isSuccess,
                          piece = QByteArray(kSinkPiece, Qt::Uninitialized)]() mutable {
                             if (!isSuccess(r))
                                 return;
                             const qint64 total = announcedLength(r);
                             qint64 read = 0;
                             while ((read = r->read(piece.data(), piece.size())) > 0)
                                 sink(QByteArrayView(piece.constData(), read), total);
                         });
    }

    co_await reply.get();

    if (const auto timedOut = watch->timedOut())
        fail(transfer.url, started, HttpError(*timedOut, std::nullopt, HttpError::kindName(*timedOut)));
    const QVariant status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute);
    if (!status.isValid() || isTransportError(reply->error()))
        fail(transfer.url, started, HttpError(kindOf(reply->error()), std::nullopt, reply->errorString()));
    ServerReachability::instance().answered(transfer.url);

    HttpResponse response;
    response.statusCode = status.toInt();
    for (const auto& [name, value] : reply->rawHeaderPairs())
        response.headers.set(name, value);
    if (transfer.onSuccessBody && isSuccess(reply.get())) {
        QByteArray piece(kSinkPiece, Qt::Uninitialized);
        const qint64 total = announcedLength(reply.get());
        qint64 read = 0;
        while ((read = reply->read(piece.data(), piece.size())) > 0)
            transfer.onSuccessBody(QByteArrayView(piece.constData(), read), total);
    } else {
        response.bytes = reply->readAll();
    }
    co_return response;
}
