/*
 * Builds the amount, period and date texts of the budget screens. The amount functions set the
 * sign apart before grouping digits, and the time functions share one rule: the platform clock's
 * zone when there is a clock, the system's otherwise.
 */
#include "features/budget/utils/budget_formats.h"

#include "core/localization/text_tables.h"
#include "core/platform/clock.h"
#include "core/platform/platform_registry.h"
#include "core/utils/format_zelk_amount.h"
#include "core/utils/group_thousands.h"

#include <QLocale>
#include <algorithm>
#include <cmath>

QString BudgetFormats::frenchAmount(const QString& currency, double value)
{
    // Formatted without its sign, which is put back below only if some digit is not 0.
    QString text = formatZelkAmount(currency, std::fabs(value));
    text.replace(u' ', QChar(0x202F)).replace(u'.', u',');
    // No minus before a value that reads as zero.
    const bool negative =
        value < 0 && std::any_of(text.begin(), text.end(), [](QChar c) { return c.isDigit() && c != u'0'; });
    return negative ? QLocale(QLocale::French, QLocale::France).negativeSign() + text : text;
}

QString BudgetFormats::groupDigits(const QString& digits)
{
    return groupThousands(digits);
}

QString BudgetFormats::periodName(BudgetPeriode periode, bool french)
{
    // The table's keys are the wire names.
    return zelkText(french, BudgetPeriodes::name(periode));
}

QString BudgetFormats::amountFull(double value)
{
    const QString fixed = QString::number(value, 'f', 2);
    QString whole = fixed.section(u'.', 0, 0);
    // The sign is taken off so that it is not grouped as a digit: -1234.5 becomes "-1234" and
    // "50", then "-1 234.50".
    const bool negative = whole.startsWith(u'-');
    if (negative)
        whole.remove(0, 1);
    return (negative ? QStringLiteral("-") : QString()) + groupThousands(whole) + u'.' +
           fixed.section(u'.', 1, 1);
}

QString BudgetFormats::amountForInput(double value)
{
    QString text = amountFull(value);
    // Only a whole amount is shortened: 1234 gives "1 234", while 1234.5 stays "1 234.50".
    if (text.endsWith(QStringLiteral(".00")))
        text.chop(3);
    return text;
}

QDateTime BudgetFormats::now()
{
    if (const auto& clock = Platform::current().clock)
        return clock->now().toTimeZone(clock->timeZone());
    return QDateTime::currentDateTime();
}

QDateTime BudgetFormats::toLocal(const QDateTime& value)
{
    if (const auto& clock = Platform::current().clock)
        return value.toTimeZone(clock->timeZone());
    return value.toLocalTime();
}

QDate BudgetFormats::writtenDate(const QDateTime& value)
{
    return value.date();
}
