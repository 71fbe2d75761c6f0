/*
 * Builds the tours of the expense, income, transfer and edit forms and registers them with the
 * other tours of the transactions area. A builder takes a holder of widget keys and copies the
 * keys it needs into its steps; a null holder gives the same texts without targets.
 * transactionsTours makes the holders, calls the builders once and keeps the finished list, which
 * the registry joins into the catalogue. ScreenTour looks a tour up there by id, so the id given
 * to it must equal the one written here.
 */
#include "features/tutorial/tours/entry_tours.h"

#include "features/tutorial/services/tutorial_registry.h"
#include "features/tutorial/tours/history_tours.h"

namespace {
// The holder's key, or no target without a holder.
template <typename Keys> auto keyOf(const Keys* keys)
{
    // Both branches give a QString by value, so a step gets its own copy and the holder may go
    // once the builder has returned. The lambda keeps the raw pointer and must not outlive the
    // holder. With a holder for "expense", asking for amount gives "tuto-expense-amount". A member
    // of another holder type does not compile, nor does one declared const.
    return [keys](QString Keys::*member) { return keys ? keys->*member : QString(); };
}
} // namespace

// One type serves several forms, told apart by the prefix alone: "expense" gives
// "tuto-expense-wallet" and "income" gives "tuto-income-wallet". Two forms with one prefix would
// share all their keys. The eight keys are filled whatever the form, even those its tour has no
// step for. The templateLoader key ends in "template", not in the member's name.
EntryFormTutorialKeys::EntryFormTutorialKeys(const QString& prefix)
    : amount(QStringLiteral("tuto-%1-amount").arg(prefix)),
      templateLoader(QStringLiteral("tuto-%1-template").arg(prefix)),
      wallet(QStringLiteral("tuto-%1-wallet").arg(prefix)),
      category(QStringLiteral("tuto-%1-category").arg(prefix)),
      date(QStringLiteral("tuto-%1-date").arg(prefix)), repeat(QStringLiteral("tuto-%1-repeat").arg(prefix)),
      description(QStringLiteral("tuto-%1-description").arg(prefix)),
      submit(QStringLiteral("tuto-%1-submit").arg(prefix))
{
}

// Nine steps: eight take a key from the holder, and the last has no target because it speaks of
// the toolbar and the home screen, for which the holder has no key.
TutorialTour addExpenseTour(const EntryFormTutorialKeys* keys)
{
    const auto at = keyOf(keys);
    // The id ends up in the preferences: for user 7 this tour is remembered as
    // "tuto_seen_7_add_expense", so under a new id it would play again for those who have seen it.
    // Each text pair holds the French first, then the English. Fields left out, such as padding
    // and radius in the first step, keep the step type's defaults; those given must follow the
    // order of their declaration.
    return {
        QStringLiteral("add_expense"),
        {
            {.title = {QStringLiteral("Le montant"), QStringLiteral("The amount")},
             .body = {QStringLiteral(
                          "Tapez le montant de la dépense. La devise suit le portefeuille choisi."),
                      QStringLiteral("Type the expense amount. The currency follows the chosen wallet.")},
             .target = at(&EntryFormTutorialKeys::amount)},
            {.title = {QStringLiteral("Les modèles"), QStringLiteral("Templates")},
             .body = {QStringLiteral(
                          "Une dépense qui revient souvent ? Chargez un modèle pour tout préremplir."),
                      QStringLiteral("An expense you make often? Load a template to prefill everything.")},
             .target = at(&EntryFormTutorialKeys::templateLoader),
             .padding = 4,
             .radius = 20},
            {.title = {QStringLiteral("Le portefeuille"), QStringLiteral("The wallet")},
             .body = {QStringLiteral(
                          "D'où sort l'argent. Les portefeuilles d'épargne ne sont pas proposés ici."),
                      QStringLiteral("Where the money comes from. Savings wallets aren't offered here.")},
             .target = at(&EntryFormTutorialKeys::wallet),
             .padding = 4,
             .radius = 20},
            {.title = {QStringLiteral("La catégorie"), QStringLiteral("The category")},
             .body = {QStringLiteral("Elle range la dépense et la compte dans le budget de cette catégorie."),
                      QStringLiteral("It files the expense and counts it in that category's budget.")},
             .target = at(&EntryFormTutorialKeys::category),
             .padding = 4,
             .radius = 20},
            {.title = {QStringLiteral("Date et heure"), QStringLiteral("Date and time")},
             .body = {QStringLiteral("Maintenant, par défaut. Une date passée rattrape un oubli ; une date à "
                                     "venir prévoit la dépense."),
                      QStringLiteral("Now, by default. A past date catches up on a forgotten one; a future "
                                     "date plans the expense.")},
             .target = at(&EntryFormTutorialKeys::date),
             .padding = 4,
             .radius = 20},
            {.title = {QStringLiteral("Répéter"), QStringLiteral("Repeat")},
             .body = {QStringLiteral("« Une seule fois », chaque jour, chaque semaine, chaque mois… Zelk "
                                     "l'enregistre tout seul à chaque échéance."),
                      QStringLiteral("“Once”, every day, every week, every month… Zelk records it by itself "
                                     "on every occurrence.")},
             .target = at(&EntryFormTutorialKeys::repeat),
             .padding = 4},
            {.title = {QStringLiteral("Une note"), QStringLiteral("A note")},
             .body = {QStringLiteral("Facultative, elle vous aide à retrouver la dépense avec la recherche."),
                      QStringLiteral("Optional, it helps you find the expense later with search.")},
             .target = at(&EntryFormTutorialKeys::description),
             .padding = 4},
            {.title = {QStringLiteral("Valider"), QStringLiteral("Save it")},
             .body = {QStringLiteral(
                          "« Créer la dépense » s'active dès que montant, portefeuille et catégorie sont "
                          "remplis."),
                      QStringLiteral(
                          "“Create expense” turns on as soon as amount, wallet and category are set.")},
             .target = at(&EntryFormTutorialKeys::submit),
             .padding = 4},
            {.title = {QStringLiteral("Un revenu, un transfert ?"), QStringLiteral("Income or a transfer?")},
             .body = {QStringLiteral(
                          "« Nouvelle opération », dans la barre d'outils, propose aussi Revenu et "
                          "Transfert, tout comme les boutons « Revenu » et « Transfert » de l'accueil."),
                      QStringLiteral(
                          "“New transaction”, in the toolbar, also offers Income and Transfer, as do "
                          "the “Income” and “Transfer” buttons on the home screen.")}},
        }};
}

// Takes the same holder type as addExpenseTour, so the compiler cannot tell them apart: an expense
// holder passed here would join the income texts to the expense form's keys. Each of the six steps
// has a target; the holder's template and description keys are not used.
TutorialTour addIncomeTour(const EntryFormTutorialKeys* keys)
{
    const auto at = keyOf(keys);
    // The texts state rules of the application, such as a planned income that counts only on its
    // date, and the last one quotes a button's label. When such a rule or label changes, both
    // languages here have to follow.
    return {
        QStringLiteral("add_income"),
        {
            {.title = {QStringLiteral("Combien avez-vous reçu ?"), QStringLiteral("How much came in?")},
             .body = {QStringLiteral("Tapez le montant. La devise suit le portefeuille choisi."),
                      QStringLiteral("Type the amount. The currency follows the chosen wallet.")},
             .target = at(&EntryFormTutorialKeys::amount)},
            {.title = {QStringLiteral("Où arrive l'argent"), QStringLiteral("Where the money lands")},
             .body = {QStringLiteral("Le revenu s'ajoute au solde de ce portefeuille. L'épargne, elle, "
                                     "s'alimente par un transfert."),
                      QStringLiteral("The income is added to this wallet's balance. Savings are topped up "
                                     "with a transfer instead.")},
             .target = at(&EntryFormTutorialKeys::wallet),
             .padding = 4,
             .radius = 20},
            {.title = {QStringLiteral("La catégorie"), QStringLiteral("The category")},
             .body = {QStringLiteral(
                          "Indiquez d'où vient l'argent : vos statistiques de revenus en dépendent."),
                      QStringLiteral("Say where the money comes from: your income statistics rely on it.")},
             .target = at(&EntryFormTutorialKeys::category),
             .padding = 4,
             .radius = 20},
            {.title = {QStringLiteral("Date et heure"), QStringLiteral("Date and time")},
             .body = {QStringLiteral("Une date à venir prévoit le revenu : il ne comptera qu'à cette date."),
                      QStringLiteral("A future date plans the income: it will only count on that day.")},
             .target = at(&EntryFormTutorialKeys::date),
             .padding = 4,
             .radius = 20},
            {.title = {QStringLiteral("Un salaire régulier ?"), QStringLiteral("A regular salary?")},
             .body =
                 {QStringLiteral(
                      "« Répéter » → « Chaque mois » : Zelk l'ajoutera automatiquement à chaque échéance."),
                  QStringLiteral(
                      "“Repeat” → “Every month”: Zelk will add it automatically on every occurrence.")},
             .target = at(&EntryFormTutorialKeys::repeat),
             .padding = 4},
            {.title = {QStringLiteral("Ajouter"), QStringLiteral("Add it")},
             .body = {QStringLiteral(
                          "Cliquez sur « Ajouter le revenu » : il est enregistré et le solde suit."),
                      QStringLiteral("Click “Add income”: it is saved and the balance follows.")},
             .target = at(&EntryFormTutorialKeys::submit),
             .padding = 4},
        }};
}

// Has a holder type of its own, with keys for the transfer type and the fee, and without a prefix.
// Each of the seven steps has a target. Source and destination share the single wallets key, so
// one step explains the pair.
TutorialTour addTransferTour(const TransferTutorialKeys* keys)
{
    const auto at = keyOf(keys);
    // The fee step tells the user how the sum is split: for an amount of 100 and a fee of 5, the
    // source loses 105 and the destination gets 100.
    return {
        QStringLiteral("add_transfer"),
        {
            {.title = {QStringLiteral("Le montant"), QStringLiteral("The amount")},
             .body = {QStringLiteral("La somme qui quitte le portefeuille source, dans sa devise."),
                      QStringLiteral("The sum leaving the source wallet, in its currency.")},
             .target = at(&TransferTutorialKeys::amount)},
            {.title = {QStringLiteral("Interne ou externe"), QStringLiteral("Internal or external")},
             .body = {QStringLiteral("Interne : entre vos portefeuilles. Externe : vers une personne ou un "
                                     "compte hors de Zelk, compté comme une sortie."),
                      QStringLiteral("Internal: between your wallets. External: to a person or account "
                                     "outside Zelk, counted as money out.")},
             .target = at(&TransferTutorialKeys::type),
             .padding = 4},
            {.title = {QStringLiteral("Depuis → Vers"), QStringLiteral("From → To")},
             .body = {QStringLiteral(
                          "Deux portefeuilles différents, de même devise : MGA vers MGA, EUR vers EUR."),
                      QStringLiteral("Two different wallets in the same currency: MGA to MGA, EUR to EUR.")},
             .target = at(&TransferTutorialKeys::wallets),
             .padding = 4},
            {.title = {QStringLiteral("Les frais"), QStringLiteral("Fees")},
             .body = {QStringLiteral("Facultatifs, ils sont retirés de la source en plus du montant. Le "
                                     "destinataire reçoit le montant seul."),
                      QStringLiteral("Optional, they are taken from the source on top of the amount. The "
                                     "destination gets the amount only.")},
             .target = at(&TransferTutorialKeys::fee),
             .padding = 4},
            {.title = {QStringLiteral("La date"), QStringLiteral("The date")},
             .body = {QStringLiteral(
                          "Une date à venir prévoit le transfert : rien ne bouge avant ce jour-là."),
                      QStringLiteral("A future date plans the transfer: nothing moves before that day.")},
             .target = at(&TransferTutorialKeys::date),
             .padding = 4,
             .radius = 20},
            {.title = {QStringLiteral("Transfert régulier"), QStringLiteral("Regular transfer")},
             .body = {QStringLiteral(
                          "Mettez de l'argent de côté chaque mois vers votre épargne avec « Répéter »."),
                      QStringLiteral("Put money aside for your savings every month with “Repeat”.")},
             .target = at(&TransferTutorialKeys::repeat),
             .padding = 4},
            {.title = {QStringLiteral("Transférer"), QStringLiteral("Transfer")},
             .body = {QStringLiteral(
                          "Cliquez sur « Transférer » : les soldes concernés sont mis à jour aussitôt."),
                      QStringLiteral("Click “Transfer”: the wallets involved are updated right away.")},
             .target = at(&TransferTutorialKeys::submit),
             .padding = 4},
        }};
}

// Four steps with a target, then one on deleting, which has none because the user does that from
// the history. Wallet and type share the walletType key.
TutorialTour editTransactionTour(const EditTransactionTutorialKeys* keys)
{
    const auto at = keyOf(keys);
    // The first step describes an edit as an undo followed by a new entry: an expense of 30
    // corrected to 50 gives back 30 and takes 50, so the balance ends 20 lower.
    return {
        QStringLiteral("edit_transaction"),
        {
            {.title = {QStringLiteral("Corrigez le montant"), QStringLiteral("Fix the amount")},
             .body = {QStringLiteral("Zelk annule l'ancien effet sur les soldes et applique le nouveau, sans "
                                     "rien recompter à la main."),
                      QStringLiteral("Zelk undoes the old effect on balances and applies the new one, no "
                                     "manual math needed.")},
             .target = at(&EditTransactionTutorialKeys::amount)},
            {.title = {QStringLiteral("Portefeuille et type"), QStringLiteral("Wallet and type")},
             .body = {QStringLiteral(
                          "Changez de portefeuille, ou transformez une dépense en revenu ou en transfert."),
                      QStringLiteral(
                          "Move it to another wallet, or turn an expense into income or a transfer.")},
             .target = at(&EditTransactionTutorialKeys::walletType),
             .padding = 4,
             .radius = 20},
            {.title = {QStringLiteral("La date"), QStringLiteral("The date")},
             .body = {QStringLiteral("Changer la date déplace l'opération dans l'historique et les budgets ; "
                                     "elle reste enregistrée."),
                      QStringLiteral("Changing the date moves the transaction in your history and budgets; "
                                     "it stays recorded.")},
             .target = at(&EditTransactionTutorialKeys::date),
             .padding = 4,
             .radius = 20},
            {.title = {QStringLiteral("Mettre à jour"), QStringLiteral("Update")},
             .body = {QStringLiteral("Validez : soldes et budgets sont recalculés aussitôt."),
                      QStringLiteral("Confirm: balances and budgets are recalculated right away.")},
             .target = at(&EditTransactionTutorialKeys::submit),
             .padding = 4},
            {.title = {QStringLiteral("Supprimer plutôt ?"), QStringLiteral("Delete instead?")},
             .body = {QStringLiteral("Cliquez sur l'opération dans l'historique, puis « Supprimer » dans son "
                                     "détail. Le solde est rétabli."),
                      QStringLiteral("Click the transaction in your history, then “Delete” in its details. "
                                     "The balance is restored.")}},
        }};
}

QList<TutorialTour> transactionsTours()
{
    // Built on the first call and kept for the rest of the run. Later calls copy a QList that
    // shares its data until one copy is changed, which keeps them cheap: tutorialTourById joins
    // the lists of all areas on each lookup.
    static const QList<TutorialTour> tours = [] {
        // A form's widgets match these targets only if the form builds its own keys with the same
        // prefix. The holders end with this lambda, which the builders above allow for by copying
        // the keys.
        const EntryFormTutorialKeys expense(QStringLiteral("expense"));
        const EntryFormTutorialKeys income(QStringLiteral("income"));
        const TransferTutorialKeys transfer;
        const TransactionListTutorialKeys list;
        const SearchTutorialKeys search;
        const EditTransactionTutorialKeys edit;
        const RecurringTutorialKeys recurring;
        // The catalogue keeps this order, after the tours of the home area. Ids have to differ: a
        // lookup stops at the first match, so a later tour with the same id would stay hidden.
        return QList<TutorialTour>{addExpenseTour(&expense),   addIncomeTour(&income),
                                   addTransferTour(&transfer), transactionsListTour(&list),
                                   searchTour(&search),        editTransactionTour(&edit),
                                   recurringTour(&recurring)};
    }();
    return tours;
}

namespace {
// Initialising this constant at start-up is what registers the area; its value is not read, hence
// maybe_unused. Only the function is handed over, so no tour is built at this point. In a static
// library a linker can leave out an object file that nothing refers to, and the registration would
// go with it.
[[maybe_unused]] const bool registered =
    TutorialRegistry::registerTours(TourArea::transactions, transactionsTours);
} // namespace
