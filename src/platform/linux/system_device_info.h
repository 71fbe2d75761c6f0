#pragma once
// Model name from the firmware's DMI table when readable, release from the OS.
#include "core/platform/device_info.h"

class SystemDeviceInfo : public DeviceInfo {
public:
    QString modelName() const override;
    QString systemRelease() const override;
};
