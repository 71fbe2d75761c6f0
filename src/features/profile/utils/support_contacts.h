#pragma once
// Where the help sheet sends the user: the settings SUPPORT_WHATSAPP (the
// number as shown, with blanks) and SUPPORT_EMAIL of the build, which the help
// center's FAQ shows too. A contact that is not set is empty.
#include <QString>
#include <QUrl>

namespace SupportContacts {
QString phoneDisplay();
// "+" and the number's digits; empty when the setting holds no digit.
QString phoneCompact();
QString email();
// WhatsApp's web chat for the number (digits only after the slash); invalid
// when there is no number.
QUrl webChat();
// The version label of the about sheet: "name vcode", either part alone, or "Zelk".
QString versionLabel(const QString& name, const QString& code);
} // namespace SupportContacts
