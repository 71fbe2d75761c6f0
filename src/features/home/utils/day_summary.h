#pragma once
// One calendar day's money movements per currency: what went out and what
// came in, for the desktop home's today block. Pure: reads no state.
#include "features/transactions/models/transaction.h"

#include <QDateTime>
#include <QList>
#include <QString>

struct DayTotals {
    QString devise;
    double spent = 0;
    double received = 0;
    bool operator==(const DayTotals&) const = default;
};

// The totals of the local calendar day of `moment` (from its 00:00 to the next
// day's 00:00, so 23 or 25 hours when the clock changes), one entry per wallet
// currency, the currency with the most counted transactions first (ties in the
// order first met). Rows without a wallet currency, or moving nothing, are
// left out; pending rows count like any other.
QList<DayTotals> buildDaySummary(const TransactionRefs& transactions, const QDateTime& moment);
