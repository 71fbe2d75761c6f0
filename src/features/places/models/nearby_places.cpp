/*
 * Reads one answer into two lists, handing each key to its own list reader, whose JsonFormatError
 * passes through.
 */
#include "features/places/models/nearby_places.h"

NearbyPlaces NearbyPlaces::fromJson(const QJsonValue& body)
{
    NearbyPlaces nearby;
    if (!body.isObject())
        return nearby;
    const QJsonObject json = body.toObject();
    nearby.mine = Place::listFromJson(json.value(QLatin1String("mine")));
    nearby.around = OsmPlace::listFromJson(json.value(QLatin1String("around")));
    return nearby;
}
