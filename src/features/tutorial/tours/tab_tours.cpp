/*
 * Holds the guided tours of the home screen, the assistant chat and the profile screen as plain
 * data: an identifier and an ordered list of steps, written in French and English. Each tour is a
 * constant that its accessor builds on the first call and shares with later callers. A provider
 * for each area wraps that tour in a list, and the initialiser at the end hands the three
 * providers to TutorialRegistry as the program loads. Steps hold text, the name of a control and
 * the shape to draw around it, so editing a tour never touches the screen's own code.
 */
#include "features/tutorial/tours/tab_tours.h"

#include "features/tutorial/desk_tutorial_keys.h"
#include "features/tutorial/home_tutorial_keys.h"
#include "features/tutorial/services/tutorial_registry.h"

namespace {
// Builds the home list afresh on each call and returns it by value, so a caller may change its
// copy without affecting another. The 18 steps follow the screen in blocks: 1 welcome, 6 on the
// sidebar, 4 on the toolbar, 5 on the dashboard itself, then 2 back on the sidebar for help and
// profile (1 + 6 + 4 + 5 + 2 = 18). Put a new step inside the block of its target, or the tour
// will jump back and forth across the window.
QList<TutorialStep> homeDesktopSteps()
{
    // Each pair of texts is French first, English second. Both are plain strings, so the compiler
    // accepts a swapped pair and the reader gets the wrong language. Designated initialisers must
    // keep the order in which TutorialStep declares its members, here title, body, target,
    // padding, radius; a member left out takes its default, as the welcome step does with its
    // target because it speaks of no single control. The shape follows the target: sidebar rows
    // use padding 4 and radius 10, toolbar buttons 4 and 12, large dashboard cards radius 18. The
    // three HomeTutorialKeys targets use padding 6 instead of 4.
    return {
        {.title = {QStringLiteral("Bienvenue sur Zelk"), QStringLiteral("Welcome to Zelk")},
         .body = {QStringLiteral("Faisons le tour de l'accueil en une minute. Cliquez sur « Suivant », ou "
                                 "utilisez les flèches du clavier. Échap ferme le tutoriel."),
                  QStringLiteral("Let's tour your home screen in a minute. Click “Next”, or use the arrow "
                                 "keys. Esc closes the tutorial.")}},
        {.title = {QStringLiteral("La barre latérale"), QStringLiteral("The sidebar")},
         .body =
             {QStringLiteral("Votre menu, toujours visible. « Accueil » ramène à ce tableau de bord depuis "
                             "n'importe quel écran."),
              QStringLiteral(
                  "Your menu, always visible. “Home” brings you back to this dashboard from any screen.")},
         .target = DeskTutorialKeys::navHome,
         .padding = 4,
         .radius = 10},
        {.title = {QStringLiteral("Opérations"), QStringLiteral("Transactions")},
         .body = {QStringLiteral("Tout votre historique en tableau : filtres par période et par "
                                 "portefeuille, totaux des entrées et des sorties."),
                  QStringLiteral("Your whole history as a table: filters by period and wallet, totals of "
                                 "money in and out.")},
         .target = DeskTutorialKeys::navTransactions,
         .padding = 4,
         .radius = 10},
        {.title = {QStringLiteral("Statistiques"), QStringLiteral("Insights")},
         .body =
             {QStringLiteral("Où part votre argent : dépenses par catégorie, par portefeuille, et leur "
                             "évolution dans le temps."),
              QStringLiteral(
                  "Where your money goes: spending by category, by wallet, and how it changes over time.")},
         .target = DeskTutorialKeys::navInsights,
         .padding = 4,
         .radius = 10},
        {.title = {QStringLiteral("Zelk, votre assistant"), QStringLiteral("Zelk, your assistant")},
         .body = {QStringLiteral("Posez vos questions sur votre argent, ou dictez une opération en une "
                                 "phrase. La pastille compte les messages non lus."),
                  QStringLiteral("Ask questions about your money, or record a transaction in one sentence. "
                                 "The badge counts unread messages.")},
         .target = DeskTutorialKeys::navZelk,
         .padding = 4,
         .radius = 10},
        {.title = {QStringLiteral("Planifier"), QStringLiteral("Plan")},
         .body = {QStringLiteral("Trois écrans pour anticiper : vos budgets, vos objectifs d'épargne et vos "
                                 "abonnements, juste en dessous."),
                  QStringLiteral("Three screens to plan ahead: your budgets, your savings goals and your "
                                 "subscriptions, just below.")},
         .target = DeskTutorialKeys::navBudgets,
         .padding = 4,
         .radius = 10},
        {.title = {QStringLiteral("Vos comptes"), QStringLiteral("Your accounts")},
         .body = {QStringLiteral("Chaque portefeuille apparaît ici avec son solde : cliquez dessus pour voir "
                                 "ses opérations. « Gérer les portefeuilles » permet d'en ajouter, d'en "
                                 "modifier ou d'en masquer."),
                  QStringLiteral("Each wallet shows here with its balance: click one to see its "
                                 "transactions. “Manage wallets” lets you add, edit or hide them.")},
         .target = DeskTutorialKeys::navWallets,
         .padding = 4,
         .radius = 10},
        {.title = {QStringLiteral("Nouvelle opération"), QStringLiteral("New transaction")},
         .body = {QStringLiteral(
                      "Enregistrez une dépense, un revenu ou un transfert depuis n'importe quel écran."),
                  QStringLiteral("Record an expense, income or a transfer from any screen.")},
         .target = DeskTutorialKeys::toolbarNew,
         .padding = 4,
         .radius = 12},
        {.title = {QStringLiteral("Tout retrouver"), QStringLiteral("Find anything")},
         .body =
             {QStringLiteral(
                  "Cherchez dans tout votre historique par description, catégorie, portefeuille ou montant."),
              QStringLiteral("Search your whole history by description, category, wallet or amount.")},
         .target = DeskTutorialKeys::toolbarSearch,
         .padding = 4,
         .radius = 12},
        {.title = {QStringLiteral("Masquer les montants"), QStringLiteral("Hide amounts")},
         .body = {QStringLiteral("L'œil cache les montants dans toute l'app, pas seulement ici. Zelk s'en "
                                 "souvient jusqu'à ce que vous cliquiez de nouveau."),
                  QStringLiteral("The eye hides amounts across the whole app, not just here. Zelk remembers "
                                 "it until you click it again.")},
         .target = DeskTutorialKeys::toolbarEye,
         .padding = 4,
         .radius = 12},
        {.title = {QStringLiteral("Vos notifications"), QStringLiteral("Your notifications")},
         .body = {QStringLiteral("Alertes et rappels de Zelk arrivent ici. La pastille rouge compte ceux que "
                                 "vous n'avez pas lus."),
                  QStringLiteral(
                      "Zelk's alerts and reminders land here. The red badge counts the unread ones.")},
         .target = DeskTutorialKeys::toolbarBell,
         .padding = 4,
         .radius = 12},
        {.title = {QStringLiteral("Votre solde total"), QStringLiteral("Your total balance")},
         .body =
             {QStringLiteral("La somme de vos comptes, hors épargne, avec les autres devises en dessous. La "
                             "courbe retrace le solde sur 7 jours, 30 jours, 90 jours ou un an : survolez-la "
                             "pour lire un jour précis."),
              QStringLiteral(
                  "The sum of your accounts, savings excluded, with other currencies below. The curve tracks "
                  "the balance over 7 days, 30 days, 90 days or a year: hover it to read a given day.")},
         .target = DeskTutorialKeys::homeBalance,
         .padding = 4,
         .radius = 18},
        {.title = {QStringLiteral("Saisie rapide"), QStringLiteral("Quick actions")},
         .body = {QStringLiteral(
                      "Enregistrez une dépense, un revenu ou un transfert, ou ouvrez vos statistiques."),
                  QStringLiteral("Record an expense, income or a transfer, or open your insights.")},
         .target = HomeTutorialKeys::quickActions,
         .padding = 6,
         .radius = 12},
        {.title = {QStringLiteral("Le bilan du mois"), QStringLiteral("This month at a glance")},
         .body = {QStringLiteral(
                      "Entrées et sorties depuis le 1er, ce qu'il vous reste, et la part de vos entrées déjà "
                      "dépensée. En dessous, vos principales dépenses par catégorie."),
                  QStringLiteral("Money in and out since the 1st, what you have left, and the share of your "
                                 "income already spent. Below, your main spending by category.")},
         .target = DeskTutorialKeys::homeMonth,
         .padding = 4,
         .radius = 18},
        {.title = {QStringLiteral("Opérations récentes"), QStringLiteral("Recent transactions")},
         .body = {QStringLiteral("Vos dernières opérations : cliquez sur une ligne pour la modifier ou la "
                                 "supprimer. « Tout voir » ouvre l'historique complet."),
                  QStringLiteral("Your latest transactions: click a row to edit or delete it. “See all” "
                                 "opens your full history.")},
         .target = HomeTutorialKeys::transactions,
         .padding = 6,
         .radius = 18},
        {.title = {QStringLiteral("Vos comptes"), QStringLiteral("Your accounts")},
         .body =
             {QStringLiteral(
                  "Le solde de chaque portefeuille. « Afficher / masquer » choisit ceux qui s'affichent ici "
                  "et leur ordre. Plus bas : vos objectifs d'épargne et vos abonnements à payer."),
              QStringLiteral("The balance of each wallet. “Show / hide” chooses which ones show here and "
                             "their order. Further down: your savings goals and subscriptions due.")},
         .target = HomeTutorialKeys::cards,
         .padding = 6,
         .radius = 18},
        {.title = {QStringLiteral("Aide et tutoriels"), QStringLiteral("Help and tutorials")},
         .body = {QStringLiteral("Le guide de Zelk explique chaque fonctionnalité, et vous pouvez y rejouer "
                                 "tous les tutoriels, dont celui-ci."),
                  QStringLiteral("The Zelk guide explains every feature, and you can replay all tutorials "
                                 "there, including this one.")},
         .target = DeskTutorialKeys::navHelp,
         .padding = 4,
         .radius = 10},
        {.title = {QStringLiteral("Profil et réglages"), QStringLiteral("Profile and settings")},
         .body = {QStringLiteral(
                      "Vos informations, la langue, l'apparence, la sécurité du compte et vos catégories."),
                  QStringLiteral(
                      "Your details, language, appearance, account security and your categories.")},
         .target = DeskTutorialKeys::navProfile,
         .padding = 4,
         .radius = 12},
    };
}
} // namespace

// The three values are positional: identifier, steps, desktop steps. homeDesktopSteps() runs twice
// while the static is initialised, giving two separate lists with equal content, 18 steps each. An
// edit to that function therefore reaches both lists, while replacing just one of the two
// arguments would make them differ.
const TutorialTour& homeTour()
{
    // Only the desktop layout exists: its list serves as the steps too.
    static const TutorialTour tour{QStringLiteral("home"), homeDesktopSteps(), homeDesktopSteps()};
    // The static lives until the program exits, so callers may keep this reference or its address.
    // Its initialisation runs once, even if several threads make the first call together. It is
    // const because every caller sees the same object: whoever needs a variant has to copy it
    // first.
    return tour;
}

// Only the identifier and the steps are given, so the third member that homeTour() fills keeps its
// default here. Most targets are spelled out as literals: each has to match the control's name
// character for character, and the compiler can't detect a mismatch after a rename. Two steps in a
// row point at "tuto-zelk-input", so 8 steps cover 7 targets and a target can't serve as a step's
// unique key. The send button is the one step with circle set. The last step leaves the chat for
// the sidebar row that the home tour also shows as its fifth step.
const TutorialTour& askZelkTour()
{
    // The desktop chat has no header: step 1 shows its card centred.
    static const TutorialTour tour{
        QStringLiteral("ask_zelk"),
        {
            {.title = {QStringLiteral("Voici Zelk"), QStringLiteral("Meet Zelk")},
             .body = {QStringLiteral("Zelk est l'assistant financier de l'app. Il connaît vos portefeuilles, "
                                     "vos transactions et vos budgets."),
                      QStringLiteral("Zelk is the app's finance assistant. It knows your wallets, "
                                     "transactions and budgets.")},
             .target = QStringLiteral("tuto-zelk-header")},
            {.title = {QStringLiteral("Écrivez comme vous parlez"), QStringLiteral("Write the way you talk")},
             .body = {QStringLiteral("Posez une question ou notez une opération ici, en français, en anglais "
                                     "ou en malgache."),
                      QStringLiteral(
                          "Ask a question or log a transaction here, in French, English or Malagasy.")},
             .target = QStringLiteral("tuto-zelk-input")},
            {.title = {QStringLiteral("Une dépense en une phrase"),
                       QStringLiteral("An expense in one sentence")},
             .body = {QStringLiteral("Ex. : « J'ai dépensé 5000 MGA en taxi avec MVola ». S'il manque le "
                                     "portefeuille, Zelk vous le demande."),
                      QStringLiteral("E.g. “I spent 5000 MGA on a taxi with MVola”. If the wallet is "
                                     "missing, Zelk asks for it.")},
             .target = QStringLiteral("tuto-zelk-input")},
            {.title = {QStringLiteral("Vous confirmez avant tout"), QStringLiteral("You confirm first")},
             .body = {QStringLiteral("Zelk affiche un résumé : montant, portefeuille, catégorie, date. "
                                     "Répondez « oui » pour enregistrer, « non » pour annuler."),
                      QStringLiteral("Zelk shows a summary: amount, wallet, category, date. Reply “yes” to "
                                     "save, “no” to cancel.")},
             .target = QStringLiteral("tuto-zelk-conversation")},
            {.title = {QStringLiteral("Posez vos questions"), QStringLiteral("Ask your questions")},
             .body = {QStringLiteral("« Combien j'ai dépensé ce mois ? », « Il me reste combien sur MVola ? "
                                     "», « Comment économiser ? »…"),
                      QStringLiteral("“How much did I spend this month?”, “How much is left on MVola?”, “How "
                                     "can I save money?”…")},
             .target = QStringLiteral("tuto-zelk-send"),
             .circle = true},
            {.title = {QStringLiteral("Vos récaps en un clic"), QStringLiteral("Your recaps in one click")},
             .body = {QStringLiteral("Le jour, la semaine, le mois, un mois passé ou des dates au choix : "
                                     "dépenses, revenus et transferts en barres, détaillés par catégorie."),
                      QStringLiteral("Today, this week, this month, a past month or any dates: expenses, "
                                     "income and transfers as bars, broken down by category.")},
             .target = QStringLiteral("tuto-zelk-recap")},
            {.title = {QStringLiteral("Réponses rapides"), QStringLiteral("Quick replies")},
             .body = {QStringLiteral("Sous certains messages de Zelk, des suggestions apparaissent. "
                                     "Touchez-en une pour répondre ou ouvrir le bon écran."),
                      QStringLiteral("Suggestions appear under some of Zelk's messages. Tap one to reply or "
                                     "open the right screen.")},
             .target = QStringLiteral("tuto-zelk-quick-replies")},
            {.title = {QStringLiteral("Zelk vous écrit aussi"), QStringLiteral("Zelk writes to you too")},
             .body =
                 {QStringLiteral("Alertes de budget, bilans, conseils : une pastille sur cette ligne de la "
                                 "barre latérale signale les messages non lus."),
                  QStringLiteral(
                      "Budget alerts, summaries, tips: a badge on this sidebar row shows unread messages.")},
             .target = DeskTutorialKeys::navZelk},
        }};
    // The texts are fixed in this object once it is built, and both languages stay in it. A change
    // of language thus needs no rebuild of the tour, only a different choice between the two
    // strings of each pair.
    return tour;
}

// Five steps, each on its own section or row of the profile screen, ending with the account
// actions. The steps only describe those actions: nothing in this data can trigger a reset, a
// deletion or a log-out. The texts make promises about the app, such as a confirmation before each
// of these actions, so a change in that behaviour has to be carried over to both languages here.
const TutorialTour& profileTour()
{
    // ProfileTutorialKeys has no include of its own name in this file: it arrives through one of
    // the headers above, so check this tour before removing an include that seems unneeded. The
    // guide step alone sets a radius, 12; the other four keep the default, and all five keep the
    // default padding.
    static const TutorialTour tour{
        QStringLiteral("profile"),
        {
            {.title = {QStringLiteral("Vos opérations"), QStringLiteral("Your transactions")},
             .body = {QStringLiteral(
                          "Vos catégories (avec photo si vous voulez), vos transactions récurrentes, vos "
                          "modèles, vos lieux, et l'export de vos opérations en CSV."),
                      QStringLiteral("Your categories (with a photo if you like), recurring transactions, "
                                     "templates, places, and the CSV export of your transactions.")},
             .target = ProfileTutorialKeys::activity},
            {.title = {QStringLiteral("Vos préférences"), QStringLiteral("Your preferences")},
             .body =
                 {QStringLiteral("Langue, apparence claire ou sombre, notifications et rappels quotidiens."),
                  QStringLiteral("Language, light or dark appearance, notifications and daily reminders.")},
             .target = ProfileTutorialKeys::preferences},
            {.title = {QStringLiteral("Sécurité"), QStringLiteral("Security")},
             .body = {QStringLiteral(
                          "Verrouillez l'app avec un code, activez la double authentification, changez votre "
                          "mot de passe et voyez les appareils connectés à votre compte."),
                      QStringLiteral("Lock the app with a code, turn on two-factor authentication, change "
                                     "your password and see the devices signed in to your account.")},
             .target = ProfileTutorialKeys::security},
            {.title = {QStringLiteral("Aide"), QStringLiteral("Help")},
             .body =
                 {QStringLiteral(
                      "Le Guide de Zelk explique toutes les fonctionnalités et permet de rejouer ces visites "
                      "guidées. « Aide et support » contacte l'équipe par WhatsApp ou par e-mail."),
                  QStringLiteral("The Zelk guide explains every feature and lets you replay these guided "
                                 "tours. “Help & support” reaches the team on WhatsApp or by email.")},
             .target = ProfileTutorialKeys::guide,
             .radius = 12},
            {.title = {QStringLiteral("Vos données"), QStringLiteral("Your data")},
             .body =
                 {QStringLiteral("Réinitialisez vos données, supprimez votre compte ou déconnectez-vous. "
                                 "Chaque action demande une confirmation."),
                  QStringLiteral(
                      "Reset your data, delete your account or log out. Each action asks for confirmation.")},
             .target = ProfileTutorialKeys::account},
        }};
    // As with the other accessors, nothing is built until the first call, by which time the key
    // constants used as targets must already be initialised. Reading the tour from another file's
    // static initialiser could come too early for that.
    return tour;
}

// Has the signature the registry is given for an area: no arguments, and a list of tours by value.
// The list form lets an area offer several tours without a change to the registration; a second
// home tour would simply be added to the returned list.
QList<TutorialTour> homeTours()
{
    // The braces copy the tour into a new list on each call. The caller owns that list and may
    // reorder or trim it, while the static tour stays as it was. Qt's strings share their data, so
    // the texts themselves are not duplicated.
    return {homeTour()};
}

// Registered under TourArea::assistant, although the tour's own identifier is "ask_zelk". The area
// and the identifier are separate names, so a lookup by one can't be replaced by the other.
QList<TutorialTour> askZelkTours()
{
    // The first call from anywhere builds the tour; later calls only pay for the new list around
    // it.
    return {askZelkTour()};
}

// Kept as a free function without captured state, so its address can be handed over during
// start-up, before the profile tour exists.
QList<TutorialTour> profileTours()
{
    // A list of one. Its order would be the order of the tours if more were added.
    return {profileTour()};
}

namespace {
// Runs for its side effect: initialising this constant makes the three calls as the program loads,
// normally before main, so registerTours has to work without an application object. The functions
// are passed by name and not called on these lines. && goes left to right and stops at the first
// false: if the home call returned false, the assistant and profile areas would not be registered.
// Nothing reads the result, hence maybe_unused, and the unnamed namespace keeps the name from
// clashing with another file's. The file must be linked into the program for this to run; a linker
// may drop an unreferenced object from a static library.
[[maybe_unused]] const bool registered = TutorialRegistry::registerTours(TourArea::home, homeTours) &&
                                         TutorialRegistry::registerTours(TourArea::assistant, askZelkTours) &&
                                         TutorialRegistry::registerTours(TourArea::profile, profileTours);
} // namespace
