#include "core/utils/local_time.h"

#include <QHash>

namespace {
constexpr qint64 kDayMs = 86'400'000;
constexpr int kVaries = 1 << 30; // no offset is that large

// Only touched from the UI event loop, as every reader of the rows.
QHash<qint64, int>& dayOffsets()
{
    static QHash<qint64, int> offsets;
    return offsets;
}

int systemOffset(qint64 msecs)
{
    return QDateTime::fromMSecsSinceEpoch(msecs, Qt::LocalTime).offsetFromUtc();
}

qint64 floorDiv(qint64 a, qint64 b)
{
    const qint64 q = a / b;
    return (a % b != 0 && (a < 0) != (b < 0)) ? q - 1 : q;
}
} // namespace

namespace LocalTime {

QDateTime fromEpochMs(qint64 msecsSinceEpoch)
{
    const qint64 day = floorDiv(msecsSinceEpoch, kDayMs);
    auto it = dayOffsets().constFind(day);
    if (it == dayOffsets().constEnd()) {
        const int first = systemOffset(day * kDayMs);
        const int last = systemOffset(day * kDayMs + kDayMs - 1);
        it = dayOffsets().insert(day, first == last ? first : kVaries);
    }
    const int offset = *it == kVaries ? systemOffset(msecsSinceEpoch) : *it;
    return QDateTime::fromMSecsSinceEpoch(msecsSinceEpoch, Qt::OffsetFromUTC, offset);
}

QDateTime toLocal(const QDateTime& dateTime)
{
    if (!dateTime.isValid())
        return dateTime;
    return fromEpochMs(dateTime.toMSecsSinceEpoch());
}

QDateTime fromLocalWallTime(const QDate& date, const QTime& time)
{
    if (!date.isValid() || !time.isValid())
        return QDateTime(date, time);
    // The wall time read as UTC, shifted by the offset in force around it: when
    // the instant found has that same offset, its wall time is the one asked.
    const qint64 wall = QDateTime(date, time, Qt::UTC).toMSecsSinceEpoch();
    const int guess = fromEpochMs(wall).offsetFromUtc();
    const QDateTime candidate = fromEpochMs(wall - qint64(guess) * 1000);
    if (candidate.offsetFromUtc() == guess)
        return candidate;
    // Near a switch: the system decides, and a wall time that the switch
    // skips (which QDateTime leaves invalid) becomes the instant an offset
    // away, so that a stored date is never lost.
    const QDateTime system(date, time, Qt::LocalTime);
    return system.isValid() ? toLocal(system) : candidate;
}

void resetCache()
{
    dayOffsets().clear();
}

} // namespace LocalTime
