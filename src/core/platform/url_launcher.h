#pragma once
// Opens addresses outside the app. Only https, http and mailto are ever opened.
#include <QFile>
#include <QUrl>

class UrlLauncher {
public:
    virtual ~UrlLauncher() = default;
    // False when the scheme is refused or nothing could open the address.
    virtual bool openUrl(const QUrl& url) = 0;
    // Hands a PDF file of this computer to the system's PDF application. False
    // when the file is not a PDF (by its first bytes) or nothing could open it;
    // no other kind of local file is ever handed over.
    virtual bool openLocalPdf(const QString& path) = 0;
    static bool isPdfFile(const QString& path)
    {
        QFile file(path);
        return file.open(QIODevice::ReadOnly) && file.read(5) == "%PDF-";
    }

    static bool isAllowedScheme(const QUrl& url)
    {
        const QString scheme = url.scheme().toLower();
        return url.isValid() && (scheme == u"https" || scheme == u"http" || scheme == u"mailto");
    }
};
