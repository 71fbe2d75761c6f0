#include "platform/linux/system_device_info.h"

#include <QFile>
#include <QSysInfo>

QString SystemDeviceInfo::modelName() const
{
    QFile file(QStringLiteral("/sys/class/dmi/id/product_name"));
    if (file.open(QIODevice::ReadOnly)) {
        const QString name = QString::fromUtf8(file.readAll()).trimmed();
        if (!name.isEmpty())
            return name;
    }
    return QString();
}

QString SystemDeviceInfo::systemRelease() const
{
    return QSysInfo::prettyProductName();
}
