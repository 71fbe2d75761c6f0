/*
 * Runs an httplib server on its own thread and sends every request, whatever its verb, through one
 * function that records it, picks the scripted reply and sends it. The test's thread and the
 * server's threads share the routes and the recorded requests, which are touched only under one
 * mutex. Teardown has an order: wake the delayed replies, stop the server, then join its thread.
 */
#include "support/http_peer.h"

#include <chrono>
#include <condition_variable>
#include <httplib.h>
#include <mutex>
#include <thread>

struct HttpPeer::Impl {
    httplib::Server server;
    std::thread thread;
    int port = 0;
    // Guards `stopped`, `routes` and `requests`. `port` needs no lock: it is set before the thread
    // starts and stays as it is.
    mutable std::mutex mutex;
    std::condition_variable stopping;
    bool stopped = false;
    QMap<QPair<QByteArray, QString>, QList<Reply>> routes;
    QList<Request> requests;

    void handle(const httplib::Request& req, httplib::Response& res)
    {
        Request recorded;
        recorded.method = QByteArray::fromStdString(req.method);
        recorded.path = QString::fromStdString(req.path);
        recorded.target = QByteArray::fromStdString(req.target);
        // A header sent twice keeps one value here, since insert() overwrites.
        for (const auto& [name, value] : req.headers)
            recorded.headers.insert(QByteArray::fromStdString(name).toLower(),
                                    QByteArray::fromStdString(value));
        recorded.body = QByteArray::fromStdString(req.body);
        for (const auto& [name, value] : req.params)
            recorded.query.insert(QString::fromStdString(name), QString::fromStdString(value));
        for (const auto& [field, file] : req.files) {
            recorded.files.append(
                {QByteArray::fromStdString(file.name), QByteArray::fromStdString(file.filename),
                 QByteArray::fromStdString(file.content_type), QByteArray::fromStdString(file.content)});
        }

        Reply reply = HttpPeer::json(404, R"({"statusCode":404,"message":"Not Found"})");
        {
            std::lock_guard lock(mutex);
            requests.append(recorded);
            // The query string is not part of the key: /a?x=1 and /a use the same script.
            auto found = routes.find({recorded.method, recorded.path});
            // With replies [500, 200], the first request gets 500 and all later ones 200. An empty
            // list leaves the 404.
            if (found != routes.end() && !found->isEmpty())
                reply = found->size() > 1 ? found->takeFirst() : found->first();
        }
        if (reply.delayMs > 0) {
            std::unique_lock lock(mutex);
            // Waiting releases the mutex, so other requests are still served during a delay, and
            // the destructor can cut the delay short.
            stopping.wait_for(lock, std::chrono::milliseconds(reply.delayMs), [this] { return stopped; });
        }
        res.status = reply.status;
        for (auto it = reply.headers.begin(); it != reply.headers.end(); ++it)
            res.set_header(it.key().toStdString(), it.value().toStdString());
        if (reply.cutBody) {
            const std::string contentType = reply.contentType.toStdString();
            // Announces 1000 bytes, writes 11 and returns false, which makes httplib drop the
            // connection with the body incomplete.
            res.set_content_provider(1000, contentType, [](size_t, size_t, httplib::DataSink& sink) {
                sink.write("{\"partial\":", 11);
                return false;
            });
            return;
        }
        res.set_content(reply.body.toStdString(), reply.contentType.toStdString());
    }
};

HttpPeer::HttpPeer() : m_impl(std::make_unique<Impl>())
{
    auto handler = [impl = m_impl.get()](const httplib::Request& req, httplib::Response& res) {
        impl->handle(req, res);
    };
    m_impl->server.Get(".*", handler);
    m_impl->server.Post(".*", handler);
    m_impl->server.Put(".*", handler);
    m_impl->server.Patch(".*", handler);
    m_impl->server.Delete(".*", handler);
    // One request per connection, so that stopping never waits for an idle one.
    m_impl->server.set_keep_alive_max_count(1);
    // Binding comes before the thread starts, so the port chosen by the system is known once the
    // constructor returns.
    m_impl->port = m_impl->server.bind_to_any_port("127.0.0.1");
    m_impl->thread = std::thread([impl = m_impl.get()] { impl->server.listen_after_bind(); });
    while (!m_impl->server.is_running())
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
}

HttpPeer::~HttpPeer()
{
    {
        // The flag changes under the lock so that a handler about to wait cannot miss the wake-up.
        std::lock_guard lock(m_impl->mutex);
        m_impl->stopped = true;
    }
    m_impl->stopping.notify_all();
    m_impl->server.stop();
    m_impl->thread.join();
}

QString HttpPeer::baseUrl() const
{
    return QStringLiteral("http://127.0.0.1:%1").arg(m_impl->port);
}

int HttpPeer::port() const
{
    return m_impl->port;
}

void HttpPeer::on(const QByteArray& method, const QString& path, Reply reply)
{
    on(method, path, QList<Reply>{std::move(reply)});
}

void HttpPeer::on(const QByteArray& method, const QString& path, QList<Reply> replies)
{
    std::lock_guard lock(m_impl->mutex);
    // Replaces any earlier script for this method and path, including replies not yet given out.
    m_impl->routes.insert({method, path}, std::move(replies));
}

QList<HttpPeer::Request> HttpPeer::requests() const
{
    std::lock_guard lock(m_impl->mutex);
    return m_impl->requests;
}

HttpPeer::Request HttpPeer::lastRequest() const
{
    std::lock_guard lock(m_impl->mutex);
    return m_impl->requests.isEmpty() ? Request{} : m_impl->requests.last();
}

void HttpPeer::clearRequests()
{
    std::lock_guard lock(m_impl->mutex);
    m_impl->requests.clear();
}
