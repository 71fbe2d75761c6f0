/*
 * Builds the answer from its two required members, and gives it a debug text and a hash.
 */
#include "core/models/check_email_response.h"

#include "core/models/debug_text.h"
#include "core/models/json_reader.h"

#include <QHashFunctions>

namespace {
// Shared by the reader and the debug text, so both give the record the same name.
constexpr const char* kRecord = "CheckEmailResponse";
}

CheckEmailResponse CheckEmailResponse::fromJson(const QJsonObject& json)
{
    const JsonReader reader(json, kRecord);
    return {reader.requireBool({"exists"}), reader.requireString({"message"})};
}

QString CheckEmailResponse::debugText() const
{
    return DebugText(kRecord).field("exists", exists).field("message", message).text();
}

size_t qHash(const CheckEmailResponse& response, size_t seed)
{
    return qHashMulti(seed, response.exists, response.message);
}
