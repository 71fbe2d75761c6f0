/*
 * Builds the device headers from the app version and model name and keeps one copy for the whole
 * process. get collects the inputs and hands them to build.
 */
#include "core/network/device_headers.h"

#include "core/config/app_config.h"
#include "core/platform/device_info.h"
#include "core/platform/platform_registry.h"

namespace {
constexpr qsizetype kMaxModelLength = 80;

QByteArray printableModel(const QString& modelName)
{
    QByteArray kept;
    for (const QChar c : modelName) {
        // Characters outside printable ASCII, line breaks included, are dropped rather than
        // replaced.
        if (c.unicode() >= 0x20 && c.unicode() <= 0x7E)
            kept.append(char(c.unicode()));
    }
    // Trimmed before the cut, so that leading spaces do not use up the 80 characters.
    return kept.trimmed().left(kMaxModelLength);
}
} // namespace

HttpHeaders DeviceHeaders::build(const QString& codeVersion, const QString& modelName)
{
    HttpHeaders headers;
    const QList<HttpHeaders::Entry> entries = {
        {"X-Device-Os", kDeviceOs},
        {"X-App-Version", codeVersion.toUtf8()},
        {"X-Device-Name", printableModel(modelName)},
    };
    for (const auto& [name, value] : entries) {
        if (!value.isEmpty())
            headers.set(name, value);
    }
    return headers;
}

const HttpHeaders& DeviceHeaders::get()
{
    // The first call fixes the result; a later change of version is not seen. Without a device
    // layer the model stays empty and X-Device-Name is left out.
    static const HttpHeaders headers = [] {
        QString model;
        if (const auto& deviceInfo = Platform::current().deviceInfo)
            model = deviceInfo->modelName();
        return build(AppConfig::current().codeVersion(), model);
    }();
    return headers;
}
