/*
 * Turns the server's version answer into typed values and back. Reading goes through JsonReader,
 * whose fail names the offending key, and each element of the list is read by VersionUpdateLink.
 * Writing and debug text walk that list in its own order, and the hashes cover the fields that
 * equality compares.
 */
#include "core/models/version_check_response.h"

#include "core/models/debug_text.h"
#include "core/models/json_reader.h"

#include <QHashFunctions>
#include <QJsonArray>
#include <QStringList>
#include <cmath>
#include <limits>

VersionUpdateLink VersionUpdateLink::fromJson(const QJsonObject& json)
{
    return {JsonReader(json, "VersionUpdateLink").optionalString({"linkToUpdate"})};
}

QJsonObject VersionUpdateLink::toJson() const
{
    return {{"linkToUpdate", Json::orNull(linkToUpdate)}};
}

QString VersionUpdateLink::debugText() const
{
    return DebugText("VersionUpdateLink").field("linkToUpdate", linkToUpdate).text();
}

VersionCheckResponse VersionCheckResponse::fromJson(const QJsonObject& json)
{
    const JsonReader reader(json, "VersionCheckResponse");
    // Any number counts; a real one is truncated.
    const QJsonValue code = reader.first({"codeRetour"});
    if (!code.isDouble() || !std::isfinite(code.toDouble()) ||
        std::abs(code.toDouble()) > double(std::numeric_limits<int>::max()))
        reader.fail({"codeRetour"}, "is not a number");

    VersionCheckResponse response;
    response.codeRetour = static_cast<int>(std::trunc(code.toDouble()));
    response.messageRetour = reader.requireString({"messageRetour"});
    const QJsonValue data = reader.first({"data"});
    // An undefined value leaves the list empty; any other value that is not an array fails the
    // read.
    if (data.isArray()) {
        for (const QJsonValue& item : data.toArray()) {
            // One bad element fails the whole read; toObject would otherwise turn it into an empty
            // object.
            if (!item.isObject())
                reader.fail({"data"}, "holds an element that is not an object");
            response.data.append(VersionUpdateLink::fromJson(item.toObject()));
        }
    } else if (!data.isUndefined()) {
        reader.fail({"data"}, "is not a list");
    }
    return response;
}

QJsonObject VersionCheckResponse::toJson() const
{
    QJsonArray links;
    for (const VersionUpdateLink& link : data)
        links.append(link.toJson());
    return {{"codeRetour", codeRetour}, {"messageRetour", messageRetour}, {"data", links}};
}

QString VersionCheckResponse::debugText() const
{
    QStringList links;
    for (const VersionUpdateLink& link : data)
        links.append(link.debugText());
    return DebugText("VersionCheckResponse")
        .field("codeRetour", qint64(codeRetour))
        .field("messageRetour", messageRetour)
        .field("data", u'[' + links.join(QStringLiteral(", ")) + u']')
        .text();
}

std::optional<QString> VersionCheckResponse::firstUpdateLink() const
{
    // first() needs a non-empty list. Nothing also comes back when the first element has no link,
    // even if a later one has.
    if (data.isEmpty())
        return std::nullopt;
    return data.first().linkToUpdate;
}

size_t qHash(const VersionUpdateLink& link, size_t seed)
{
    // Presence is hashed too, so that an absent link and an empty one, which compare unequal, give
    // the hash different input.
    return qHashMulti(seed, link.linkToUpdate.has_value(), link.linkToUpdate.value_or(QString()));
}

size_t qHash(const VersionCheckResponse& response, size_t seed)
{
    return qHashMulti(seed, response.codeRetour, response.messageRetour,
                      qHashRange(response.data.begin(), response.data.end()));
}
