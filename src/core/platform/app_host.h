#pragma once
// What the runner hands to the App's entry point `zelkAppMain`.
#include "core/platform/platform_registry.h"

#include <exception>
#include <functional>

class QMainWindow;

using UncaughtErrorHandler = std::function<void(std::exception_ptr)>;

struct ZelkHost {
    QMainWindow* window = nullptr;
    PlatformRegistry platform;
    // The runner's event loop reports exceptions that escape an event handler
    // to the handler set here, then goes on.
    std::function<void(UncaughtErrorHandler)> setUncaughtErrorHandler;
};

// Exported by the App library; returns 0 once the root view runs, else the
// process exit status.
extern "C" using ZelkAppMainFunction = int (*)(ZelkHost* host);
inline constexpr const char* kZelkAppMainSymbol = "zelkAppMain";
