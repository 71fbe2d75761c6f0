#pragma once
// Creates the Linux platform layers in the runner's registration order. The
// package information and folders come from Qt itself and need no layer.
#include "core/platform/platform_registry.h"

#include <QString>

struct PlatformPaths {
    QString dataDirectory;    // crash reports and other app files
    QString preferencesFile;  // the preferences store
};

PlatformRegistry registerPlatformPlugins(const PlatformPaths& paths);
PlatformPaths defaultPlatformPaths();
