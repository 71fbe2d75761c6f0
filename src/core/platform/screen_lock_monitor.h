#pragma once
// Tells when the desktop session locks and unlocks its screen. Where the
// desktop offers no such signal, it never reports.
#include <functional>

class ScreenLockMonitor {
  public:
    virtual ~ScreenLockMonitor() = default;
    // From here on `onChange` hears every report, on the UI thread.
    virtual void start(std::function<void(bool locked)> onChange) = 0;
};
