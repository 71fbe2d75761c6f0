#pragma once
// What one mistyped code leads to: the end of the waiting period it starts (if
// any) and how many tries are left before the caller signs the user out.
#include <QDateTime>
#include <optional>

struct AppLockFailure {
    std::optional<QDateTime> lockedUntil;
    // 10 minus the consecutive failures; 0 or below once they are used up.
    int remaining = 0;
    bool operator==(const AppLockFailure&) const = default;
};
