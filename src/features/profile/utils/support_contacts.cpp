#include "features/profile/utils/support_contacts.h"

#include <QStringList>

QString SupportContacts::versionLabel(const QString& name, const QString& code)
{
    QStringList parts;
    if (!name.trimmed().isEmpty())
        parts << name.trimmed();
    if (!code.trimmed().isEmpty())
        parts << QStringLiteral("v") + code.trimmed();
    return parts.isEmpty() ? QStringLiteral("Zelk") : parts.join(u' ');
}
