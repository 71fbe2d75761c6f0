#pragma once
// Dates written with the patterns of the text tables ("EEE d MMMM yyyy",
// "MMM d, yyyy"): the weekday letters become QLocale's, the rest is the same.
#include <QDate>
#include <QDateTime>
#include <QLocale>
#include <QString>

QString formatDatePattern(const QDate& date, const QString& pattern, const QLocale& locale);
// The same for a date and time ("EEEE d MMMM y 'à' HH:mm"); a lone "y" is the full year.
QString formatDateTimePattern(const QDateTime& dateTime, const QString& pattern, const QLocale& locale);
// The first character upper-cased, the rest kept ("mars 2026" → "Mars 2026").
QString capitalizeFirst(const QString& text);
