/*
 * Derives the support contacts and the version label from configuration text, trimming blanks. The
 * compact number and the chat link both start from the displayed phone number, so one setting
 * feeds all three, and each call reads it anew.
 */
#include "features/profile/utils/support_contacts.h"

#include "core/config/app_config.h"

#include <QStringList>

namespace {
// Keeps ASCII digits only, so "+1 (23) 4" gives "1234"; digits of other scripts are dropped.
QString digitsOf(const QString& text)
{
    QString digits;
    for (const QChar c : text)
        if (c >= u'0' && c <= u'9')
            digits.append(c);
    return digits;
}
} // namespace

QString SupportContacts::phoneDisplay()
{
    return AppConfig::current().value(QStringLiteral("SUPPORT_WHATSAPP")).trimmed();
}

QString SupportContacts::phoneCompact()
{
    const QString digits = digitsOf(phoneDisplay());
    return digits.isEmpty() ? QString() : u'+' + digits;
}

QString SupportContacts::email()
{
    return AppConfig::current().value(QStringLiteral("SUPPORT_EMAIL")).trimmed();
}

QUrl SupportContacts::webChat()
{
    const QString digits = digitsOf(phoneDisplay());
    return digits.isEmpty() ? QUrl() : QUrl(QStringLiteral("https://wa.me/") + digits);
}

// Name "1.2" with code "7" gives "1.2 v7"; a blank name leaves "v7".
QString SupportContacts::versionLabel(const QString& name, const QString& code)
{
    QStringList parts;
    if (!name.trimmed().isEmpty())
        parts << name.trimmed();
    if (!code.trimmed().isEmpty())
        parts << QStringLiteral("v") + code.trimmed();
    return parts.isEmpty() ? QStringLiteral("Zelk") : parts.join(u' ');
}
