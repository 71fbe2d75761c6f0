/*
 * Decides whether an address belongs to the configured API server, reading the API address from
 * the configuration at each call.
 */
#include "core/network/api_origin.h"

#include "core/config/app_config.h"

namespace {
int effectivePort(const QUrl& url)
{
    const QString scheme = url.scheme().toLower();
    // A port written in the address wins over the default, so an https address matches the same
    // one with :443 spelled out.
    return url.port(scheme == u"https" || scheme == u"wss" ? 443 : 80);
}

// ws and wss reach the same server as http and https (the sockets).
QString schemeFamily(const QUrl& url)
{
    const QString scheme = url.scheme().toLower();
    if (scheme == u"wss")
        return QStringLiteral("https");
    if (scheme == u"ws")
        return QStringLiteral("http");
    return scheme;
}
} // namespace

bool ApiOrigin::matches(const QUrl& url)
{
    const QUrl api(AppConfig::current().apiUrl());
    // Without a usable API host nothing matches; two empty hosts would otherwise compare equal.
    if (!api.isValid() || api.host().isEmpty() || !url.isValid())
        return false;
    return schemeFamily(url) == schemeFamily(api) &&
           url.host().compare(api.host(), Qt::CaseInsensitive) == 0 &&
           effectivePort(url) == effectivePort(api);
}
