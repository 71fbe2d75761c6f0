#pragma once
// The product's privacy policy. It opens in the system browser (only an https
// address, through the platform's URL opener); when nothing opens it, the
// screen that asked shows an error message and stays as it was.
#include <QUrl>

class QWidget;

namespace PrivacyPolicy {
// The web site of the build ("WEBSITE_URL" of the configuration, https://zelk.app
// when unset) with the path "/privacy".
QUrl address();
// Opens the page; false (and a red message over `context`) when it could not.
bool open(QWidget* context);
} // namespace PrivacyPolicy
