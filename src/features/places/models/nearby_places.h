#pragma once
// What lies around a position: the user's saved places and map-data hits.
#include "features/places/models/osm_place.h"
#include "features/places/models/place.h"

class NearbyPlaces {
  public:
    QList<Place> mine;
    QList<OsmPlace> around;

    // A body that is not an object gives two empty lists, and so does a
    // missing key; a part that is no list, or a list none of whose entries
    // reads, throws JsonFormatError.
    static NearbyPlaces fromJson(const QJsonValue& body);
};
