#pragma once
// Amounts of the guided setup: how a typed opening balance is filtered and
// grouped while it is typed, how amounts are written on the recap and done
// pages, and the totals per currency of a list of planned wallets.
#include "core/utils/text_editing_value.h"
#include "features/guided_setup/models/setup_entry.h"

#include <QList>
#include <QPair>
#include <QString>

// "#,##0.00" when the value has a fraction, else "#,##0", with spaces for the
// thousands: 1234567 → "1 234 567", 1234.5 → "1 234.50".
QString formatSetupAmount(double value);

// The typed amount, or 0 when it holds none.
double setupEntryAmount(const SetupEntry& entry);

// Sums per currency, the currencies in the order in which they first occur.
QList<QPair<QString, double>> setupTotals(const QList<SetupEntry>& entries);

// An edit of an amount field: only digits, spaces, "." and "," are kept, then
// the whole part is grouped by three and the caret follows the digits.
TextEditingValue filterSetupAmount(const TextEditingValue& edited);
