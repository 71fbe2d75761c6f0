#pragma once
// Instants shown as local time, cheaply. Asking the system for the local
// offset of every row of a long list is slow (a system call per conversion),
// so the offset is looked up once per UTC day and kept; a day in which the
// offset changes (a daylight-saving switch) asks the system for each instant.
// The result carries the local offset in force at that instant: its date(),
// time() and toString() are the local wall time, and it compares and converts
// like any other QDateTime.
#include <QDateTime>

namespace LocalTime {
QDateTime fromEpochMs(qint64 msecsSinceEpoch);
// The same instant in local time; an invalid date-time stays invalid.
QDateTime toLocal(const QDateTime& dateTime);
// The instant whose local wall time is `date` and `time` (a zone-less text
// read as local time), without a system call when the day's offset is known.
// A wall time that a daylight-saving switch repeats is resolved by QDateTime;
// one that it skips gives the instant one offset away (still valid).
QDateTime fromLocalWallTime(const QDate& date, const QTime& time);
// Forgets the kept offsets (after the system's time zone changed).
void resetCache();
} // namespace LocalTime
