#pragma once
// The question before a stored rule is deleted. From its row, a one-off
// planned transaction is "not recorded" and a recurrence stops making
// occurrences and keeps the recorded ones; the edit sheet asks the recurrence
// question for every rule.
#include "features/transactions/models/recurring_transaction.h"
#include "ui/widgets/confirm_dialog.h"

ConfirmDialog::Spec recurringDeleteQuestion(const RecurringTransaction& rule, bool french);
ConfirmDialog::Spec recurrenceDeleteQuestion(bool french);
