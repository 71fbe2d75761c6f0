/*
 * Reads the answer from JSON, and gives its debug text and a hash over the same two fields that
 * equality compares.
 */
#include "core/models/verify_otp_response.h"

#include "core/models/debug_text.h"
#include "core/models/json_reader.h"

#include <QHashFunctions>

namespace {
constexpr const char* kRecord = "VerifyOtpResponse";
}

VerifyOtpResponse VerifyOtpResponse::fromJson(const QJsonObject& json)
{
    const JsonReader reader(json, kRecord);
    // The braces fill the members in declaration order and are evaluated left to right, so valid
    // must stay declared before message.
    return {reader.requireBool({"valid"}), reader.requireString({"message"})};
}

QString VerifyOtpResponse::debugText() const
{
    return DebugText(kRecord).field("valid", valid).field("message", message).text();
}

size_t qHash(const VerifyOtpResponse& response, size_t seed)
{
    return qHashMulti(seed, response.valid, response.message);
}
