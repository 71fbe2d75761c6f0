#pragma once
// An in-process HTTP server on 127.0.0.1 for service tests that need a precise
// status, delay or body. Answers are scripted per method and path (a list of
// answers is given out in turn, the last one repeating); anything else gets 404.
// Every request is recorded. The server runs on its own thread.
#include <QByteArray>
#include <QList>
#include <QMap>
#include <QString>
#include <memory>

class HttpPeer {
  public:
    struct Reply {
        int status = 200;
        QByteArray body{};
        QByteArray contentType = "application/json";
        int delayMs = 0;
        // Sends the status and headers, then closes the connection mid-body.
        bool cutBody = false;
        QMap<QByteArray, QByteArray> headers{};
    };
    struct FilePart {
        QByteArray name;
        QByteArray fileName;
        QByteArray contentType;
        QByteArray content;
    };
    struct Request {
        QByteArray method;
        QString path;                           // decoded
        QByteArray target;                      // as sent, percent-encoding included
        QMap<QByteArray, QByteArray> headers{}; // names in lower case
        QByteArray body{};
        QMap<QString, QString> query;
        QList<FilePart> files;
        bool hasHeader(const QByteArray& name) const { return headers.contains(name.toLower()); }
        QByteArray header(const QByteArray& name) const { return headers.value(name.toLower()); }
    };

    HttpPeer();
    ~HttpPeer();
    HttpPeer(const HttpPeer&) = delete;
    HttpPeer& operator=(const HttpPeer&) = delete;

    QString baseUrl() const;
    int port() const;

    void on(const QByteArray& method, const QString& path, Reply reply);
    void on(const QByteArray& method, const QString& path, QList<Reply> replies);
    // A JSON answer with the given status.
    static Reply json(int status, const QByteArray& body)
    {
        Reply reply;
        reply.status = status;
        reply.body = body;
        return reply;
    }

    QList<Request> requests() const;
    Request lastRequest() const;
    void clearRequests();

  private:
    struct Impl;
    std::unique_ptr<Impl> m_impl;
};
