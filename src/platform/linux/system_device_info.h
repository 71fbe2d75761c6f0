#pragma once
// Model name from the firmware's DMI table when readable; machines without one
// (virtual ones among them) are named after their distribution, so the device
// list never takes a Linux PC for the platform value on the wire. Release from the OS.
#include "core/platform/device_info.h"

#include <QStringList>

class SystemDeviceInfo : public DeviceInfo {
  public:
    // The firmware's product name file and the os-release files, first found wins.
    explicit SystemDeviceInfo(QString productNamePath = QStringLiteral("/sys/class/dmi/id/product_name"),
                              QStringList osReleasePaths = {QStringLiteral("/etc/os-release"),
                                                            QStringLiteral("/usr/lib/os-release")});

    QString modelName() const override;
    QString systemRelease() const override;

  private:
    QString distributionName() const;

    QString m_productNamePath;
    QStringList m_osReleasePaths;
};
