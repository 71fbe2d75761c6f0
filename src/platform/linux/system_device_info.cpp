/*
 * Finds a name to show for this machine by going down a list of sources until one gives text. The
 * firmware's product name comes first, then the pretty or plain name in os-release, then the word
 * "Linux", so modelName() is never empty. Files are read again on each call, with nothing cached.
 */
#include "platform/linux/system_device_info.h"

#include <QFile>
#include <QSysInfo>

namespace {
// A value of os-release: shell-like, optionally quoted, with backslash escapes.
QString unquoted(QString value)
{
    // Trimming comes first because a line read from the file still ends in its newline, which
    // would hide the closing quote. Quotes are dropped only as a matching pair; a lone backslash
    // at the end stays.
    value = value.trimmed();
    if (value.size() >= 2 && (value.front() == u'"' || value.front() == u'\'') &&
        value.back() == value.front())
        value = value.mid(1, value.size() - 2);
    QString text;
    for (qsizetype i = 0; i < value.size(); ++i) {
        if (value[i] == u'\\' && i + 1 < value.size())
            ++i;
        text += value[i];
    }
    return text.trimmed();
}
} // namespace

SystemDeviceInfo::SystemDeviceInfo(QString productNamePath, QStringList osReleasePaths)
    : m_productNamePath(std::move(productNamePath)), m_osReleasePaths(std::move(osReleasePaths))
{
}

QString SystemDeviceInfo::modelName() const
{
    QFile file(m_productNamePath);
    if (file.open(QIODevice::ReadOnly)) {
        const QString name = QString::fromUtf8(file.readAll()).trimmed();
        if (!name.isEmpty())
            return name;
    }
    return distributionName();
}

QString SystemDeviceInfo::distributionName() const
{
    for (const QString& path : m_osReleasePaths) {
        QFile file(path);
        if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
            continue;
        QString name;
        QString pretty;
        while (!file.atEnd()) {
            const QString line = QString::fromUtf8(file.readLine());
            if (line.startsWith(QLatin1String("PRETTY_NAME=")))
                pretty = unquoted(line.mid(12));
            else if (line.startsWith(QLatin1String("NAME=")))
                name = unquoted(line.mid(5));
        }
        // Checked after the whole file is read, so PRETTY_NAME wins even when NAME stands before
        // it.
        if (!pretty.isEmpty())
            return pretty;
        if (!name.isEmpty())
            return name;
        // Only the first file that opens counts, even if it names nothing; later paths stand in
        // for unreadable ones.
        break;
    }
    // What os-release itself takes when nothing is set.
    return QStringLiteral("Linux");
}

QString SystemDeviceInfo::systemRelease() const
{
    return QSysInfo::prettyProductName();
}
