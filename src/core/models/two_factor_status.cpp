/*
 * Builds a status from an answer, or from the exception that prevented one.
 */
#include "core/models/two_factor_status.h"

#include "core/models/json_reader.h"

TwoFactorStatus TwoFactorStatus::fromJson(const QJsonObject& json)
{
    const JsonReader reader(json, "TwoFactorStatus");
    // Missing or null members read as off and 0; a wrong type still throws.
    return {reader.optionalBool({"enabled"}).value_or(false),
            reader.optionalInt({"remainingBackupCodes"}).value_or(0)};
}

TwoFactorStatus TwoFactorStatus::failed(std::exception_ptr error)
{
    TwoFactorStatus status(false, 0);
    // isFailed() tests this pointer, so it must not be null.
    status.m_error = std::move(error);
    return status;
}
