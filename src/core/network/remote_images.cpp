/*
 * Loads images over HTTP and hands them to callbacks, merging simultaneous requests for one
 * address. A request is answered from m_images if it can be; otherwise its callback joins the list
 * in m_waiting, and the first one in that list starts the transfer. Both success and failure end
 * in finish, which empties the list and calls the waiters.
 */
#include "core/network/remote_images.h"

#include "core/utils/application_lifetime.h"
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QTimer>
#include <QUrl>

RemoteImages& RemoteImages::instance()
{
    return ApplicationLifetime<RemoteImages>::get([] { return new RemoteImages; });
}

RemoteImages::RemoteImages() : m_network(new QNetworkAccessManager(this))
{
    m_network->setTransferTimeout(kTimeoutMs);
}

std::optional<QImage> RemoteImages::cached(const QString& url) const
{
    const auto found = m_images.constFind(url);
    if (found == m_images.constEnd())
        return std::nullopt;
    return *found;
}

void RemoteImages::load(const QString& url, QObject* receiver, Done done)
{
    if (const auto image = cached(url)) {
        // Deferred so that `done` does not run inside load; with `receiver` as context, the call
        // is dropped if that object dies first.
        QTimer::singleShot(0, receiver, [done, image = *image] { done(image); });
        return;
    }
    // Must be read before the append, because operator[] creates the entry and the first caller
    // would then look like a joiner and start nothing.
    const bool running = m_waiting.contains(url);
    m_waiting[url].append({receiver, std::move(done)});
    if (running)
        return;
    const QUrl address(url);
    const QString scheme = address.scheme().toLower();
    if (!address.isValid() || (scheme != u"http" && scheme != u"https")) {
        QTimer::singleShot(0, this, [this, url] { finish(url, QImage()); });
        return;
    }
    QNetworkRequest request(address);
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::NoLessSafeRedirectPolicy);
    QNetworkReply* reply = m_network->get(request);
    connect(reply, &QNetworkReply::finished, this, [this, reply, url] {
        reply->deleteLater();
        QImage image;
        if (reply->error() == QNetworkReply::NoError)
            image.loadFromData(reply->readAll());
        // Failures are not stored, so a later load tries again. A good image is stored before
        // finish, so callbacks already find it in the cache.
        if (!image.isNull())
            m_images.insert(url, image);
        finish(url, image);
    });
}

void RemoteImages::finish(const QString& url, const QImage& image)
{
    // Taken out before the loop: a callback that loads the same address again then builds a new
    // list instead of changing the one being walked.
    const QList<Waiter> waiters = m_waiting.take(url);
    for (const Waiter& waiter : waiters) {
        if (waiter.receiver)
            waiter.done(image);
    }
}
