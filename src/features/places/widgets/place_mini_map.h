#pragma once
// A still map of one place: OpenStreetMap raster tiles around it at zoom 16,
// a pin on the place and the "© OpenStreetMap" credit, clipped to rounded
// corners. It takes no input. Tiles come from the template of the
// MAP_TILE_URL setting (the public tile server by default), asked for with
// the application's User-Agent and never with the session's token; a tile
// that fails stays blank.
#include "features/places/models/place.h"

#include <QHash>
#include <QImage>
#include <QPoint>
#include <QSet>
#include <QWidget>

class QNetworkAccessManager;

class PlaceMiniMap : public QWidget {
    Q_OBJECT
  public:
    static constexpr int kZoom = 16;
    static constexpr int kTileSize = 256;
    static constexpr const char* kDefaultTileUrl = "https://tile.openstreetmap.org/{z}/{x}/{y}.png";

    PlaceMiniMap(const Place& place, int height, QWidget* parent = nullptr);

    // The URL of one tile from the setting's template.
    static QString tileUrl(int zoom, int x, int y);
    static QByteArray userAgent();
    // The place in world pixels at `zoom` (Web Mercator).
    static QPointF worldPixel(double latitude, double longitude, int zoom);

    int loadedTiles() const { return int(m_tiles.size()); }

  protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

  private:
    void fetchVisible();
    QRect visibleTiles() const;

    Place m_place;
    QPointF m_centre;
    QNetworkAccessManager* m_network;
    QHash<QPoint, QImage> m_tiles;
    QSet<QPoint> m_asked;
};
