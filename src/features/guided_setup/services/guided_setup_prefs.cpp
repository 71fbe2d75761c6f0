/*
 * Keeps two values per user in the preferences store and decides from one of them whether the
 * setup was put off too recently to be offered again. `markSkipped` writes the wall time of the
 * platform clock, and `skippedRecently` reads it back in that clock's zone, so writing and parsing
 * must keep to the same form. Both writers finish with `sync()`, and each access throws when the
 * platform has no store.
 */
#include "features/guided_setup/services/guided_setup_prefs.h"

#include "core/platform/clock.h"
#include "core/platform/platform_registry.h"
#include "core/platform/preferences_store.h"

#include <QDateTime>
#include <stdexcept>

namespace {
constexpr qint64 kSkipWindowMs = 24LL * 60 * 60 * 1000;

PreferencesStore& preferences()
{
    const auto& store = Platform::current().preferences;
    if (!store)
        throw std::runtime_error("No preferences store");
    return *store;
}

// Without a platform clock the system time is used, which matches `parseSkipTime` leaving a
// zoneless text in system local time in that case.
QDateTime localNow()
{
    const auto& clock = Platform::current().clock;
    if (!clock)
        return QDateTime::currentDateTime();
    return clock->now().toTimeZone(clock->timeZone());
}

// Any ISO 8601 date and time; a text without a zone is local time.
std::optional<QDateTime> parseSkipTime(const QString& text)
{
    const QString trimmed = text.trimmed();
    QDateTime parsed = QDateTime::fromString(trimmed, Qt::ISODateWithMs);
    if (!parsed.isValid())
        parsed = QDateTime::fromString(trimmed, Qt::ISODate);
    if (!parsed.isValid()) {
        const QDate day = QDate::fromString(trimmed, Qt::ISODate);
        if (day.isValid())
            parsed = day.startOfDay();
    }
    if (!parsed.isValid())
        return std::nullopt;
    // A text without a zone parses as system local time, so 10:00 is taken again as 10:00 in the
    // clock's zone. One with "Z" or an offset keeps its own zone.
    if (parsed.timeSpec() == Qt::LocalTime) {
        const auto& clock = Platform::current().clock;
        if (clock)
            parsed = QDateTime(parsed.date(), parsed.time(), clock->timeZone());
    }
    return parsed;
}
} // namespace

QString GuidedSetupPrefs::skippedAtKey(qint64 userId)
{
    return QStringLiteral("guided_setup_skipped_at_%1").arg(userId);
}

QString GuidedSetupPrefs::doneKey(qint64 userId)
{
    return QStringLiteral("guided_setup_done_%1").arg(userId);
}

void GuidedSetupPrefs::markSkipped(qint64 userId)
{
    PreferencesStore& store = preferences();
    const QDateTime now = localNow();
    // The local wall time, written without a zone designator.
    const QString text = QDateTime(now.date(), now.time()).toString(Qt::ISODateWithMs);
    store.setValue(skippedAtKey(userId), text);
    store.sync();
}

void GuidedSetupPrefs::markDone(qint64 userId)
{
    PreferencesStore& store = preferences();
    store.setValue(doneKey(userId), true);
    // With the skip time gone, `skippedRecently` answers false for this user until the next skip.
    store.remove(skippedAtKey(userId));
    store.sync();
}

bool GuidedSetupPrefs::skippedRecently(qint64 userId)
{
    const std::optional<QString> stored = preferences().getString(skippedAtKey(userId));
    if (!stored)
        return false;
    const std::optional<QDateTime> skippedAt = parseSkipTime(*stored);
    if (!skippedAt)
        return false;
    const qint64 elapsed = skippedAt->msecsTo(localNow());
    // After 23 hours, 82,800,000 is below 86,400,000 and the skip holds; at exactly 24 hours it
    // has ended. A future skip time gives a negative value, which also passes.
    return elapsed < kSkipWindowMs;
}
