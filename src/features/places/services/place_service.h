#pragma once
// The client of the user's saved places on the server, and of the map-data
// lookups the server makes for them (search, nearby, reverse). Stateless: it
// never sorts, filters or caches; HTTP failures reach the caller as HttpError,
// an answer that does not read as AppException.
#include "core/providers/provider.h"
#include "features/places/models/nearby_places.h"
#include "features/places/models/osm_place.h"
#include "features/places/models/place.h"
#include "features/places/models/reverse_address.h"

#include <QCoro/QCoroTask>
#include <memory>

class HttpClient;

class PlaceService {
  public:
    // Over the shared client (base URL, token, device headers, 30 s time-outs).
    explicit PlaceService(std::shared_ptr<HttpClient> client);

    // The position goes along only when both coordinates are given.
    QCoro::Task<QList<Place>> mine(std::optional<QString> query = std::nullopt,
                                   std::optional<double> latitude = std::nullopt,
                                   std::optional<double> longitude = std::nullopt);
    QCoro::Task<QList<OsmPlace>> search(QString query, std::optional<double> latitude = std::nullopt,
                                        std::optional<double> longitude = std::nullopt);
    QCoro::Task<NearbyPlaces> nearby(double latitude, double longitude);
    QCoro::Task<ReverseAddress> reverse(double latitude, double longitude);
    // A blank address and an empty map-data id are left out of the body.
    QCoro::Task<Place> save(QString name, std::optional<QString> address, double latitude, double longitude,
                            std::optional<QString> osmId = std::nullopt);
    QCoro::Task<Place> saveOsm(OsmPlace hit);
    QCoro::Task<Place> rename(qint64 id, QString name);
    // Any success status will do; the body is ignored.
    QCoro::Task<void> deletePlace(qint64 id);

  private:
    std::shared_ptr<HttpClient> m_client;
};

// One service over the client that dioProvider currently gives.
extern const Provider<std::shared_ptr<PlaceService>> placeServiceProvider;
