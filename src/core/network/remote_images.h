#pragma once
// Images shown from the server or another host (category photos): fetched
// once per address, kept in memory for the run, shared by every view that
// asks. Requests carry no token, whatever the host, and time out after 30 s.
#include <QHash>
#include <QImage>
#include <QObject>
#include <QPointer>
#include <functional>
#include <optional>

class QNetworkAccessManager;

class RemoteImages : public QObject {
    Q_OBJECT
  public:
    static constexpr int kTimeoutMs = 30000;
    using Done = std::function<void(const QImage&)>;

    static RemoteImages& instance();

    // The image of `url` when it has already arrived.
    std::optional<QImage> cached(const QString& url) const;
    // Fetches `url` (or joins the fetch already running) and calls `done` with
    // the image, or a null image when it could not be loaded or decoded; never
    // after `receiver` is gone. Only http and https addresses are fetched.
    void load(const QString& url, QObject* receiver, Done done);

  private:
    RemoteImages();
    struct Waiter {
        QPointer<QObject> receiver;
        Done done;
    };
    void finish(const QString& url, const QImage& image);

    QNetworkAccessManager* m_network;
    QHash<QString, QImage> m_images;
    QHash<QString, QList<Waiter>> m_waiting;
};
