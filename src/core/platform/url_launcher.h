#pragma once
// Opens addresses outside the app. Only https, http and mailto are ever opened.
#include <QUrl>

class UrlLauncher {
public:
    virtual ~UrlLauncher() = default;
    // False when the scheme is refused or nothing could open the address.
    virtual bool openUrl(const QUrl& url) = 0;

    static bool isAllowedScheme(const QUrl& url)
    {
        const QString scheme = url.scheme().toLower();
        return url.isValid() && (scheme == u"https" || scheme == u"http" || scheme == u"mailto");
    }
};
