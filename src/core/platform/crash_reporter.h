#pragma once
// Crash reporting layer: where uncaught errors are recorded. On Linux the
// reports are files in the app's data folder.
#include <QString>

class CrashReporter {
public:
    virtual ~CrashReporter() = default;
    virtual void setCollectionEnabled(bool enabled) = 0;
    virtual bool isCollectionEnabled() const = 0;
    // `stack` may be empty. Implementations must not persist secrets.
    virtual void recordError(const QString& message, const QString& stack, bool fatal) = 0;
};
