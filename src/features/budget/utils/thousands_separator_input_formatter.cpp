/*
 * Strips the edited text to plain digits, checks it, then groups the whole part anew, or gives
 * back the previous value when the check fails.
 */
#include "features/budget/utils/thousands_separator_input_formatter.h"

#include "features/budget/utils/budget_formats.h"

#include <QRegularExpression>
#include <algorithm>

ThousandsSeparatorInputFormatter::Value
ThousandsSeparatorInputFormatter::formatEditUpdate(const Value& previous, const Value& next)
{
    if (next.text.isEmpty())
        return next;
    QString cleaned = next.text;
    // Old blanks go first, so "1 2345" is read as "12345" and regrouped as "12 345".
    cleaned.remove(u' ').replace(u',', u'.');
    // Unfinished input such as "12." or ".5" passes; "1.234" does not.
    static const QRegularExpression kAmount(QStringLiteral("^\\d*\\.?\\d{0,2}$"));
    if (!kAmount.match(cleaned).hasMatch())
        return previous;
    const int point = cleaned.indexOf(u'.');
    const QString whole = point < 0 ? cleaned : cleaned.left(point);
    QString result = BudgetFormats::groupDigits(whole);
    if (point >= 0)
        result += u'.' + cleaned.mid(point + 1);
    const int cursor = std::clamp(next.cursor + int(result.size() - cleaned.size()), 0, int(result.size()));
    return {result, cursor};
}
