#pragma once
// Where the help sheet sends the user: settings of the build.
#include <QString>

namespace SupportContacts {
inline const QString kPhoneDisplay = QStringLiteral("+33 6 44 61 20 59");
inline const QString kPhoneCompact = QStringLiteral("+33644612059");
inline const QString kEmail = QStringLiteral("support@zelk.app");
// WhatsApp's web chat for the number (digits only after the slash).
inline const QString kWebChat = QStringLiteral("https://wa.me/33644612059");
// The version label of the about sheet: "name vcode", either part alone, or "Zelk".
QString versionLabel(const QString& name, const QString& code);
} // namespace SupportContacts
