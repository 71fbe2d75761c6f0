#pragma once
// The start-up sequence run by the App's entry point `zelkAppMain`.
#include "core/platform/app_host.h"

#include <QString>

namespace StartUp {
// The resource path of the configuration file.
inline const QString kConfigurationPath = QStringLiteral(":/.env");
inline constexpr int kConfigurationErrorStatus = 78;

// Loads and checks the configuration; on failure writes a clear message to
// stderr and returns false.
bool loadConfiguration(const QString& path);
// Runs the whole sequence; returns 0 once the root view runs, else the exit status.
int run(ZelkHost* host);
} // namespace StartUp
