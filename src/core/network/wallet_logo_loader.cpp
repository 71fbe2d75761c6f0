/*
 * Fetches images over HTTP and shares each download among its callers. load() answers from memory
 * or from the record of failed keys; otherwise it queues the caller under the URL, and only the
 * first in the queue starts a request. finish() stores the outcome and then serves the whole
 * queue. Images are kept by URL, failures by key.
 */
#include "core/network/wallet_logo_loader.h"

#include "core/utils/application_lifetime.h"
#include "core/utils/wallet_logos.h"

#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QTimer>

WalletLogoLoader::WalletLogoLoader() : m_manager(new QNetworkAccessManager(this)) {}

WalletLogoLoader& WalletLogoLoader::instance()
{
    return ApplicationLifetime<WalletLogoLoader>::get([] { return new WalletLogoLoader; });
}

void WalletLogoLoader::load(const QString& key, const QUrl& url, const QObject* context,
                            std::function<void(const QImage&)> done)
{
    const Waiter waiter{context, std::move(done)};
    const QImage known = m_loaded.value(url);
    if (!known.isNull() || WalletLogos::hasFailed(key)) {
        // Even a ready answer goes through the event loop, so `done` does not run inside load().
        // For a failed key without an image, `known` is null.
        QTimer::singleShot(0, this, [waiter, known] {
            if (waiter.context)
                waiter.done(known);
        });
        return;
    }
    // Read before the append, because operator[] creates the entry and contains() would then be
    // true for the first caller too.
    const bool pending = m_waiting.contains(url);
    m_waiting[url].append(waiter);
    if (pending)
        return;
    QNetworkRequest request(url);
    request.setTransferTimeout(kTimeoutMs);
    QNetworkReply* reply = m_manager->get(request);
    QObject::connect(reply, &QNetworkReply::finished, this,
                     [this, reply, key, url] { finish(reply, key, url); });
}

void WalletLogoLoader::finish(QNetworkReply* reply, const QString& key, const QUrl& url)
{
    // Deletion is deferred because this runs inside the reply's own signal.
    reply->deleteLater();
    QImage image;
    // Without an HTTP response the attribute is missing and reads as 0, which fails the range
    // check.
    const int status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    if (reply->error() == QNetworkReply::NoError && status >= 200 && status < 300)
        image.loadFromData(reply->readAll());
    if (image.isNull())
        WalletLogos::markFailed(key);
    else
        m_loaded.insert(url, image);
    // The list is taken out before any callback runs, so a callback that calls load() again cannot
    // change the list being walked.
    const QList<Waiter> waiters = m_waiting.take(url);
    for (const Waiter& waiter : waiters) {
        if (waiter.context)
            waiter.done(image);
    }
}
