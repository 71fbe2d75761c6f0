#pragma once
// The headers that name this device to the server: system, app version and the
// Mac's model name. Empty values are left out, so no header goes out empty.
#include "core/network/http_headers.h"

namespace DeviceHeaders {
// The platform's value on the wire; the server may accept only known values.
inline constexpr const char* kDeviceOs = "macos";

// Computed once per process from the configuration and the device layer.
const HttpHeaders& get();
// The headers for a given version code and model name.
HttpHeaders build(const QString& codeVersion, const QString& modelName);
} // namespace DeviceHeaders
