/*
 * Reads three required texts into the struct by position; as all are QString, a changed order
 * would still compile.
 */
#include "core/models/two_factor_setup.h"

#include "core/models/json_reader.h"

TwoFactorSetup TwoFactorSetup::fromJson(const QJsonObject& json)
{
    const JsonReader reader(json, "TwoFactorSetup");
    return {reader.requireString({"secret"}), reader.requireString({"otpauthUrl"}),
            reader.requireString({"qrCodeDataUrl"})};
}
