/*
 * Translates the text tables' date patterns into QLocale's before formatting; both format
 * functions start with qtPatternOf, and the date-time one then also expands the year.
 */
#include "core/utils/date_pattern.h"

#include <QRegularExpression>

namespace {
// Copies the text between weekday runs unchanged: "EEE d MMMM" becomes "ddd d MMMM", and "EEEE d"
// becomes "dddd d".
QString qtPatternOf(const QString& pattern)
{
    // Weekday names: EEEE (full) and E to EEE (short) are dddd and ddd for QLocale.
    static const QRegularExpression weekday(QStringLiteral("E+"));
    QString qtPattern;
    qsizetype last = 0;
    for (auto it = weekday.globalMatch(pattern); it.hasNext();) {
        const QRegularExpressionMatch match = it.next();
        qtPattern += pattern.mid(last, match.capturedStart() - last);
        qtPattern += match.capturedLength() >= 4 ? QStringLiteral("dddd") : QStringLiteral("ddd");
        last = match.capturedEnd();
    }
    qtPattern += pattern.mid(last);
    return qtPattern;
}
} // namespace

QString formatDatePattern(const QDate& date, const QString& pattern, const QLocale& locale)
{
    return locale.toString(date, qtPatternOf(pattern));
}

QString formatDateTimePattern(const QDateTime& dateTime, const QString& pattern, const QLocale& locale)
{
    // Outside quotes, a "y" that stands alone is the year in full.
    QString qtPattern;
    // QLocale would print a lone "y" as a letter. Thus "d MMMM y" becomes "d MMMM yyyy", while
    // "yy" and "yyyy" stay as they are.
    const QString source = qtPatternOf(pattern);
    bool quoted = false;
    for (qsizetype i = 0; i < source.size(); ++i) {
        const QChar c = source[i];
        // Quotes are copied as well, since QLocale needs them to keep the literal text; a doubled
        // quote toggles twice and leaves the state unchanged.
        if (c == u'\'')
            quoted = !quoted;
        const bool lone = c == u'y' && (i == 0 || source[i - 1] != u'y') &&
                          (i + 1 == source.size() || source[i + 1] != u'y');
        qtPattern += !quoted && lone ? QStringLiteral("yyyy") : QString(c);
    }
    return locale.toString(dateTime, qtPattern);
}

QString capitalizeFirst(const QString& text)
{
    if (text.isEmpty())
        return text;
    return text.left(1).toUpper() + text.mid(1);
}
