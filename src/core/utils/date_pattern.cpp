#include "core/utils/date_pattern.h"

#include <QRegularExpression>

QString formatDatePattern(const QDate& date, const QString& pattern, const QLocale& locale)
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
    return locale.toString(date, qtPattern);
}

QString capitalizeFirst(const QString& text)
{
    if (text.isEmpty())
        return text;
    return text.left(1).toUpper() + text.mid(1);
}
