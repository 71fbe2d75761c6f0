#pragma once
// A still map of one place: tiles around it at zoom 16, a pin on the place and
// the "© OpenStreetMap" credit, clipped to rounded corners. Drags, zooms and
// the wheel do nothing.
#include "features/places/models/place.h"

#include <QWidget>

class TileMapView;
class PlacePin;

class PlaceMiniMap : public QWidget {
    Q_OBJECT
  public:
    static constexpr int kZoom = 16;
    static constexpr int kPinSize = 34;

    PlaceMiniMap(const Place& place, int height, QWidget* parent = nullptr);

    TileMapView* map() const { return m_map; }

  protected:
    void resizeEvent(QResizeEvent* event) override;

  private:
    TileMapView* m_map;
    PlacePin* m_pin;
};
