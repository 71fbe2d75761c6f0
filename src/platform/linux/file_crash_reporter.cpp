/*
 * Writes each recorded error to a text file of its own while collection is enabled. recordError()
 * builds the whole report in memory, passes it through redact() and only then writes it. A step
 * that fails ends the call without telling the caller.
 */
#include "platform/linux/file_crash_reporter.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QSaveFile>

FileCrashReporter::FileCrashReporter(QString directory) : m_directory(std::move(directory)) {}

QString FileCrashReporter::redact(QString text)
{
    // The group keeps the prefix, so "Bearer abc" becomes "Bearer [redacted]".
    static const QRegularExpression bearer(QStringLiteral(R"((Bearer\s+)[^\s"',;]+)"),
                                           QRegularExpression::CaseInsensitiveOption);
    static const QRegularExpression jwt(QStringLiteral(R"(eyJ[\w-]+\.[\w-]+\.[\w-]*)"));
    // Takes assignments and JSON alike: "password":"x1" keeps its name and quotes and loses only
    // x1.
    static const QRegularExpression named(
        QStringLiteral(R"re(((?:access_?token|token|password|secret|salt|hash|code)"?\s*[:=]\s*"?)[^\s"',;}&]+)re"),
        QRegularExpression::CaseInsensitiveOption);
    text.replace(bearer, QStringLiteral("\\1[redacted]"));
    text.replace(jwt, QStringLiteral("[redacted]"));
    text.replace(named, QStringLiteral("\\1[redacted]"));
    return text;
}

void FileCrashReporter::recordError(const QString& message, const QString& stack, bool fatal)
{
    if (!m_enabled)
        return;
    QDir dir(m_directory);
    if (!dir.mkpath(QStringLiteral(".")))
        return;
    QFile::setPermissions(m_directory, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    const QDateTime now = QDateTime::currentDateTimeUtc();
    // The sequence number keeps two reports of the same millisecond apart.
    const QString name = QStringLiteral("%1-%2.txt").arg(now.toString(QStringLiteral("yyyyMMdd-HHmmsszzz"))).arg(++m_sequence);
    // The report appears under its final name only on commit(), so a half-written one is never
    // left there.
    QSaveFile file(dir.filePath(name));
    if (!file.open(QIODevice::WriteOnly))
        return;
    // One arg() call fills all four places in a single pass, so a "%1" inside the message stays as
    // it is.
    QString report = QStringLiteral("time: %1\nfatal: %2\nerror: %3\n\n%4")
                         .arg(now.toString(Qt::ISODateWithMs), fatal ? QStringLiteral("true") : QStringLiteral("false"),
                              message, stack);
    file.write(redact(report).toUtf8());
    file.commit();
}
