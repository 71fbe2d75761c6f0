#pragma once
// Loads the server's wallet logos for the whole process: one request per
// address however many views wait for it, the logos that loaded kept in memory,
// and a key whose logo failed recorded so that it is never asked again in this
// run. No token is sent: the logos are public images.
#include <QHash>
#include <QImage>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QUrl>
#include <functional>

class QNetworkAccessManager;
class QNetworkReply;

class WalletLogoLoader : public QObject {
    Q_OBJECT
  public:
    static WalletLogoLoader& instance();

    // The logo already loaded from `url`, else a null image.
    QImage cached(const QUrl& url) const { return m_loaded.value(url); }
    // Loads the logo of `key` from `url`. `done` runs later on the event loop,
    // unless `context` is gone, with the image, or a null image when the load
    // failed (not found, network error, not an image); the key is then failed.
    void load(const QString& key, const QUrl& url, const QObject* context,
              std::function<void(const QImage&)> done);

    static constexpr int kTimeoutMs = 30000;

  private:
    struct Waiter {
        QPointer<const QObject> context;
        std::function<void(const QImage&)> done;
    };
    WalletLogoLoader();
    void finish(QNetworkReply* reply, const QString& key, const QUrl& url);

    QNetworkAccessManager* m_manager;
    QHash<QUrl, QImage> m_loaded;
    QHash<QUrl, QList<Waiter>> m_waiting;
};
