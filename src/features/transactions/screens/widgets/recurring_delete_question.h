#pragma once
// The question before a stored rule is deleted, from its row or its edit
// sheet: a one-off planned transaction is "not recorded", a recurrence stops
// making occurrences and keeps the recorded ones.
#include "features/transactions/models/recurring_transaction.h"
#include "ui/widgets/confirm_dialog.h"

ConfirmDialog::Spec recurringDeleteQuestion(const RecurringTransaction& rule, bool french);
