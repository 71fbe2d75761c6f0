/*
 * Turns calls on places into HTTP requests and the JSON answers into models. The helpers at the
 * top build the query or body, the shared client sends it, and readAnswer, where it wraps the
 * reading, makes a format failure an AppException. Methods that change a place return what the
 * server answered, not the arguments they were given. The service holds nothing but the client
 * pointer, so calls may overlap.
 */
#include "features/places/services/place_service.h"

#include "core/models/json_list.h"
#include "core/models/json_reader.h"
#include "core/models/ordered_json.h"
#include "core/network/api_providers.h"
#include "core/network/http_client.h"
#include "core/network/url_encoding.h"
#include "core/providers/provider_container.h"
#include "core/utils/app_exception.h"

#include <QLocale>
#include <cmath>

const Provider<std::shared_ptr<PlaceService>> placeServiceProvider([](Ref& ref) {
    return std::make_shared<PlaceService>(ref.watch(dioProvider));
});

namespace {
using Query = QList<QPair<QString, QString>>;

QString numberText(double value)
{
    // Gives the fewest digits that read back as the same double, with a dot whatever the locale:
    // 48.8566 becomes "48.8566". Very small values take an exponent, so 0.00001 becomes "1e-05".
    return QString::number(value, 'g', QLocale::FloatingPointShortest);
}

bool usable(const std::optional<double>& value)
{
    return value && std::isfinite(*value);
}

void addPosition(Query& query, std::optional<double> latitude, std::optional<double> longitude)
{
    // Both coordinates or neither: a NaN latitude drops a good longitude too, so half a position
    // is never sent.
    if (!usable(latitude) || !usable(longitude))
        return;
    query.append({QStringLiteral("lat"), numberText(*latitude)});
    query.append({QStringLiteral("lng"), numberText(*longitude)});
}

HttpRequest getRequest(QString path, Query query)
{
    HttpRequest request;
    request.path = std::move(path);
    request.query = std::move(query);
    return request;
}

HttpRequest jsonRequest(QByteArray method, QString path, QByteArray body)
{
    HttpRequest request;
    request.method = std::move(method);
    request.path = std::move(path);
    request.headers.set("Content-Type", "application/json");
    request.body = std::move(body);
    return request;
}

QString placePath(qint64 id)
{
    return QStringLiteral("/places/") + UrlEncoding::segment(QString::number(id));
}

// Reading failures of an answer, as the service's own error.
template <typename Read> auto readAnswer(const char* what, Read read)
{
    // Just the reading runs in this try, after the response has arrived, so errors thrown by the
    // client pass by unchanged. Of the reading errors, only JsonFormatError is translated.
    try {
        return read();
    } catch (const JsonFormatError& error) {
        throw AppException(QStringLiteral("The %1 could not be read: %2")
                               .arg(QLatin1String(what), QString::fromUtf8(error.what())));
    }
}

Place placeOf(const HttpResponse& response)
{
    return readAnswer("place", [&] {
        const QJsonValue body = response.data();
        // QJsonValue::toObject() gives an empty object for an array or null, which would hide the
        // real problem. Thrown inside readAnswer, this leaves as an AppException.
        if (!body.isObject())
            throw JsonFormatError("the answer is not an object");
        return Place::fromJson(body.toObject());
    });
}

// JSON has no notation for NaN or infinity, so such a position is refused before a body is built
// from it.
void requireFinite(double latitude, double longitude)
{
    if (!std::isfinite(latitude) || !std::isfinite(longitude))
        throw AppException(QStringLiteral("The place's position is not a number"));
}
} // namespace

PlaceService::PlaceService(std::shared_ptr<HttpClient> client) : m_client(std::move(client)) {}

QCoro::Task<QList<Place>> PlaceService::mine(std::optional<QString> query, std::optional<double> latitude,
                                             std::optional<double> longitude)
{
    // Copied into the coroutine before the first wait, and no member is touched afterwards, so the
    // request can finish even if the service is destroyed meanwhile. The other coroutines here do
    // the same.
    const auto client = m_client;
    Query items;
    // A missing and a blank query count alike and leave out "q"; " cafe " is sent as "cafe".
    const QString text = query.value_or(QString()).trimmed();
    if (!text.isEmpty())
        items.append({QStringLiteral("q"), text});
    addPosition(items, latitude, longitude);
    const HttpResponse response = co_await client->send(getRequest(QStringLiteral("/places"), items));
    co_return readAnswer("places", [&] { return readJsonList<Place>(response.data(), "Place"); });
}

QCoro::Task<QList<OsmPlace>> PlaceService::search(QString query, std::optional<double> latitude,
                                                  std::optional<double> longitude)
{
    const auto client = m_client;
    // Unlike in mine(), "q" goes along even when the trimmed text is empty.
    Query items{{QStringLiteral("q"), query.trimmed()}};
    addPosition(items, latitude, longitude);
    const HttpResponse response = co_await client->send(getRequest(QStringLiteral("/places/search"), items));
    co_return readAnswer("places found", [&] { return readJsonList<OsmPlace>(response.data(), "OsmPlace"); });
}

QCoro::Task<NearbyPlaces> PlaceService::nearby(double latitude, double longitude)
{
    const auto client = m_client;
    Query items;
    addPosition(items, latitude, longitude);
    const HttpResponse response = co_await client->send(getRequest(QStringLiteral("/places/nearby"), items));
    co_return readAnswer("nearby places", [&] { return NearbyPlaces::fromJson(response.data()); });
}

QCoro::Task<ReverseAddress> PlaceService::reverse(double latitude, double longitude)
{
    const auto client = m_client;
    Query items;
    addPosition(items, latitude, longitude);
    const HttpResponse response = co_await client->send(getRequest(QStringLiteral("/places/reverse"), items));
    co_return ReverseAddress::fromJson(response.data());
}

QCoro::Task<Place> PlaceService::save(QString name, std::optional<QString> address, double latitude,
                                      double longitude, std::optional<QString> osmId)
{
    const auto client = m_client;
    // Inside a coroutine this exception is kept in the task and reaches the caller on awaiting it;
    // no request has gone out by then.
    requireFinite(latitude, longitude);
    OrderedJsonObject body;
    body.add(QStringLiteral("name"), name.trimmed());
    if (address && !address->trimmed().isEmpty())
        body.add(QStringLiteral("address"), address->trimmed());
    body.add(QStringLiteral("latitude"), latitude).add(QStringLiteral("longitude"), longitude);
    // The id is sent exactly as given, without the trimming that name and address get.
    if (osmId && !osmId->isEmpty())
        body.add(QStringLiteral("osmId"), *osmId);
    co_return placeOf(co_await client->send(jsonRequest("POST", QStringLiteral("/places"), body.toJson())));
}

QCoro::Task<Place> PlaceService::saveOsm(OsmPlace hit)
{
    // Not a coroutine itself: it hands on the task of save(), whose by-value parameters live in
    // that coroutine's frame, so `hit` may end with this return.
    return save(hit.name, hit.address, hit.latitude, hit.longitude, hit.osmId);
}

QCoro::Task<Place> PlaceService::rename(qint64 id, QString name)
{
    const auto client = m_client;
    // Only the name is in the body; address and position are not sent.
    const QByteArray body = OrderedJsonObject().add(QStringLiteral("name"), name.trimmed()).toJson();
    co_return placeOf(co_await client->send(jsonRequest("PATCH", placePath(id), body)));
}

QCoro::Task<void> PlaceService::deletePlace(qint64 id)
{
    const auto client = m_client;
    co_await client->del(placePath(id));
}
