/*
 * Defines the tours of the planning area and of the budget, goal and subscription screens, and
 * registers them at program start. Each tour is a function-local static, built on the first call
 * and handed out by const reference, so its address stays the same for the whole run.
 * planningSectionTour picks one of three section tours from a number, while the list functions
 * copy tours into a QList for the registry. Targets are fixed here, either as members of key
 * structs or as literals, so no holder is passed in as in the history tours.
 */
#include "features/tutorial/tours/planning_tours.h"

#include "features/tutorial/desk_tutorial_keys.h"
#include "features/tutorial/goals_tutorial_keys.h"
#include "features/tutorial/services/tutorial_registry.h"

// The budget and subscription views and the chat carry their targets under
// these names ("tuto-budget-summary", "tuto-subs-header", …).

const TutorialTour& planningTour()
{
    // Steps 1 and 2 point at the same sidebar entry, with different margins.
    static const TutorialTour tour{
        QStringLiteral("planning"),
        {
            {.title = {QStringLiteral("Planifier"), QStringLiteral("Plan")},
             .body = {QStringLiteral("Vos budgets, vos objectifs et vos abonnements ont chacun leur ligne "
                                     "dans la barre latérale. Cliquez sur une ligne pour ouvrir sa page."),
                      QStringLiteral("Your budgets, goals and subscriptions each have their own row in the "
                                     "sidebar. Click a row to open its page.")},
             .target = DeskTutorialKeys::navBudgets,
             .padding = 6,
             .radius = 18},
            {.title = {QStringLiteral("Budgets"), QStringLiteral("Budgets")},
             .body = {QStringLiteral("Un plafond par catégorie de dépenses : Zelk suit ce qu'il reste et "
                                     "vous prévient avant le dépassement."),
                      QStringLiteral("A limit per spending category: Zelk tracks what is left and warns you "
                                     "before you go over.")},
             .target = DeskTutorialKeys::navBudgets,
             .padding = 4,
             .radius = 12},
            {.title = {QStringLiteral("Objectifs"), QStringLiteral("Goals")},
             .body = {QStringLiteral("Réservez une partie de vos soldes pour un projet. L'argent reste dans "
                                     "vos portefeuilles."),
                      QStringLiteral(
                          "Reserve part of your balances for a project. The money stays in your wallets.")},
             .target = DeskTutorialKeys::navGoals,
             .padding = 4,
             .radius = 12},
            {.title = {QStringLiteral("Abonnements"), QStringLiteral("Subscriptions")},
             .body = {QStringLiteral("Spotify, Netflix, serveur… : prochaines échéances et montants "
                                     "attendus, déduits de vos dépenses."),
                      QStringLiteral("Spotify, Netflix, a server…: next due dates and expected amounts, "
                                     "worked out from your expenses.")},
             .target = DeskTutorialKeys::navSubscriptions,
             .padding = 4,
             .radius = 12},
        }};
    // A reference is fine to return because the static lives until the program ends. Its first
    // construction is guarded by the language, so two threads calling at once still get one
    // finished object. Both languages are stored in it, so one instance serves either.
    return tour;
}

// Seven steps; the alert threshold is the only one without a target. The other six use literal
// names, which have to match those on the budget view character for character: a typo here
// compiles and leaves the step with no control to find. The three button steps, history, refresh
// and create, set circle, and the other steps leave the shape to the defaults.
const TutorialTour& budgetTour()
{
    // Without budgets the figures and the cards are absent: steps 1 and 3 stand centred.
    static const TutorialTour tour{
        QStringLiteral("budget"),
        {
            {.title = {QStringLiteral("Vos budgets en chiffres"), QStringLiteral("Your budgets in numbers")},
             .body =
                 {QStringLiteral(
                      "Quatre repères : le total prévu, ce qui est déjà dépensé, ce qu'il reste, et le "
                      "nombre de budgets dépassés ou en alerte. Les MGA ne sont jamais mélangés aux euros."),
                  QStringLiteral("Four figures: the total planned, what is already spent, what is left, and "
                                 "how many budgets are over or in warning. MGA is never mixed with euros.")},
             .target = QStringLiteral("tuto-budget-summary")},
            {.title = {QStringLiteral("Filtrer les budgets"), QStringLiteral("Filter budgets")},
             .body =
                 {QStringLiteral(
                      "Affichez tous vos budgets, ou seulement ceux en bonne voie, en alerte ou dépassés."),
                  QStringLiteral("Show all your budgets, or only those on track, in warning or over.")},
             .target = QStringLiteral("tuto-budget-filter")},
            {.title = {QStringLiteral("Un budget, une carte"), QStringLiteral("One budget, one card")},
             .body = {QStringLiteral("Reste à dépenser, jauge et pourcentage utilisé, les plus entamés en "
                                     "premier. La jauge avance dès qu'une dépense est enregistrée. Cliquez "
                                     "sur une carte pour voir le détail du budget."),
                      QStringLiteral(
                          "Amount left, gauge and percentage used, the most consumed first. The gauge moves "
                          "as soon as an expense is recorded. Click a card to see the budget in detail.")},
             .target = QStringLiteral("tuto-budget-list")},
            {.title = {QStringLiteral("Le seuil d'alerte"), QStringLiteral("The alert threshold")},
             .body = {QStringLiteral("Au seuil choisi (80 % par défaut), le budget passe « en alerte » et "
                                     "vous recevez une notification. Une autre arrive s'il est dépassé."),
                      QStringLiteral("At the chosen threshold (80% by default), the budget turns “warning” "
                                     "and you get a notification. Another one comes if it is exceeded.")}},
            {.title = {QStringLiteral("L'historique"), QStringLiteral("History")},
             .body = {QStringLiteral(
                          "Retrouvez vos budgets terminés : réussis, dépassés et votre taux de réussite."),
                      QStringLiteral(
                          "Find your finished budgets: successful, exceeded and your success rate.")},
             .target = QStringLiteral("tuto-budget-history"),
             .circle = true},
            {.title = {QStringLiteral("Recalculer"), QStringLiteral("Recalculate")},
             .body = {QStringLiteral("Recalcule tous vos budgets si un chiffre ne semble pas à jour."),
                      QStringLiteral("Recalculates all your budgets if a figure looks out of date.")},
             .target = QStringLiteral("tuto-budget-refresh"),
             .circle = true},
            {.title = {QStringLiteral("Créer un budget"), QStringLiteral("Create a budget")},
             .body = {QStringLiteral("« Nouveau budget » fixe un plafond : choisissez vos portefeuilles, une "
                                     "catégorie et une période."),
                      QStringLiteral(
                          "“New budget” sets a limit: choose your wallets, a category and a period.")},
             .target = QStringLiteral("tuto-budget-create"),
             .circle = true},
        }};
    // The object is const and shared by direct callers, planningSectionTour and budgetTours. A
    // caller that wants to change a step has to copy the tour first.
    return tour;
}

// Eight steps that follow the form from its progress bar to its continue button. Five fields or
// controls of the first stage come after one another, then the period and the alert are told as
// text without a target, since they belong to the form's later stages. The button comes last
// because its text sums up the three stages.
const TutorialTour& createBudgetTour()
{
    // Targets are static members of CreateBudgetTutorialKeys, so a misspelt one fails to compile,
    // unlike the literals in budgetTour. The alert range told here, 50% to 100%, and the 80%
    // default told in budgetTour describe the same setting: 80 has to stay inside the range, and a
    // change to either rule touches both tours, in both languages.
    static const TutorialTour tour{
        QStringLiteral("create_budget"),
        {
            {.title = {QStringLiteral("Trois étapes"), QStringLiteral("Three steps")},
             .body = {QStringLiteral("Montant et catégorie, puis période, puis alerte. Cette barre indique "
                                     "où vous en êtes."),
                      QStringLiteral(
                          "Amount and category, then period, then alert. This bar shows where you are.")},
             .target = CreateBudgetTutorialKeys::progress,
             .padding = 10},
            {.title = {QStringLiteral("Le plafond"), QStringLiteral("The limit")},
             .body = {QStringLiteral("Saisissez le montant à ne pas dépasser sur la période. La devise suit "
                                     "les portefeuilles choisis."),
                      QStringLiteral("Enter the amount not to exceed over the period. The currency follows "
                                     "the chosen wallets.")},
             .target = CreateBudgetTutorialKeys::amount},
            {.title = {QStringLiteral("Un ou plusieurs portefeuilles"),
                       QStringLiteral("One or more wallets")},
             .body = {QStringLiteral("Cochez tous ceux avec lesquels vous payez cette dépense, par exemple "
                                     "MVola et Espèces. Ils doivent avoir la même devise."),
                      QStringLiteral("Tick every wallet you pay this expense with, e.g. MVola and Cash. They "
                                     "must share the same currency.")},
             .target = CreateBudgetTutorialKeys::wallets},
            {.title = {QStringLiteral("Un nom parlant"), QStringLiteral("A clear name")},
             .body = {QStringLiteral(
                          "Par exemple « Courses du mois » : il apparaît dans la liste et dans les alertes."),
                      QStringLiteral("For example “Monthly groceries”: it shows in the list and in alerts.")},
             .target = CreateBudgetTutorialKeys::name},
            {.title = {QStringLiteral("La catégorie suivie"), QStringLiteral("The tracked category")},
             .body =
                 {QStringLiteral("Seules les dépenses de cette catégorie, payées avec ces portefeuilles, "
                                 "comptent dans le budget."),
                  QStringLiteral(
                      "Only expenses in this category, paid with these wallets, count towards the budget.")},
             .target = CreateBudgetTutorialKeys::category},
            {.title = {QStringLiteral("Ensuite : la période"), QStringLiteral("Next: the period")},
             .body = {QStringLiteral("Hebdomadaire, mensuelle, annuelle, ou personnalisée avec le "
                                     "calendrier. Les dates suivent l'heure de votre ordinateur."),
                      QStringLiteral("Weekly, monthly, yearly, or custom with the calendar. Dates follow "
                                     "your computer's time.")}},
            {.title = {QStringLiteral("Enfin : l'alerte"), QStringLiteral("Last: the alert")},
             .body = {QStringLiteral(
                          "Choisissez entre 50 % et 100 % du budget le moment où Zelk vous prévient."),
                      QStringLiteral("Choose between 50% and 100% of the budget when Zelk warns you.")}},
            {.title = {QStringLiteral("Continuer"), QStringLiteral("Continue")},
             .body = {QStringLiteral("Ce bouton s'active une fois l'étape remplie, puis crée le budget à la "
                                     "dernière étape."),
                      QStringLiteral("This button turns on once the step is filled in, then creates the "
                                     "budget at the last step.")},
             .target = CreateBudgetTutorialKeys::next},
        }};
    // planningSectionTour has no case for this tour; it is reached by a direct call or through
    // budgetTours, where it comes second.
    return tour;
}

// Four steps. The first has no target because it explains the idea of reserving before any control
// is shown; the next ones rely on its words "reserved" and "free". Keep it at the head of the
// list, or the header step speaks of free money before the term is explained.
const TutorialTour& goalsTour()
{
    // The three pointed steps set a radius each, 22 for the header, 20 for a card and 28 for the
    // add button, and leave padding to its default. If one of these controls changes its rounding,
    // its number here has to be changed by hand, as nothing ties the two together.
    static const TutorialTour tour{
        QStringLiteral("goals"),
        {
            {.title = {QStringLiteral("Mettez de côté sans déplacer l'argent"),
                       QStringLiteral("Set money aside without moving it")},
             .body = {QStringLiteral("Un objectif réserve une partie du solde de vos portefeuilles, comme "
                                     "une enveloppe. L'argent reste sur MVola, à la banque ou en liquide : "
                                     "Zelk le marque simplement « réservé »."),
                      QStringLiteral(
                          "A goal reserves part of your wallets' balance, like an envelope. The money stays "
                          "on MVola, at the bank or in cash: Zelk simply marks it “reserved”.")}},
            {.title = {QStringLiteral("Votre argent réservé"), QStringLiteral("Your reserved money")},
             .body = {QStringLiteral("Le total mis de côté pour vos objectifs, la cible, ce qu'il reste à "
                                     "réserver et votre progression d'ensemble. Cet argent fait toujours "
                                     "partie de vos soldes, mais n'est plus « libre »."),
                      QStringLiteral("The total set aside for your goals, the target, what is left to set "
                                     "aside and your overall progress. This money is still part of your "
                                     "balances, but is no longer “free”.")},
             .target = GoalsTutorialKeys::header,
             .radius = 22},
            {.title = {QStringLiteral("Un objectif, une carte"), QStringLiteral("One goal, one card")},
             .body =
                 {QStringLiteral(
                      "Progression, échéance et verdict de Zelk : vert « En bonne voie », orange « Serré », "
                      "rouge « Irréaliste ». Cliquez sur une carte pour réserver, libérer ou modifier."),
                  QStringLiteral("Progress, deadline and Zelk’s verdict: green “On track”, orange “Tight”, "
                                 "red “Unrealistic”. Click a card to set aside, release or edit.")},
             .target = GoalsTutorialKeys::card,
             .radius = 20},
            {.title = {QStringLiteral("Nouvel objectif"), QStringLiteral("New goal")},
             .body = {QStringLiteral("Épargne de juin, moniteur, mariage, fonds d'urgence… Indiquez le "
                                     "montant et une date : Zelk calcule combien réserver chaque mois."),
                      QStringLiteral("June savings, a monitor, a wedding, an emergency fund… Enter the "
                                     "amount and a date: Zelk works out how much to reserve each month.")},
             .target = GoalsTutorialKeys::addButton,
             .radius = 28},
        }};
    // The id inside this object is "goals", the same tour that planningSectionTour gives for
    // segment 1; both ways lead to the same object, not to equal copies.
    return tour;
}

// Four steps for one goal: ring, actions, analysis, wallets. The ring step sets circle with a
// padding of 12, the widest margin among these tours. The last step's example adds up to one goal
// funded with 900,000 MGA: 600,000 from MVola and 300,000 in cash. Both amounts are in MGA, in
// keeping with the same-currency rule told in the second step.
const TutorialTour& goalDetailTour()
{
    // A goal that is not active has no analysis card: step 3 stands centred.
    static const TutorialTour tour{
        QStringLiteral("goal_detail"),
        {
            {.title = {QStringLiteral("Où vous en êtes"), QStringLiteral("Where you stand")},
             .body = {QStringLiteral("L'anneau se remplit à chaque réservation. Au montant cible, l'objectif "
                                     "passe « Atteint »."),
                      QStringLiteral("The ring fills up with each reservation. At the target amount, the "
                                     "goal becomes “Achieved”.")},
             .target = GoalsTutorialKeys::ring,
             .padding = 12,
             .circle = true},
            {.title = {QStringLiteral("Réserver ou libérer"), QStringLiteral("Reserve or release")},
             .body =
                 {QStringLiteral(
                      "« Réserver » met de côté une partie d'un portefeuille (même devise). « Libérer » rend "
                      "l'argent disponible. Rien n'est débité : seuls vos soldes « libres » changent."),
                  QStringLiteral(
                      "“Reserve” sets aside part of a wallet (same currency). “Release” makes the money "
                      "available again. Nothing is charged: only your “free” balances change.")},
             .target = GoalsTutorialKeys::actions},
            {.title = {QStringLiteral("L'analyse de Zelk"), QStringLiteral("Zelk's analysis")},
             .body = {QStringLiteral(
                          "Combien réserver par mois, ce que vous mettez réellement de côté (revenus − "
                          "dépenses des 3 derniers mois), la date atteinte à votre rythme et, si c'est trop "
                          "serré, une date réaliste et des dépenses à réduire."),
                      QStringLiteral("How much to reserve per month, what you really save (income − expenses "
                                     "over the last 3 months), the date you'll reach at your pace and, if "
                                     "it's too tight, a realistic date and spending to cut.")},
             .target = GoalsTutorialKeys::plan},
            {.title = {QStringLiteral("Plusieurs portefeuilles"), QStringLiteral("Several wallets")},
             .body = {QStringLiteral("Un objectif peut être financé depuis plusieurs portefeuilles : 600 000 "
                                     "MGA sur MVola et 300 000 MGA en liquide, par exemple."),
                      QStringLiteral("A goal can be funded from several wallets: 600,000 MGA on MVola and "
                                     "300,000 MGA in cash, for example.")},
             .target = GoalsTutorialKeys::wallets},
        }};
    // No argument says which goal is open, so the texts have to hold for any goal. Values of a
    // particular goal can't be put in here, as the static is built once and then reused for the
    // next goal.
    return tour;
}

// Four steps, the first two pointing at the header figures and the table. The other two describe
// the pay button and the listed price, which are found in a subscription's details; they set no
// target, and subscriptionDetailTour points at those controls instead.
const TutorialTour& subscriptionsTour()
{
    // The price step's sample numbers work together: €5.99 at 5,120 MGA per euro is 30,668.80 MGA,
    // and dividing the amount charged by the listed price gives the rate back. The text on the
    // expected amount, an average of the last 3 payments, also restates a rule computed elsewhere,
    // so a change to that rule has to be copied here.
    static const TutorialTour tour{
        QStringLiteral("subscriptions"),
        {
            {.title = {QStringLiteral("Vos abonnements en un coup d'œil"),
                       QStringLiteral("Your subscriptions at a glance")},
             .body = {QStringLiteral("Zelk retrouve vos abonnements dans les dépenses que vous saisissez et "
                                     "en tire quatre repères : le coût par mois, le coût estimé sur l'année, "
                                     "ce que vous avez déjà payé cette année, et la prochaine échéance."),
                      QStringLiteral("Zelk finds your subscriptions in the expenses you record and derives "
                                     "four figures: the monthly cost, the estimated yearly cost, what you "
                                     "already paid this year, and the next payment.")},
             .target = QStringLiteral("tuto-subs-header"),
             .radius = 22},
            {.title = {QStringLiteral("Un abonnement par ligne"), QStringLiteral("One subscription per row")},
             .body =
                 {QStringLiteral(
                      "Le tableau liste vos abonnements suivis, avec le montant attendu (moyenne des 3 "
                      "derniers paiements) et la date prévue. Cliquez sur une ligne pour voir l'historique. "
                      "Ceux sans paiement depuis longtemps sont regroupés plus bas, dans « Inactifs »."),
                  QStringLiteral(
                      "The table lists your tracked subscriptions, with the expected amount (average of the "
                      "last 3 payments) and the expected date. Click a row to see its history. Those with no "
                      "payment for a long time are grouped further down, under “Inactive”.")},
             .target = QStringLiteral("tuto-subs-sections")},
            {.title = {QStringLiteral("« J'ai payé »"), QStringLiteral("“I paid”")},
             .body = {QStringLiteral("Dans le détail, ce bouton ouvre une dépense déjà remplie : catégorie, "
                                     "portefeuille, montant estimé. Corrigez le montant réellement débité "
                                     "puis enregistrez. Zelk ne crée jamais de dépense tout seul."),
                      QStringLiteral("In the details, this button opens a pre-filled expense: category, "
                                     "wallet, estimated amount. Fix the amount actually charged, then save. "
                                     "Zelk never creates an expense on its own.")}},
            {.title = {QStringLiteral("Prix en euros, paiement en MGA"),
                       QStringLiteral("Priced in euros, paid in MGA")},
             .body = {QStringLiteral("Indiquez le prix affiché (ex. 5,99 €) dans le détail : Zelk calcule le "
                                     "taux réellement payé avec votre carte à chaque paiement (1 € = 5 120 "
                                     "MGA) et son évolution."),
                      QStringLiteral(
                          "Enter the listed price (e.g. €5.99) in the details: Zelk works out the rate your "
                          "card actually paid on each payment (€1 = 5,120 MGA) and how it moves.")}},
        }};
    // Segment 2 of planningSectionTour and the first entry of subscriptionsTours both come from
    // this object.
    return tour;
}

const TutorialTour& subscriptionDetailTour()
{
    // "tuto-subs-pay" and "tuto-subs-price" are the names the detail view has to carry. The price
    // step sets a radius of 18; the pay step gives no shape at all and takes the defaults.
    static const TutorialTour tour{
        QStringLiteral("subscription_detail"),
        {
            {.title = {QStringLiteral("Vous venez de payer ?"), QStringLiteral("Just paid?")},
             .body = {QStringLiteral(
                          "Touchez « J'ai payé » : la dépense s'ouvre déjà remplie. Vérifiez le montant "
                          "débité en MGA (il change chaque mois avec le taux de la carte) puis enregistrez."),
                      QStringLiteral("Tap “I paid”: the expense opens pre-filled. Check the amount charged "
                                     "in MGA (it changes every month with the card rate), then save.")},
             .target = QStringLiteral("tuto-subs-pay")},
            {.title = {QStringLiteral("Prix de référence"), QStringLiteral("Reference price")},
             .body =
                 {QStringLiteral(
                      "Le prix officiel de l'abonnement, dans sa devise. Il sert à afficher le taux effectif "
                      "de chaque paiement. Vous pouvez aussi y forcer le rythme (mensuel, annuel…)."),
                  QStringLiteral("The official price of the subscription, in its currency. It is used to "
                                 "show the effective rate of each payment. You can also force the cycle "
                                 "there (monthly, yearly…).")},
             .target = QStringLiteral("tuto-subs-price"),
             .radius = 18},
        }};
    // As with the other tours, the first call pays for the building and later calls return the
    // finished object at once.
    return tour;
}

// Maps a section number to the tour of that section: 1 gives the tour with id "goals", 2 gives
// "subscriptions", and 0, -1 or 7 give "budget". The general planning tour, the budget form's tour
// and the two detail tours can't be reached this way. The result refers to a static, so the caller
// may keep the reference and must not delete it.
const TutorialTour& planningSectionTour(int segment)
{
    // The numbers have to follow the order of the sections where the segment comes from. If
    // sections are reordered there, the cases must move too, since a wrong number still yields a
    // valid tour and raises no error.
    switch (segment) {
    // Only the list tour is given for goals; goalDetailTour needs its own call.
    case 1:
        return goalsTour();
    // Only the list tour is given here as well, not subscriptionDetailTour.
    case 2:
        return subscriptionsTour();
    // Budgets have no case of their own: 0 lands here together with negative and too large
    // numbers. A new section added without a case would therefore show the budget tour.
    default:
        // With this branch the switch returns on every path, so the function can't run off its end
        // without a reference to return.
        return budgetTour();
    }
}

// Gives the registry its list for the planning area. The four list functions share one signature,
// no arguments and a QList by value, so that they can be passed to registerTours in the same way.
QList<TutorialTour> planningTours()
{
    // The braces make a list of one, holding a copy of the static tour. Changing the returned list
    // leaves the original as it was.
    return {planningTour()};
}

// The budget area has two tours, the screen's and the creation form's. A tour added to this area
// has to be listed here as well as written above, otherwise the registry isn't given it.
QList<TutorialTour> budgetTours()
{
    // Order matters to code that goes by position: "budget" is at index 0 and "create_budget" at
    // index 1. Lookups by id don't depend on it.
    return {budgetTour(), createBudgetTour()};
}

// The goals area: the list screen first, then the screen of a single goal.
QList<TutorialTour> goalsTours()
{
    // Each call builds a new QList, but the tours in it are copies of the same two statics, so
    // repeated calls give equal lists. The first call also builds whichever static doesn't exist
    // yet.
    return {goalsTour(), goalDetailTour()};
}

// The subscriptions area: the list screen first, then the details of one subscription.
QList<TutorialTour> subscriptionsTours()
{
    // The ids within a list have to differ for a lookup by id to reach both tours; here they are
    // "subscriptions" and "subscription_detail", close enough to be mixed up.
    return {subscriptionsTour(), subscriptionDetailTour()};
}

namespace {
// Runs the registrations while the program's globals are initialised; the value itself is never
// read, hence maybe_unused. The calls go from left to right and stop at the first false: if the
// budget one returned false, goals and subscriptions would not be registered. Functions are passed
// rather than lists, so this line builds no tour itself. In a static library, the linker keeps
// this object file only if something refers to it, and without it the registration doesn't run.
[[maybe_unused]] const bool registered =
    TutorialRegistry::registerTours(TourArea::planning, planningTours) &&
    TutorialRegistry::registerTours(TourArea::budget, budgetTours) &&
    TutorialRegistry::registerTours(TourArea::goals, goalsTours) &&
    TutorialRegistry::registerTours(TourArea::subscriptions, subscriptionsTours);
} // namespace
