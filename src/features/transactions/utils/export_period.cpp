/*
 * Turns an export period into its label key and its first day, and filters transactions from that
 * day on.
 */
#include "features/transactions/utils/export_period.h"

QString exportPeriodLabelKey(ExportPeriod period)
{
    switch (period) {
    case ExportPeriod::thisMonth:
        return QStringLiteral("export_period_this_month");
    case ExportPeriod::lastThreeMonths:
        return QStringLiteral("export_period_three_months");
    case ExportPeriod::thisYear:
        return QStringLiteral("export_period_this_year");
    case ExportPeriod::all:
        break;
    }
    return QStringLiteral("export_period_all");
}

std::optional<QDate> exportPeriodFirstDay(ExportPeriod period, const QDate& today)
{
    const QDate monthStart(today.year(), today.month(), 1);
    switch (period) {
    case ExportPeriod::thisMonth:
        return monthStart;
    case ExportPeriod::lastThreeMonths:
        // The current month is one of the three: from 2026-03-14, monthStart is 2026-03-01 and the
        // result is 2026-01-01.
        return monthStart.addMonths(-2);
    case ExportPeriod::thisYear:
        return QDate(today.year(), 1, 1);
    case ExportPeriod::all:
        break;
    }
    return std::nullopt;
}

QList<Transaction> transactionsForExport(const QList<Transaction>& transactions, ExportPeriod period,
                                         const QDate& today, const QTimeZone& zone)
{
    const std::optional<QDate> firstDay = exportPeriodFirstDay(period, today);
    QList<Transaction> kept;
    for (const Transaction& t : transactions) {
        if (t.id < 0)
            continue;
        // The day is taken after moving to the zone: 22:30 UTC on 31 January is already 1 February
        // at +03:00. Without a first day, only the negative ids are left out.
        if (firstDay && t.dateTransaction.toTimeZone(zone).date() < *firstDay)
            continue;
        kept.append(t);
    }
    return kept;
}

QString exportFileName(const QDate& today)
{
    return QStringLiteral("zelk-operations-%1.csv").arg(today.toString(Qt::ISODate));
}
