/*
 * Loads map tiles by URL, from memory when possible and otherwise over the network, with a disk
 * cache when its folder can be set up. On a memory miss load files the caller under the URL, and
 * only the first one starts a request; finish then stores the image and answers everyone waiting.
 * Every path after that filing must end in finish, because the URL's entry in m_waiting holds back
 * new requests until it is taken out.
 */
#include "core/network/map_tile_loader.h"

#include "core/config/app_config.h"
#include "core/utils/application_lifetime.h"
#include "core/utils/private_directory.h"

#include <QNetworkAccessManager>
#include <QNetworkDiskCache>
#include <QNetworkReply>
#include <QStandardPaths>
#include <utility>

namespace {
constexpr qint64 kDiskCacheBytes = 64LL * 1024 * 1024;
} // namespace

MapTileLoader& MapTileLoader::instance()
{
    return ApplicationLifetime<MapTileLoader>::get([] { return new MapTileLoader; });
}

// Tiles are inserted at QCache's default cost of 1, so kMemoryTiles counts tiles, not bytes.
MapTileLoader::MapTileLoader() : m_network(new QNetworkAccessManager(this)), m_tiles(kMemoryTiles)
{
    try {
        const QString base = QStandardPaths::writableLocation(QStandardPaths::CacheLocation);
        if (!base.isEmpty()) {
            auto* disk = new QNetworkDiskCache(this);
            disk->setCacheDirectory(PrivateDirectory::ensure(base + QStringLiteral("/map-tiles")));
            disk->setMaximumCacheSize(kDiskCacheBytes);
            m_network->setCache(disk);
        }
    } catch (const std::exception&) {
        // Without a safe folder the tiles are simply fetched again next time.
    }
}

QString MapTileLoader::tileUrl(int zoom, int x, int y)
{
    QString pattern = AppConfig::current().value(QStringLiteral("MAP_TILE_URL")).trimmed();
    if (pattern.isEmpty())
        pattern = QString::fromLatin1(kDefaultTileUrl);
    // With the default pattern, zoom 3, x 4 and y 2 give an address ending in /3/4/2.png.
    return pattern.replace(QStringLiteral("{z}"), QString::number(zoom))
        .replace(QStringLiteral("{x}"), QString::number(x))
        .replace(QStringLiteral("{y}"), QString::number(y));
}

QByteArray MapTileLoader::userAgent()
{
    QByteArray version = AppConfig::current().nameVersion().toUtf8();
    if (version.isEmpty())
        version = "1.0.0";
    return "Zelk/" + version + " (app.zelk.desktop)";
}

std::optional<QImage> MapTileLoader::cached(const QString& url) const
{
    if (const QImage* image = m_tiles.object(url))
        return *image;
    return std::nullopt;
}

void MapTileLoader::load(const QString& url, QObject* receiver, Done done)
{
    if (const QImage* image = m_tiles.object(url)) {
        // A memory hit calls done before load returns, so callers must be ready for that.
        done(*image);
        return;
    }
    // Read before the next line, whose operator[] creates the entry and would make every fetch
    // look already running.
    const bool running = m_waiting.contains(url);
    m_waiting[url].append({receiver, std::move(done)});
    if (running)
        return;
    const QUrl address(url);
    const QString scheme = address.scheme().toLower();
    if (!address.isValid() || (scheme != u"https" && scheme != u"http")) {
        finish(url, {});
        return;
    }
    // A plain request on our own manager: no interceptor, so no token.
    QNetworkRequest request(address);
    request.setHeader(QNetworkRequest::UserAgentHeader, userAgent());
    request.setAttribute(QNetworkRequest::CacheLoadControlAttribute, QNetworkRequest::PreferCache);
    request.setTransferTimeout(kTimeoutMs);
    QNetworkReply* reply = m_network->get(request);
    connect(reply, &QNetworkReply::finished, this, [this, reply, url] {
        reply->deleteLater();
        QImage image;
        if (reply->error() == QNetworkReply::NoError)
            image.loadFromData(reply->readAll());
        finish(url, image);
    });
}

void MapTileLoader::finish(const QString& url, const QImage& image)
{
    // A failed tile is not stored, so a later load tries again. QCache takes ownership of the
    // copy.
    if (!image.isNull())
        m_tiles.insert(url, new QImage(image));
    // Taken out before the callbacks run, so a done that calls load for the same URL cannot alter
    // the list being walked.
    const QList<Waiter> waiters = m_waiting.take(url);
    for (const Waiter& waiter : waiters) {
        if (waiter.receiver)
            waiter.done(image);
    }
}
