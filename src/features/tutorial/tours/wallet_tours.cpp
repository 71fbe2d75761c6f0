/*
 * Holds the texts and targets of three guided tours and hands them to the tutorial registry while
 * the program starts. Each tour is a constant, built on the first call of its function and then
 * shared by reference. The list functions near the end copy these constants into one list per
 * area, and the initialiser on the last lines passes the functions themselves, not their results,
 * to the registry. A step pairs a French and an English text and may name, by its key, the widget
 * it points at.
 */
#include "features/tutorial/tours/wallet_tours.h"

#include "features/tutorial/analytics_tutorial_keys.h"
#include "features/tutorial/services/tutorial_registry.h"

// Five steps, in the order they are listed. In each pair French comes first and English second;
// both are plain strings, so swapping them still compiles and shows the wrong language. The
// designators keep the order title, body, target, then padding or radius, because C++20 accepts
// designated initialisers only in declaration order. The savings step names no target:
// WalletsTutorialKeys has no key for that separate table.
const TutorialTour& walletsTour()
{
    // Steps 2 and 3 point at the same table, absent with savings wallets only.
    static const TutorialTour tour{
        QStringLiteral("wallets"),
        {
            {.title = {QStringLiteral("Vos soldes en chiffres"), QStringLiteral("Your balances in numbers")},
             .body = {QStringLiteral("Ce qui est disponible sur vos comptes courants, votre épargne, la part "
                                     "réservée pour vos objectifs et le total."),
                      QStringLiteral("What is available on your everyday accounts, your savings, the part "
                                     "set aside for your goals and the total.")},
             .target = WalletsTutorialKeys::cards},
            {.title = {QStringLiteral("Le détail d'un portefeuille"), QStringLiteral("A wallet's details")},
             .body = {QStringLiteral("Chaque portefeuille avec son type, sa devise et son solde. Cliquez sur "
                                     "une ligne pour voir son détail et ses transactions. Une part réservée "
                                     "pour un objectif y est indiquée."),
                      QStringLiteral(
                          "Each wallet with its type, currency and balance. Click a row to see its details "
                          "and transactions. A part reserved for a goal is shown there.")},
             .target = WalletsTutorialKeys::list},
            {.title = {QStringLiteral("Modifier ou supprimer"), QStringLiteral("Edit or delete")},
             .body = {QStringLiteral(
                          "Le bouton « … » au bout de chaque ligne ouvre le détail, la modification ou la "
                          "suppression. La suppression n'est possible que sans aucune transaction."),
                      QStringLiteral("The “…” button at the end of each row opens the details, editing or "
                                     "deletion. Deleting only works with no transactions.")},
             .target = WalletsTutorialKeys::list},
            {.title = {QStringLiteral("Épargne et intérêts"), QStringLiteral("Savings and interest")},
             .body = {QStringLiteral("Un portefeuille épargne ne reçoit que des transferts et des intérêts : "
                                     "ils ont leur propre tableau, sous les comptes courants. Ajoutez les "
                                     "intérêts versés par votre banque depuis le bouton « … » de sa ligne."),
                      QStringLiteral("A savings wallet only receives transfers and interest: they have their "
                                     "own table, below the everyday accounts. Add the interest paid by your "
                                     "bank from the “…” button of its row.")}},
            {.title = {QStringLiteral("Ajouter un portefeuille"), QStringLiteral("Add a wallet")},
             .body = {QStringLiteral(
                          "« Nouveau portefeuille » crée un compte : MVola, banque, espèces, carte…"),
                      QStringLiteral("“New wallet” creates an account: MVola, bank, cash, card…")},
             .target = WalletsTutorialKeys::add,
             .radius = 10},
        }};
    // The object lives until the program exits, so a caller may keep the reference without copying
    // the tour. A local static is initialised once, even when two threads make the first call
    // together.
    return tour;
}

// Eight steps for a wizard that moves through stages. Steps 1 to 4 and step 8 point at widgets;
// steps 5 to 7 (type, missing type, savings option) have no target because they describe stages
// the user reaches later. Keep a step without a target when its widget belongs to a later stage.
const TutorialTour& addWalletTour()
{
    // Some of these texts use touch wording. Passed through tutorialDesktopWording, "Touchez « Mon
    // type" becomes "Cliquez sur « Mon type", since the rule there accepts an opening guillemet
    // after the verb, and "Tap “My type" becomes "Click “My type". New texts should keep to verbs
    // which that function knows.
    static const TutorialTour tour{
        QStringLiteral("add_wallet"),
        {
            {.title = {QStringLiteral("Trois étapes"), QStringLiteral("Three steps")},
             .body = {QStringLiteral("Solde et devise, puis type de portefeuille, puis options."),
                      QStringLiteral("Balance and currency, then wallet type, then options.")},
             .target = AddWalletTutorialKeys::progress,
             .padding = 10},
            {.title = {QStringLiteral("Le solde de départ"), QStringLiteral("The starting balance")},
             .body =
                 {QStringLiteral("Saisissez ce que contient le compte aujourd'hui. Zelk le met ensuite à "
                                 "jour à chaque transaction."),
                  QStringLiteral(
                      "Enter what the account holds today. Zelk then updates it with every transaction.")},
             .target = AddWalletTutorialKeys::amount},
            {.title = {QStringLiteral("La devise"), QStringLiteral("The currency")},
             .body = {QStringLiteral(
                          "MGA, EUR… Elle ne se change plus ensuite : créez un portefeuille par devise."),
                      QStringLiteral("MGA, EUR… It can't be changed later: create one wallet per currency.")},
             .target = AddWalletTutorialKeys::currency},
            {.title = {QStringLiteral("Un nom"), QStringLiteral("A name")},
             .body = {QStringLiteral("Par exemple « MVola perso » ou « Compte BNI »."),
                      QStringLiteral("For example “Personal MVola” or “BNI account”.")},
             .target = AddWalletTutorialKeys::name},
            {.title = {QStringLiteral("Le type de portefeuille"), QStringLiteral("The wallet type")},
             .body = {QStringLiteral("À l'étape suivante, choisissez votre banque ou service dans la grille, "
                                     "ou cherchez-le : MVola, BNI, Wise…"),
                      QStringLiteral("In the next step, pick your bank or service from the grid, or search "
                                     "for it: MVola, BNI, Wise…")}},
            {.title = {QStringLiteral("Absent de la liste ?"), QStringLiteral("Not in the list?")},
             .body = {QStringLiteral("Touchez « Mon type n'est pas dans la liste » et saisissez son nom. Il "
                                     "est ajouté tout de suite, et l'équipe ajoute ensuite son logo."),
                      QStringLiteral("Tap “My type isn't listed” and type its name. It's added right away, "
                                     "and the team adds its logo afterwards.")}},
            {.title = {QStringLiteral("Option épargne"), QStringLiteral("Savings option")},
             .body =
                 {QStringLiteral("La dernière étape permet d'en faire un portefeuille épargne, réservé aux "
                                 "transferts et aux intérêts."),
                  QStringLiteral(
                      "The last step lets you make it a savings wallet, for transfers and interest only.")}},
            {.title = {QStringLiteral("Continuer"), QStringLiteral("Continue")},
             .body = {QStringLiteral("Ce bouton s'active une fois l'étape remplie, puis crée le portefeuille "
                                     "à la dernière étape."),
                      QStringLiteral("This button turns on once the step is filled in, then creates the "
                                     "wallet at the last step.")},
             .target = AddWalletTutorialKeys::next},
        }};
    // Callers share this one object, which is why it is const: a change made for one of them would
    // show up in every later call.
    return tour;
}

// Five steps, each with a target of its own. The period selector comes first because the later
// texts speak of "the period" and of the change from the previous one. The keys come from their
// own header, not from wallet_tours.h.
const TutorialTour& analyticsTour()
{
    // The first member is the id by which a tour is looked up. A launcher passes such a string, so
    // renaming it here means renaming it wherever it is requested. No compile error points out a
    // mismatch: openTabAndPlay, for one, simply ends without a tour when the id is unknown.
    static const TutorialTour tour{
        QStringLiteral("analytics"),
        {
            {.title = {QStringLiteral("Choisissez la période"), QStringLiteral("Pick the period")},
             .body = {QStringLiteral(
                          "Ce mois, le mois dernier, 3 mois, 6 mois, cette année ou 12 mois. Tous les "
                          "chiffres de la page suivent ce choix et sont comparés à la période précédente."),
                      QStringLiteral(
                          "This month, last month, 3 months, 6 months, this year or 12 months. Every figure "
                          "on the page follows this choice and is compared with the previous period.")},
             .target = AnalyticsTutorialKeys::periods},
            {.title = {QStringLiteral("Vue d'ensemble"), QStringLiteral("Overview")},
             .body = {QStringLiteral(
                          "Les chiffres clés de la période : ce qui est entré, ce qui est sorti et ce qu'il "
                          "en reste, avec l'évolution par rapport à la période précédente."),
                      QStringLiteral("The key figures of the period: money in, money out and what is left, "
                                     "with the change from the previous period.")},
             .target = AnalyticsTutorialKeys::stats},
            {.title = {QStringLiteral("Entrées et sorties dans le temps"),
                       QStringLiteral("Money in and out over time")},
             .body = {QStringLiteral("Vos entrées et vos sorties, jour par jour ou mois par mois selon la "
                                     "période. Survolez le graphique pour lire une valeur."),
                      QStringLiteral("Your money in and out, day by day or month by month depending on the "
                                     "period. Hover the chart to read a value.")},
             .target = AnalyticsTutorialKeys::spending},
            {.title = {QStringLiteral("Où part l'argent"), QStringLiteral("Where the money goes")},
             .body = {QStringLiteral("À gauche vos dépenses, à droite vos revenus, par catégorie, avec leur "
                                     "évolution : pour repérer les postes qui pèsent le plus."),
                      QStringLiteral("Your spending on the left, your income on the right, by category, with "
                                     "their change: to spot what weighs the most.")},
             .target = AnalyticsTutorialKeys::categories},
            {.title = {QStringLiteral("Par portefeuille, et vos plus grosses dépenses"),
                       QStringLiteral("By wallet, and your biggest expenses")},
             .body = {QStringLiteral("La part de chaque portefeuille dans vos mouvements, puis les dépenses "
                                     "les plus importantes de la période."),
                      QStringLiteral(
                          "Each wallet's share of your activity, then the largest expenses of the period.")},
             .target = AnalyticsTutorialKeys::deskDetails},
        }};
    // The key strings are read into the steps at the first call; later calls only return the
    // reference.
    return tour;
}

// The tours of the wallets area, the page before the wizard. A tour added to this area must be
// listed here as well: its own function would still work when called directly, but the registry
// would not receive it through this list.
QList<TutorialTour> walletsTours()
{
    // Returned by value, so the list holds its own copies and a caller may reorder or edit them
    // without touching the constants.
    return {walletsTour(), addWalletTour()};
}

// A list even for a single tour, so that this area is registered with the same kind of function as
// the others.
QList<TutorialTour> analyticsTours()
{
    return {analyticsTour()};
}

// An empty list is a valid answer. The area is registered all the same, and code that walks its
// tours runs zero times without a special case.
QList<TutorialTour> setupTours()
{
    return {};
}

namespace {
// Initialising this constant is what performs the registration; nothing reads its value, hence
// maybe_unused. The && chain stops at the first false, so if the wallets area were refused,
// analytics and setup would not be registered either. In a static library, a linker may drop an
// object file that nothing refers to, and these registrations would go with it.
[[maybe_unused]] const bool registered =
    TutorialRegistry::registerTours(TourArea::wallets, walletsTours) &&
    TutorialRegistry::registerTours(TourArea::analytics, analyticsTours) &&
    TutorialRegistry::registerTours(TourArea::setup, setupTours);
} // namespace
