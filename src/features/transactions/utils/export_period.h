#pragma once
// The periods a transactions export offers, and which transactions each keeps:
// those dated (in local time) from the period's first day on, future ones
// included; pending local entries never.
#include "features/transactions/models/transaction.h"

#include <QDate>
#include <QList>
#include <QString>
#include <QTimeZone>
#include <optional>

enum class ExportPeriod { thisMonth, lastThreeMonths, thisYear, all };

// The text-table key of the period's label ("export_period_this_month", …).
QString exportPeriodLabelKey(ExportPeriod period);
// The first day kept, counted from `today`; nothing for the whole history.
std::optional<QDate> exportPeriodFirstDay(ExportPeriod period, const QDate& today);
// The rows of `transactions` that the period keeps, in their order.
QList<Transaction> transactionsForExport(const QList<Transaction>& transactions, ExportPeriod period,
                                         const QDate& today, const QTimeZone& zone);
// "zelk-operations-2026-03-14.csv": the name the save dialog proposes.
QString exportFileName(const QDate& today);
