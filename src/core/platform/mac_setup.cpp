/*
 * Both entry points look up the window-styling layer in the registry at each call and do nothing
 * when it is absent. Set-up awaits its steps one after another, while the brightness change is
 * sent detached, so its caller never waits for it.
 */
#include "core/platform/mac_setup.h"

#include "core/platform/crash_hooks.h"
#include "core/platform/platform_registry.h"
#include "core/platform/window_styling.h"

#include <optional>

namespace {
constexpr int kWindowMaterial = 4;

// Takes the task by value, so the coroutine owns it until it has ended.
QCoro::Task<void> ignoringFailure(QCoro::Task<void> task)
{
    try {
        co_await std::move(task);
    } catch (...) {
    }
}
} // namespace

QCoro::Task<void> setUpMacPlatform()
{
    // Image picking already opens the file chooser here: there is no camera.
    auto styling = Platform::current().windowStyling;
    if (!styling)
        co_return;
    try {
        co_await styling->initialize(false);
        co_await styling->setMaterial(kWindowMaterial);
        co_await styling->enableFullSizeContentView();
        co_await styling->makeTitlebarTransparent();
        co_await styling->hideTitle();
        co_await styling->addToolbar();
        co_await styling->setToolbarStyle(QStringLiteral("unified"));
    } catch (...) {
        // Styling never affects start-up; the remaining steps are skipped.
    }
}

void syncMacBrightness(bool dark)
{
    // Empty until the first call, so that call goes through for light as well as dark.
    static std::optional<bool> lastSent;
    if (lastSent == dark)
        return;
    // Recorded before the call goes out, so a failed change is not sent again for the same value.
    lastSent = dark;
    if (auto styling = Platform::current().windowStyling)
        startDetached(ignoringFailure(styling->overrideAppearance(dark)));
}
