#pragma once
// The raster tiles of every map view: addressed through the MAP_TILE_URL
// template (the public OpenStreetMap tile server by default), asked for with
// the application's User-Agent and never with the session's token. Tiles stay
// in a bounded memory cache for the run and in Qt's disk cache in the user's
// private cache folder; a fetch already running is joined, not repeated.
#include <QCache>
#include <QHash>
#include <QImage>
#include <QObject>
#include <QPointer>
#include <functional>
#include <optional>

class QNetworkAccessManager;

class MapTileLoader : public QObject {
    Q_OBJECT
  public:
    static constexpr const char* kDefaultTileUrl = "https://tile.openstreetmap.org/{z}/{x}/{y}.png";
    static constexpr int kMemoryTiles = 384;
    static constexpr int kTimeoutMs = 20000;
    using Done = std::function<void(const QImage&)>;

    static MapTileLoader& instance();

    // The address of one tile from the setting's template.
    static QString tileUrl(int zoom, int x, int y);
    static QByteArray userAgent();

    std::optional<QImage> cached(const QString& url) const;
    // Calls `done` with the tile, or a null image when it could not be loaded;
    // never after `receiver` is gone.
    void load(const QString& url, QObject* receiver, Done done);

  private:
    MapTileLoader();
    void finish(const QString& url, const QImage& image);

    struct Waiter {
        QPointer<QObject> receiver;
        Done done;
    };
    QNetworkAccessManager* m_network;
    QCache<QString, QImage> m_tiles;
    QHash<QString, QList<Waiter>> m_waiting;
};
