/*
 * Parses the key=value configuration and holds the one installed copy. Start-up loads a file and
 * passes the result to setCurrent(); until then current() returns an empty configuration.
 */
#include "core/config/app_config.h"

#include <QFile>

AppConfig AppConfig::parse(const QString& text)
{
    AppConfig config;
    for (const QString& rawLine : text.split(u'\n')) {
        const QString line = rawLine.trimmed();
        if (line.isEmpty() || line.startsWith(u'#'))
            continue;
        const qsizetype eq = line.indexOf(u'=');
        // Skips a line without "=" (-1) and one with no key before it (0). The first "=" splits,
        // so "A=b=c" gives "b=c" for A.
        if (eq <= 0)
            continue;
        const QString key = line.left(eq).trimmed();
        QString value = line.mid(eq + 1).trimmed();
        // Strips one matching pair of quotes, after the trimming, so blanks inside them survive. A
        // lone quote has size 1 and stays.
        if (value.size() >= 2 && (value.front() == u'"' || value.front() == u'\'') && value.back() == value.front())
            value = value.mid(1, value.size() - 2);
        // A repeated key keeps its last value.
        config.m_values.insert(key, value);
    }
    if (config.m_values.isEmpty())
        throw ConfigurationError("the configuration file .env is empty");
    return config;
}

AppConfig AppConfig::loadFile(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        throw ConfigurationError("the configuration file .env is missing (" + path.toStdString() + ")");
    return parse(QString::fromUtf8(file.readAll()));
}

namespace {
AppConfig& installed()
{
    static AppConfig config;
    return config;
}
} // namespace

const AppConfig& AppConfig::current()
{
    return installed();
}

void AppConfig::setCurrent(AppConfig config)
{
    // Assigned in place, so references obtained from current() see the new values.
    installed() = std::move(config);
}

QString AppConfig::apiUrl() const
{
    QString url = value(QStringLiteral("API_URL"));
#ifndef NDEBUG
    if (url.isEmpty())
        url = QString::fromLatin1(kDevelopmentApiUrl);
#endif
    // Removes repeated slashes too, so callers can append a path starting with "/".
    while (url.endsWith(u'/'))
        url.chop(1);
    return url;
}
