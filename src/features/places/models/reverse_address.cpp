/*
 * Reads both fields through PlaceFields::text, which turns blank text into nothing; that is what
 * keeps either from being an empty string.
 */
#include "features/places/models/reverse_address.h"

#include "features/places/models/place_fields.h"

#include <QJsonObject>

ReverseAddress ReverseAddress::fromJson(const QJsonValue& body)
{
    ReverseAddress found;
    if (!body.isObject())
        return found;
    const QJsonObject json = body.toObject();
    found.name = PlaceFields::text(json.value(QLatin1String("name")));
    found.address = PlaceFields::text(json.value(QLatin1String("address")));
    return found;
}
