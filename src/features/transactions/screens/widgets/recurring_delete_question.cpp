#include "features/transactions/screens/widgets/recurring_delete_question.h"

ConfirmDialog::Spec recurringDeleteQuestion(const RecurringTransaction& rule, bool french)
{
    ConfirmDialog::Spec spec{.cancel = french ? QStringLiteral("Annuler") : QStringLiteral("Cancel"),
                             .confirm = french ? QStringLiteral("Supprimer") : QStringLiteral("Delete")};
    if (rule.frequency == u"once") {
        spec.title = french ? QStringLiteral("Supprimer cette transaction prévue ?")
                            : QStringLiteral("Delete this planned transaction?");
        spec.message = french ? QStringLiteral("Elle ne sera pas enregistrée.")
                              : QStringLiteral("It will not be recorded.");
    } else {
        spec.title =
            french ? QStringLiteral("Supprimer la récurrence ?") : QStringLiteral("Delete this recurrence?");
        spec.message =
            french ? QStringLiteral("Les prochaines échéances ne seront plus créées. Les transactions "
                                    "déjà enregistrées sont conservées.")
                   : QStringLiteral("Future occurrences will no longer be created. Transactions already "
                                    "recorded are kept.");
    }
    return spec;
}
