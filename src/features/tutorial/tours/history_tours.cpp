/*
 * Builds three guided tours as plain data: an id, then an ordered list of steps, each with a title
 * and a body in French and English. A caller passes a holder of control names; keyOf wraps it in a
 * small reader, and the steps that point at a control take their target through that reader.
 * Nothing is cached or shared: each call builds a new tour from the holder it gets and returns it
 * by value. Screens find a tour by its id, so an id changed here has to change where it is asked
 * for.
 */
#include "features/tutorial/tours/history_tours.h"

namespace {
// Returns a lambda that reads one QString of the holder, chosen by a pointer to member. With a
// TransactionListTutorialKeys left at its defaults, at(&TransactionListTutorialKeys::month) gives
// "tuto-list-month"; with a null holder the same call gives an empty QString, so the names written
// in the struct play no part. Keys is deduced from the argument, which lets one template serve the
// three holder types.
template <typename Keys> auto keyOf(const Keys* keys)
{
    // The capture copies the pointer, not the holder, so the lambda may be called only while the
    // holder exists; here it is used up inside the tour function that made it. The null test has
    // to come before ->*, which is undefined on a null pointer. The result is a QString of its
    // own, not a reference into the holder.
    return [keys](QString Keys::*member) { return keys ? keys->*member : QString(); };
}
} // namespace

// Seven steps: the three filters, then the totals they drive, the table, the ↻ mark and the search
// box. Six read a target from the holder; the ↻ step names none, as the holder has no key for that
// icon. The order of the list is the step order, so moving a block moves the step.
TutorialTour transactionsListTour(const TransactionListTutorialKeys* keys)
{
    // The day calendar has no step on the desktop.
    const auto at = keyOf(keys);
    // The outer braces fill the tour in order: id, then steps. Titles and bodies are pairs, French
    // first and English second; swapped texts would still compile. Designators have to follow the
    // declaration order of the step's members, so target stays between body and padding. The
    // quoted pieces inside one QStringLiteral are joined with nothing between them: the space
    // ending "ou " is what keeps it apart from "cette année".
    return {
        QStringLiteral("transactions_list"),
        {
            {.title = {QStringLiteral("La période"), QStringLiteral("The period")},
             .body = {QStringLiteral("Tout l'historique, ce mois-ci, le mois dernier, les 3 derniers mois ou "
                                     "cette année : le tableau et les totaux suivent ce choix."),
                      QStringLiteral("All dates, this month, last month, the last 3 months or this year: the "
                                     "table and the totals follow this choice.")},
             .target = at(&TransactionListTutorialKeys::month),
             .padding = 4,
             .radius = 20},
            {.title = {QStringLiteral("Le type d'opération"), QStringLiteral("The kind of transaction")},
             .body = {QStringLiteral("Affichez seulement les dépenses, les revenus ou les transferts."),
                      QStringLiteral("Show only expenses, income or transfers.")},
             .target = at(&TransactionListTutorialKeys::kind),
             .padding = 4,
             .radius = 20},
            {.title = {QStringLiteral("Un portefeuille à la fois"), QStringLiteral("One wallet at a time")},
             .body = {QStringLiteral("Filtrez par portefeuille pour ne voir que ses opérations. Les "
                                     "transferts reçus y apparaissent en entrées. Cliquer sur un compte dans "
                                     "la barre latérale fait la même chose."),
                      QStringLiteral("Filter by wallet to see only its transactions. Received transfers show "
                                     "there as money in. Clicking an account in the sidebar does the same.")},
             .target = at(&TransactionListTutorialKeys::wallets),
             .padding = 4,
             .radius = 20},
            {.title = {QStringLiteral("Entrées et sorties"), QStringLiteral("Money in and out")},
             .body = {QStringLiteral("Les totaux des opérations affichées, par devise : ils suivent vos "
                                     "filtres. Un transfert entre vos portefeuilles n'y compte pas."),
                      QStringLiteral("The totals of the transactions shown, per currency: they follow your "
                                     "filters. A transfer between your wallets doesn't count.")},
             .target = at(&TransactionListTutorialKeys::summary),
             .padding = 4,
             .radius = 20},
            {.title = {QStringLiteral("Le tableau des opérations"), QStringLiteral("The transactions table")},
             .body = {QStringLiteral("Les opérations sont regroupées par jour. Cliquez sur une ligne pour "
                                     "voir son détail, la modifier ou la supprimer."),
                      QStringLiteral("Transactions are grouped by day. Click a row to see its details, edit "
                                     "it or delete it.")},
             .target = at(&TransactionListTutorialKeys::firstRow),
             .padding = 2},
            {.title = {QStringLiteral("Opérations automatiques"), QStringLiteral("Automatic transactions")},
             .body = {QStringLiteral("L'icône ↻ marque une opération créée par une transaction récurrente. "
                                     "Gérez ces règles dans Profil → Transactions récurrentes."),
                      QStringLiteral("The ↻ icon marks a transaction created by a recurring rule. Manage the "
                                     "rules in Profile → Recurring transactions.")}},
            {.title = {QStringLiteral("Rechercher"), QStringLiteral("Search")},
             .body =
                 {QStringLiteral(
                      "Tapez une description, une catégorie ou un montant : le tableau se filtre à mesure."),
                  QStringLiteral(
                      "Type a description, a category or an amount: the table filters as you type.")},
             .target = at(&TransactionListTutorialKeys::search),
             .padding = 4},
        }};
}

// Three steps, of which only the first reads the holder, whose single member is the search field.
// The other two set no target, so they don't depend on a result row being on screen.
TutorialTour searchTour(const SearchTutorialKeys* keys)
{
    // A null holder costs the tour its target, not its content: the first step gets an empty name
    // and the three steps keep their texts.
    const auto at = keyOf(keys);
    // The second step tells the user that three spellings of 12 000 match and that accents are
    // ignored. Nothing here checks this, so a change in how the search compares text has to be
    // carried into both languages by hand.
    return {
        QStringLiteral("search"),
        {
            {.title = {QStringLiteral("Cherchez dans tout l'historique"),
                       QStringLiteral("Search your whole history")},
             .body =
                 {QStringLiteral("Tapez une description, une catégorie, un portefeuille ou un montant : les "
                                 "résultats s'affichent à mesure."),
                  QStringLiteral(
                      "Type a description, a category, a wallet or an amount: results show as you type.")},
             .target = at(&SearchTutorialKeys::field),
             .padding = 4},
            {.title = {QStringLiteral("Montants et accents"), QStringLiteral("Amounts and accents")},
             .body = {QStringLiteral("« 12 000 », « 12000 » et « 12.000 » trouvent le même montant. Les "
                                     "accents sont ignorés."),
                      QStringLiteral(
                          "“12 000”, “12000” and “12.000” find the same amount. Accents are ignored.")}},
            {.title = {QStringLiteral("Ouvrir un résultat"), QStringLiteral("Open a result")},
             .body = {QStringLiteral("Les résultats sont regroupés par jour. Touchez-en un pour le modifier "
                                     "ou le supprimer."),
                      QStringLiteral("Results are grouped by day. Tap one to edit or delete it.")}},
        }};
}

// Five steps: the first three point at parts of a rule's row, the last two are text only. The row
// names sit on the first rule of the list, so with an empty list no control bears them, even when
// a holder is passed; the tour still contains all five steps.
TutorialTour recurringTour(const RecurringTutorialKeys* keys)
{
    // Names come from the object passed, not from its type: if a screen sets toggle to "x" in its
    // holder, the second step targets "x".
    const auto at = keyOf(keys);
    // The card and the switch get a radius of 20; the menu step sets circle instead and leaves
    // radius out. A member that a step leaves out takes the default of the step type, so a changed
    // default there reaches these steps too.
    return {
        QStringLiteral("recurring"),
        {
            {.title = {QStringLiteral("Vos opérations programmées"),
                       QStringLiteral("Your scheduled transactions")},
             .body = {QStringLiteral("Chaque ligne montre le montant, la règle et la prochaine échéance. "
                                     "Cliquez dessus pour changer montant, heure ou fréquence."),
                      QStringLiteral("Each row shows the amount, the rule and the next occurrence. Click it "
                                     "to change amount, time or frequency.")},
             .target = at(&RecurringTutorialKeys::card),
             .padding = 4,
             .radius = 20},
            {.title = {QStringLiteral("Pause et reprise"), QStringLiteral("Pause and resume")},
             .body = {QStringLiteral("L'interrupteur met la règle en pause. Les échéances manquées pendant "
                                     "la pause ne sont pas rattrapées."),
                      QStringLiteral(
                          "The switch pauses the rule. Occurrences missed while paused are not caught up.")},
             .target = at(&RecurringTutorialKeys::toggle),
             .padding = 6,
             .radius = 20},
            {.title = {QStringLiteral("Supprimer"), QStringLiteral("Delete")},
             .body = {QStringLiteral(
                          "Le menu de la ligne, « Supprimer » : les prochaines échéances ne seront "
                          "plus créées ; celles déjà enregistrées restent dans l'historique."),
                      QStringLiteral("The row's menu, “Delete”: future occurrences stop; those already "
                                     "recorded stay in your history.")},
             .target = at(&RecurringTutorialKeys::deleteButton),
             .padding = 2,
             .circle = true},
            {.title = {QStringLiteral("Mise en pause automatique"), QStringLiteral("Automatic pause")},
             .body =
                 {QStringLiteral("Une règle qui ne peut plus être enregistrée, par exemple parce que son "
                                 "portefeuille a été désactivé, se met en pause toute seule et vous "
                                 "prévient. Réactivez-la ensuite avec l'interrupteur."),
                  QStringLiteral(
                      "A rule that can no longer be recorded, for instance because its wallet was disabled, "
                      "pauses itself and lets you know. Turn it back on afterwards with the switch.")}},
            {.title = {QStringLiteral("En créer une"), QStringLiteral("Create one")},
             .body =
                 {QStringLiteral("En saisissant une dépense, un revenu ou un transfert, touchez « Répéter », "
                                 "ou choisissez une date à venir."),
                  QStringLiteral(
                      "When adding an expense, income or a transfer, tap “Repeat”, or pick a future date.")}},
        }};
}
