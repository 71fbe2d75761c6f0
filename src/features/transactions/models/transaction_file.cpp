/*
 * Reads and writes the attachment records of a transaction. A single record is refused by an
 * exception, which listFrom catches so that one bad entry does not cost the others.
 */
#include "features/transactions/models/transaction_file.h"

#include "core/models/json_reader.h"

#include <QJsonArray>
#include <cmath>

namespace {
// The first of the keys that is present supplies the text; when none is, the result is empty
// rather than an error.
QString textOrEmpty(const JsonReader& reader, std::initializer_list<const char*> keys)
{
    const QJsonValue value = reader.first(keys);
    return value.isUndefined() ? QString() : Json::toText(value);
}

// Drops the fraction, so 12.9 gives 12. Values that do not fit give 0, since casting them would be
// undefined; the upper bound is excluded because 2^63 is one past the largest qint64.
qint64 truncated(double d)
{
    d = std::trunc(d);
    if (!std::isfinite(d) || d < -9223372036854775808.0 || d >= 9223372036854775808.0)
        return 0;
    return static_cast<qint64>(d);
}
} // namespace

TransactionFile TransactionFile::fromJson(const QJsonObject& json)
{
    const JsonReader reader(json, "TransactionFile");
    TransactionFile file;
    const QJsonValue id = json.value(QLatin1String("id"));
    if (!id.isDouble())
        reader.fail({"id"}, "is missing or not a number");
    file.id = truncated(id.toDouble());
    file.originalName = textOrEmpty(reader, {"originalName", "original_name"});
    file.mimeType = textOrEmpty(reader, {"mimeType", "mime_type"});
    const QJsonValue size = json.value(QLatin1String("size"));
    if (size.isDouble()) {
        file.size = truncated(size.toDouble());
    } else if (!size.isUndefined()) {
        // A size sent as text is accepted, " 2048 " giving 2048, and text that is not a whole
        // number counts as 0.
        bool ok = false;
        const qint64 n = Json::toText(size).trimmed().toLongLong(&ok);
        file.size = ok ? n : 0;
    }
    // Tested after truncation, so -0.5 has become 0 and passes while -1 is refused.
    if (file.size < 0)
        reader.fail({"size"}, "is below 0");
    // An absent or unreadable date leaves dateCreation unset; a valid one is held in local time
    // and written back by toJson in UTC.
    if (const QJsonValue created = reader.first({"dateCreation", "date_creation"}); created.isString()) {
        if (const auto dateTime = Json::parseDateTime(created.toString()))
            file.dateCreation = dateTime->toLocalTime();
    }
    return file;
}

std::optional<QList<TransactionFile>> TransactionFile::listFrom(const QJsonValue& value)
{
    if (!value.isArray())
        return std::nullopt;
    // From here the result is a list, possibly empty, which callers can tell apart from the
    // nullopt of a non-array.
    QList<TransactionFile> files;
    for (const QJsonValue& entry : value.toArray()) {
        if (!entry.isObject())
            continue;
        try {
            files.append(fromJson(entry.toObject()));
        } catch (const JsonFormatError&) {
        }
    }
    return files;
}

QJsonObject TransactionFile::toJson() const
{
    return {
        {QStringLiteral("id"), id},
        {QStringLiteral("originalName"), originalName},
        {QStringLiteral("mimeType"), mimeType},
        {QStringLiteral("size"), size},
        {QStringLiteral("dateCreation"),
         dateCreation ? QJsonValue(Json::utcIsoText(*dateCreation)) : QJsonValue()},
    };
}
