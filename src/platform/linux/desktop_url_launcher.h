/*
 * Declares the launcher that opens links and PDFs through the desktop.
 */
#pragma once
#include "core/platform/url_launcher.h"

class DesktopUrlLauncher : public UrlLauncher {
public:
    bool openUrl(const QUrl& url) override;
    bool openLocalPdf(const QString& path) override;
};
