/*
 * Hands links and local PDF files to the desktop's default programs; what fails the check returns
 * false unopened.
 */
#include "platform/linux/desktop_url_launcher.h"

#include <QDesktopServices>

bool DesktopUrlLauncher::openUrl(const QUrl& url)
{
    return isAllowedScheme(url) && QDesktopServices::openUrl(url);
}

bool DesktopUrlLauncher::openLocalPdf(const QString& path)
{
    return isPdfFile(path) && QDesktopServices::openUrl(QUrl::fromLocalFile(path));
}
