#include "features/budget/utils/budget_formats.h"

#include "core/localization/text_tables.h"
#include "core/platform/clock.h"
#include "core/platform/platform_registry.h"
#include "core/utils/group_thousands.h"

#include <QLocale>
#include <cmath>

QString BudgetFormats::wholeFrench(double value)
{
    const double rounded = std::round(value);
    const QString digits = QString::number(std::fabs(rounded), 'f', 0);
    const QString text = groupThousands(digits, QChar(0x202F));
    return rounded < 0 ? QLocale(QLocale::French, QLocale::France).negativeSign() + text : text;
}

QString BudgetFormats::sectionAmount(const QString& currency, double value)
{
    if (currency == u"MGA")
        return wholeFrench(value);
    const double cents = std::round(value * 100) / 100;
    QString fixed = QString::number(std::fabs(cents), 'f', 2);
    QString whole = fixed.section(u'.', 0, 0);
    QString decimals = fixed.section(u'.', 1, 1);
    while (decimals.endsWith(u'0'))
        decimals.chop(1);
    QString text = groupThousands(whole, QChar(0x202F));
    if (!decimals.isEmpty())
        text += u',' + decimals;
    return cents < 0 ? QLocale(QLocale::French, QLocale::France).negativeSign() + text : text;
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
    const bool negative = whole.startsWith(u'-');
    if (negative)
        whole.remove(0, 1);
    return (negative ? QStringLiteral("-") : QString()) + groupThousands(whole) + u'.' +
           fixed.section(u'.', 1, 1);
}

QString BudgetFormats::amountWhole(double value)
{
    return amountFull(value).section(u'.', 0, 0);
}

QString BudgetFormats::amountForInput(double value)
{
    QString text = amountFull(value);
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
