#pragma once
// A map-data hit looked up by the server (OpenStreetMap): not saved; it
// becomes a Place only when the user saves it.
#include <QJsonObject>
#include <QList>
#include <QString>
#include <optional>

class OsmPlace {
  public:
    QString osmId;
    QString name;
    // The map-data category, such as "restaurant" (see placeKindLabel).
    std::optional<QString> kind;
    std::optional<QString> address;
    double latitude = 0;
    double longitude = 0;
    // Metres from the position sent with the request.
    std::optional<double> distance;

    // Never fails: unreadable values become empty, nothing or 0.
    static OsmPlace fromJson(const QJsonObject& json);
    // The object entries of a list of hits; absent or null gives none, and
    // anything else than a list fails with JsonFormatError.
    static QList<OsmPlace> listFromJson(const QJsonValue& value);
};
