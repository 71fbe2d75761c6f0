/*
 * Stacks a non-interactive map and a pin as two overlapping children and places both by hand on
 * each resize, so that the pin's tip stays at the centre.
 */
#include "features/places/widgets/place_mini_map.h"

#include "features/places/widgets/place_pin.h"
#include "ui/widgets/tile_map_view.h"

PlaceMiniMap::PlaceMiniMap(const Place& place, int height, QWidget* parent)
    : QWidget(parent), m_map(new TileMapView({place.latitude, place.longitude}, kZoom, this)),
      m_pin(new PlacePin(kPinSize, this))
{
    setObjectName(QStringLiteral("placeMiniMap"));
    setFixedHeight(height);
    setMinimumWidth(120);
    setFocusPolicy(Qt::NoFocus);
    setAccessibleName(place.name);
    m_map->setInteractive(false);
    m_map->setCornerRadius(16);
}

void PlaceMiniMap::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    m_map->setGeometry(rect());
    m_pin->setTip(rect().center() + QPoint(0, 1));
    // The two siblings overlap, so the pin has to be on top to be seen.
    m_pin->raise();
}
