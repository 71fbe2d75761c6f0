#include "core/models/two_factor_setup.h"

#include "core/models/json_fields.h"

namespace {
constexpr const char* kRecord = "TwoFactorSetup";
}

TwoFactorSetup TwoFactorSetup::fromJson(const QJsonObject& json)
{
    return {JsonFields::requireString(json, "secret", kRecord), JsonFields::requireString(json, "otpauthUrl", kRecord),
            JsonFields::requireString(json, "qrCodeDataUrl", kRecord)};
}
