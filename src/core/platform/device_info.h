#pragma once
// Device information: the machine's model name and the system release.
#include <QString>

class DeviceInfo {
public:
    virtual ~DeviceInfo() = default;
    // Empty when unknown.
    virtual QString modelName() const = 0;
    virtual QString systemRelease() const = 0;
};
