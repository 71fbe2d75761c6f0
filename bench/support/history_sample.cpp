/*
 * Runs the node generator once per row count and keeps its output in a static hash; the parsed
 * rows are built from those bytes and kept the same way. One fixed instant goes to the generator
 * and comes back from now(), so dates and filters agree. Use a returned reference before asking
 * for a new count, as an insertion may move the stored values.
 */
#include "history_sample.h"

#include "features/transactions/models/transaction_rows.h"

#include <QDateTime>
#include <QHash>
#include <QProcess>
#include <cstdio>
#include <cstdlib>

namespace {
const char* kNow = "2026-03-14T12:00:00Z";
}

namespace HistorySample {
const QByteArray& json(int count)
{
    static QHash<int, QByteArray> built;
    if (const auto it = built.constFind(count); it != built.constEnd())
        return *it;
    QProcess node;
    node.start(QStringLiteral("node"), {QStringLiteral(ZELK_SOURCE_DIR "/server/src/history_sample.js"),
                                        QStringLiteral("--count"), QString::number(count),
                                        QStringLiteral("--now"), QString::fromLatin1(kNow)});
    // A false wait covers a node that could not start as well as a timeout; the exit code catches
    // a script that ran and failed.
    if (!node.waitForFinished(120'000) || node.exitCode() != 0) {
        std::fprintf(stderr, "the history sample generator failed: %s\n", node.readAllStandardError().constData());
        std::abort();
    }
    return *built.insert(count, node.readAllStandardOutput());
}

const QList<Transaction>& rows(int count)
{
    static QHash<int, QList<Transaction>> read;
    if (const auto it = read.constFind(count); it != read.constEnd())
        return *it;
    return *read.insert(count, TransactionRows::read(json(count)).rows());
}

QDateTime now()
{
    return QDateTime::fromString(QString::fromLatin1(kNow), Qt::ISODate);
}
} // namespace HistorySample
