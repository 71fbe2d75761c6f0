/*
 * Keeps the named resets in one ordered list and runs them on a session change, after moving the
 * session generation on.
 */
#include "core/services/session_resets.h"

#include "core/services/session_generation.h"

#include <QList>
#include <QPair>
#include <QStringList>
#include <exception>

namespace {
using Entry = QPair<QString, std::function<void()>>;

// Filled while the App library loads and from the UI event loop only.
QList<Entry>& entries()
{
    // Built on first use, so add() also works from another file's static initializer, whatever the
    // initialization order.
    static QList<Entry> list;
    return list;
}
} // namespace

void SessionResets::add(const QString& name, std::function<void()> reset)
{
    for (Entry& entry : entries()) {
        if (entry.first == name) {
            // Replaced in place, so the reset keeps its original position in the running order.
            entry.second = std::move(reset);
            return;
        }
    }
    entries().append({name, std::move(reset)});
}

void SessionResets::run()
{
    SessionGeneration::bump();
    std::exception_ptr first;
    // A copy: a reset may register another one.
    const QList<Entry> resets = entries();
    for (const Entry& entry : resets) {
        try {
            // Calling an empty std::function would throw, so such an entry is skipped.
            if (entry.second)
                entry.second();
        } catch (...) {
            // Later failures are dropped; only the first reaches the caller.
            if (!first)
                first = std::current_exception();
        }
    }
    if (first)
        std::rethrow_exception(first);
}

QStringList SessionResets::names()
{
    QStringList list;
    for (const Entry& entry : entries())
        list.append(entry.first);
    return list;
}
