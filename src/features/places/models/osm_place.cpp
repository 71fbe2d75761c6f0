/*
 * Fills map-data records field by field through PlaceFields, and lists of them through
 * readJsonList.
 */
#include "features/places/models/osm_place.h"

#include "core/models/json_list.h"
#include "features/places/models/place_fields.h"

OsmPlace OsmPlace::fromJson(const QJsonObject& json)
{
    using namespace PlaceFields;
    OsmPlace hit;
    hit.osmId = plainText(json.value(QLatin1String("osmId")));
    hit.name = plainText(json.value(QLatin1String("name")));
    hit.kind = text(json.value(QLatin1String("kind")));
    hit.address = text(json.value(QLatin1String("address")));
    // An unreadable coordinate becomes 0, so a hit at 0, 0 may be one without a position. The
    // distance stays unset instead, as 0 metres is a real distance.
    hit.latitude = decimal(json.value(QLatin1String("latitude"))).value_or(0.0);
    hit.longitude = decimal(json.value(QLatin1String("longitude"))).value_or(0.0);
    hit.distance = decimal(json.value(QLatin1String("distance")));
    return hit;
}

QList<OsmPlace> OsmPlace::listFromJson(const QJsonValue& value)
{
    if (value.isUndefined() || value.isNull())
        return {};
    return readJsonList<OsmPlace>(value, "OsmPlace");
}
