/*
 * Turns a stored avatar value into a loadable address, or nothing when it is blank or a file URL.
 */
#include "core/utils/avatar_url.h"

#include "core/config/app_config.h"

#include <QUrl>

std::optional<QString> avatarUrlFrom(const std::optional<QString>& stored)
{
    if (!stored || stored->trimmed().isEmpty())
        return std::nullopt;
    const QString text = stored->trimmed();
    const QUrl url(text);
    if (url.isValid()) {
        const QString scheme = url.scheme().toLower();
        if ((scheme == u"http" || scheme == u"https") && !url.host().isEmpty())
            return text;
        if (scheme == u"file")
            return std::nullopt;
    }
    // One trailing slash is dropped and a leading one added when missing, so a base ending in
    // "/api/" and "img/a.png" join as "/api/img/a.png".
    QString base = AppConfig::current().apiUrl().trimmed();
    if (base.endsWith(u'/'))
        base.chop(1);
    return base + (text.startsWith(u'/') ? text : u'/' + text);
}
