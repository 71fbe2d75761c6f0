#include "core/models/two_factor_status.h"

#include "core/models/json_fields.h"
#include "core/models/json_read_error.h"

#include <cmath>

namespace {
constexpr const char* kRecord = "TwoFactorStatus";
}

TwoFactorStatus TwoFactorStatus::fromJson(const QJsonObject& json)
{
    const bool enabled = JsonFields::optionalBool(json, "enabled", kRecord).value_or(false);
    const QJsonValue codes = json.value(QLatin1String("remainingBackupCodes"));
    // A count is a whole number; 2.5 codes is a malformed answer.
    if (codes.isDouble() && std::trunc(codes.toDouble()) != codes.toDouble())
        throw JsonReadError(QStringLiteral("TwoFactorStatus: member \"remainingBackupCodes\" is not a whole number"));
    return {enabled, JsonFields::optionalInt(json, "remainingBackupCodes", kRecord).value_or(0)};
}

TwoFactorStatus TwoFactorStatus::failed(std::exception_ptr error)
{
    TwoFactorStatus status(false, 0);
    status.m_error = std::move(error);
    return status;
}
