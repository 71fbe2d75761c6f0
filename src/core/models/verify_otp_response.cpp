#include "core/models/verify_otp_response.h"

#include "core/models/debug_text.h"
#include "core/models/json_fields.h"

#include <QHashFunctions>

namespace {
constexpr const char* kRecord = "VerifyOtpResponse";
}

VerifyOtpResponse VerifyOtpResponse::fromJson(const QJsonObject& json)
{
    return {JsonFields::requireBool(json, "valid", kRecord), JsonFields::requireString(json, "message", kRecord)};
}

QString VerifyOtpResponse::debugText() const
{
    return DebugText(kRecord).field("valid", valid).field("message", message).text();
}

size_t qHash(const VerifyOtpResponse& response, size_t seed)
{
    return qHashMulti(seed, response.valid, response.message);
}
