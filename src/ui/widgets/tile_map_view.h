#pragma once
// A raster map of 256-pixel Web-Mercator tiles (MapTileLoader) with a camera:
// a centre and a whole zoom level within limits. When interactive it follows
// drags with a kinetic fling, the wheel and double-clicks zoom about the
// pointer; otherwise it takes no input at all. The "© OpenStreetMap" credit
// sits at the bottom right. Tiles that fail stay blank; when none of the
// visible tiles could be loaded, a short text over the map says so.
#include "core/platform/location_services.h"

#include <QElapsedTimer>
#include <QPointF>
#include <QSet>
#include <QWidget>

class OsmAttribution;
class QPainter;
class QTimer;

class TileMapView : public QWidget {
    Q_OBJECT
  public:
    TileMapView(GeoPosition centre, int zoom, QWidget* parent = nullptr);

    void setZoomRange(int minimum, int maximum);
    void setInteractive(bool interactive);
    // Clips the map to rounded corners; 0 draws it square.
    void setCornerRadius(qreal radius);

    GeoPosition centre() const;
    int zoom() const { return m_zoom; }
    // Moves the camera (and stops a fling); emits cameraChanged.
    void moveTo(GeoPosition centre, int zoom);

    // The tiles drawn from an image in the last paint.
    int loadedTiles() const { return m_loaded; }
    // The text shown over the map in the last paint: empty unless its tiles could not be loaded.
    QString notice() const { return m_notice; }
    // Where the notice's chip is drawn (empty without a notice): below the centre.
    QRect noticeRect() const;
    static constexpr int kNoticeBelowCentre = 18;
    bool isFlinging() const;

  signals:
    // Every change of the camera: drags, fling frames, zooms and moveTo.
    void cameraChanged(GeoPosition centre, int zoom);

  protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;

  private:
    void setCentrePixel(QPointF pixel);
    void zoomAbout(int zoom, QPointF viewPoint);
    void fetchVisible();
    void paintNotice(QPainter& painter) const;
    void flingStep();
    QPointF viewOrigin() const;

    int m_zoom;
    int m_minZoom = 0;
    int m_maxZoom = 19;
    QPointF m_centre; // world pixels at m_zoom
    bool m_interactive = true;
    qreal m_cornerRadius = 0;
    int m_loaded = 0;
    QString m_notice;
    QSet<QString> m_pending;
    // Tiles that failed are not asked again by this view.
    QSet<QString> m_failed;
    OsmAttribution* m_attribution;

    bool m_dragging = false;
    QPointF m_lastPointer;
    QElapsedTimer m_moveClock;
    QPointF m_velocity; // pixels per millisecond
    QTimer* m_fling;
    int m_wheelRest = 0;
};
