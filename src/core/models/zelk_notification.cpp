/*
 * Maps a notification between the server's JSON and a typed value, and supplies its text, equality
 * and hash. fromJson reads the two ids through truncatedId and the other fields straight through
 * JsonReader. Equality is written out by hand, so a field added to the struct must be added there
 * too, or values that differ only in it compare equal.
 */
#include "core/models/zelk_notification.h"

#include "core/models/debug_text.h"
#include "core/models/json_reader.h"

#include <cmath>
#include <limits>

namespace {
// A JSON number; a real one is cut to its integer part.
qint64 truncatedId(const JsonReader& reader, const char* key)
{
    const QJsonValue value = reader.first({key});
    // Tested on its own so that an absent key is reported as missing rather than as not a number.
    if (value.isUndefined())
        reader.fail({key}, "is missing");
    const double number = value.toDouble(std::numeric_limits<double>::quiet_NaN());
    // A double holds every integer up to 2^53, about 9.007e15, so the 9.0e15 limit keeps ids exact
    // and the cast within qint64. 12.7 gives 12 and -12.7 gives -12.
    if (!value.isDouble() || !std::isfinite(number) || std::abs(number) > 9.0e15)
        reader.fail({key}, "is not a number");
    return static_cast<qint64>(std::trunc(number));
}

} // namespace

ZelkNotification ZelkNotification::fromJson(const QJsonObject& json)
{
    const JsonReader r(json, "ZelkNotification");
    ZelkNotification n;
    n.id = truncatedId(r, "id");
    n.userId = truncatedId(r, "userId");
    n.type = r.requireString({"type"});
    n.titleEn = r.requireString({"titleEn"});
    n.titleFr = r.requireString({"titleFr"});
    n.messageEn = r.requireString({"messageEn"});
    n.messageFr = r.requireString({"messageFr"});
    n.actionUrl = r.optionalString({"actionUrl"});
    // When the reader gives no value the notification counts as unread; the other two optional
    // fields stay empty instead.
    n.isRead = r.optionalBool({"isRead"}).value_or(false);
    n.readAt = r.optionalDateTime({"readAt"});
    n.dateCreation = r.requireDateTime({"dateCreation"});
    return n;
}

QJsonObject ZelkNotification::toJson() const
{
    return {
        {QStringLiteral("id"), id},
        {QStringLiteral("userId"), userId},
        {QStringLiteral("type"), type},
        {QStringLiteral("titleEn"), titleEn},
        {QStringLiteral("titleFr"), titleFr},
        {QStringLiteral("messageEn"), messageEn},
        {QStringLiteral("messageFr"), messageFr},
        {QStringLiteral("actionUrl"), Json::orNull(actionUrl)},
        {QStringLiteral("isRead"), isRead},
        {QStringLiteral("readAt"), Json::orNull(readAt)},
        {QStringLiteral("dateCreation"), Json::isoText(dateCreation)},
    };
}

QString ZelkNotification::toString() const
{
    return DebugText("ZelkNotification")
        .field("id", id)
        .field("userId", userId)
        .field("type", type)
        .field("titleEn", titleEn)
        .field("titleFr", titleFr)
        .field("messageEn", messageEn)
        .field("messageFr", messageFr)
        .field("actionUrl", actionUrl)
        .field("isRead", isRead)
        .field("readAt", readAt)
        .field("dateCreation", dateCreation)
        .text();
}

ZelkNotification ZelkNotification::markedRead() const
{
    // Works on a copy, so this object is unchanged. readAt is carried over as it was: marking an
    // unread notification sets no reading time.
    ZelkNotification copy = *this;
    copy.isRead = true;
    return copy;
}

bool ZelkNotification::operator==(const ZelkNotification& other) const
{
    return id == other.id && userId == other.userId && type == other.type && titleEn == other.titleEn &&
           titleFr == other.titleFr && messageEn == other.messageEn && messageFr == other.messageFr &&
           actionUrl == other.actionUrl && isRead == other.isRead && readAt == other.readAt &&
           dateCreation == other.dateCreation;
}

size_t qHash(const ZelkNotification& n, size_t seed)
{
    QtPrivate::QHashCombine combine;
    seed = combine(seed, n.id);
    seed = combine(seed, n.userId);
    seed = combine(seed, n.type);
    seed = combine(seed, n.titleEn);
    seed = combine(seed, n.titleFr);
    seed = combine(seed, n.messageEn);
    seed = combine(seed, n.messageFr);
    // An absent path and an empty one hash alike although they compare unequal; that costs a
    // collision, not a wrong lookup.
    seed = combine(seed, n.actionUrl.value_or(QString()));
    seed = combine(seed, n.isRead);
    // QDateTime equality compares moments, not zones: 12:00 UTC equals 14:00 at +02:00. Epoch
    // milliseconds agree for both, so equal values keep equal hashes. An absent readAt counts as
    // -1.
    seed = combine(seed, n.readAt ? n.readAt->toMSecsSinceEpoch() : -1);
    return combine(seed, n.dateCreation.toMSecsSinceEpoch());
}
