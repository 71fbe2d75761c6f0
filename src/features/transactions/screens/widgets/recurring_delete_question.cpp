/*
 * Builds the wording of the confirmation asked before a rule is deleted, in French or English.
 * Both questions start from withButtons(), which fills just the button labels, then set their own
 * title and message. The variant that takes a rule looks at its frequency alone and passes
 * repeating rules on to the other.
 */
#include "features/transactions/screens/widgets/recurring_delete_question.h"

namespace {
ConfirmDialog::Spec withButtons(bool french)
{
    return {.cancel = french ? QStringLiteral("Annuler") : QStringLiteral("Cancel"),
            .confirm = french ? QStringLiteral("Supprimer") : QStringLiteral("Delete")};
}
} // namespace

ConfirmDialog::Spec recurringDeleteQuestion(const RecurringTransaction& rule, bool french)
{
    // Just the exact text "once" reaches the one-off wording. A rule with any other frequency,
    // even an unrecognised one, gets the recurrence question.
    if (rule.frequency != u"once")
        return recurrenceDeleteQuestion(french);
    ConfirmDialog::Spec spec = withButtons(french);
    spec.title = french ? QStringLiteral("Supprimer cette transaction prévue ?")
                        : QStringLiteral("Delete this planned transaction?");
    spec.message =
        french ? QStringLiteral("Elle ne sera pas enregistrée.") : QStringLiteral("It will not be recorded.");
    return spec;
}

ConfirmDialog::Spec recurrenceDeleteQuestion(bool french)
{
    ConfirmDialog::Spec spec = withButtons(french);
    spec.title =
        french ? QStringLiteral("Supprimer la récurrence ?") : QStringLiteral("Delete this recurrence?");
    spec.message = french
                       ? QStringLiteral("Les prochaines échéances ne seront plus créées. Les transactions "
                                        "déjà enregistrées sont conservées.")
                       : QStringLiteral("Future occurrences will no longer be created. Transactions already "
                                        "recorded are kept.");
    return spec;
}
