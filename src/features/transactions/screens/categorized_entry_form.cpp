/*
 * Keeps the wallet, category and template choices of an entry form and turns them into a saved
 * entry. Provider changes and picks end in refresh(), which redraws both selectors and the
 * amount's currency from m_selectedWallet and m_selectedCategory. setUpChoices() must run before
 * walletAndCategoryRow(), because it creates the selectors the row lays out. The pickers are
 * coroutines that suspend while a panel is open, so they look at a QPointer to the form before
 * touching it again. save() dereferences the selected wallet without a test and relies on
 * canProceed() having held.
 */
#include "features/transactions/screens/categorized_entry_form.h"

#include "core/models/category_visual.h"
#include "core/network/server_reachability.h"
#include "core/platform/crash_hooks.h"
#include "core/providers/provider_container.h"
#include "features/transactions/providers/recurring_transaction_providers.h"
#include "features/transactions/providers/transaction_category_providers.h"
#include "features/transactions/providers/transaction_template_providers.h"
#include "features/transactions/screens/entry_amount_field.h"
#include "features/transactions/screens/entry_choice_sheet.h"
#include "features/transactions/screens/entry_form_hooks.h"
#include "features/transactions/screens/entry_selector.h"
#include "features/transactions/services/budget_local_update.h"
#include "features/transactions/services/optimistic_transaction_service.h"
#include "features/transactions/utils/amount_input.h"
#include "features/transactions/utils/category_visuals.h"
#include "features/wallets/providers/wallets_notifier.h"
#include "ui/kit/desk_button.h"
#include "ui/widgets/category_icon.h"
#include "ui/widgets/ui_language.h"
#include "ui/widgets/widget_message_host.h"

#include <QHBoxLayout>
#include <QPlainTextEdit>
#include <QPointer>
#include <QTimer>
#include <algorithm>

namespace {
using Categories = AsyncValue<QList<TransactionCategory>>;

// Returns a reference to one of two global providers, so setUpChoices() may keep its address in a
// callback that runs much later.
const FutureProvider<QList<TransactionCategory>>& categoriesProviderFor(EntryKind kind)
{
    return kind == EntryKind::income ? incomeCategoriesProvider : expenseCategoriesProvider;
}
} // namespace

CategorizedEntryForm::CategorizedEntryForm(EntryKind kind, QString tourPrefix, QWidget* parent)
    : EntryFormBase(kind, std::move(tourPrefix), parent)
{
}

// Both selectors are created before the subscriptions, since a callback leads to refresh(), which
// tests only m_walletSelector and then uses m_categorySelector as well.
void CategorizedEntryForm::setUpChoices()
{
    m_walletSelector = new EntrySelector([this] { startDetached(showWalletPicker()); });
    m_walletSelector->setObjectName(QStringLiteral("walletSelector"));
    m_categorySelector = new EntrySelector([this] { startDetached(showCategoryPicker()); });
    m_categorySelector->setObjectName(QStringLiteral("categorySelector"));
    m_templateButton =
        new DeskButton({.label = QString(), .icon = QStringLiteral("bookmark_border"), .onPressed = [this] {
                            startDetached(showTemplatePicker());
                        }});
    m_templateButton->setObjectName(anchor(QStringLiteral("-template")));

    ProviderContainer& container = ProviderContainer::current();
    m_walletsSubscription =
        container.listen(walletsProvider, [this](const WalletsState&, const WalletsState&) { refresh(); });
    // The form's kind picks the provider once, here; the subscription, the first read and the
    // reload below all use that same one.
    const auto& provider = categoriesProviderFor(m_kind);
    // Loading and error states carry no value and are passed over, so the categories already in
    // m_categories stay available meanwhile.
    m_categoriesSubscription = container.listen(provider, [this](const Categories&, const Categories& next) {
        if (next.hasValue())
            categoriesArrived(next.value());
    });
    // A list that is already loaded is taken at once instead of waiting for the provider's next
    // change.
    const Categories current = container.read(provider);
    if (current.hasValue())
        categoriesArrived(current.value());
    // A list that could not load, with nothing kept, loads again once the server answers.
    ServerReachability::whenBackOnline(this, [provider = &provider] {
        // The container is looked up again when the callback runs, and only a provider in error is
        // invalidated, so a list that loaded well is not fetched a second time.
        ProviderContainer& c = ProviderContainer::current();
        if (c.read(*provider).hasError())
            c.invalidate(*provider);
    });
}

QWidget* CategorizedEntryForm::walletAndCategoryRow()
{
    auto* choices = new QWidget;
    auto* choiceRow = new QHBoxLayout(choices);
    choiceRow->setContentsMargins(0, 0, 0, 0);
    choiceRow->setSpacing(12);
    choiceRow->addWidget(labelled(sectionLabel(QString(), QStringLiteral("walletLabel")), m_walletSelector,
                                  anchor(QStringLiteral("-wallet"))),
                         1);
    choiceRow->addWidget(labelled(sectionLabel(QString(), QStringLiteral("categoryLabel")),
                                  m_categorySelector, anchor(QStringLiteral("-category"))),
                         1);
    return choices;
}

// Reads the wallets state on each call and keeps no copy, so two calls can differ if the state
// changed in between. Callers that need a stable list, such as showWalletPicker(), hold on to the
// result.
QList<Wallet> CategorizedEntryForm::offeredWallets() const
{
    QList<Wallet> offered;
    for (const Wallet& wallet : ProviderContainer::current().read(walletsProvider).wallets)
        if (!wallet.isEpargne)
            offered.append(wallet);
    return offered;
}

void CategorizedEntryForm::selectWallet(const Wallet& wallet)
{
    m_selectedWallet = wallet;
    // Marks a deliberate choice. The automatic selection leaves this flag false, which lets code
    // tell the two apart.
    m_walletChosen = true;
    notePicked();
    refresh();
}

void CategorizedEntryForm::selectCategory(const TransactionCategory& category)
{
    m_selectedCategory = category;
    notePicked();
    refresh();
}

// An amount that does not parse, zero and negative amounts all block the entry, as does a lacking
// wallet or category. An amount of 0 parses but fails the test for more than 0.
bool CategorizedEntryForm::canProceed() const
{
    const std::optional<double> amount = parseAmountInput(m_amount->text());
    return amount && *amount > 0 && m_selectedWallet && m_selectedCategory;
}

// With only a French name "Courses" stored, french = false finds no "en" entry and still returns
// "Courses".
QString CategorizedEntryForm::categoryName(const TransactionCategory& category, bool french)
{
    const QString own = category.value.value(french ? QStringLiteral("fr") : QStringLiteral("en"));
    if (!own.isEmpty())
        return own;
    return category.value.value(QStringLiteral("fr"));
}

void CategorizedEntryForm::categoriesArrived(const QList<TransactionCategory>& categories)
{
    m_categories = categories;
    // A selection is matched by id against the new list and cleared when its category is gone;
    // otherwise canProceed() would accept a category the picker no longer offers.
    if (m_selectedCategory) {
        const qint64 id = m_selectedCategory->id;
        const bool kept = std::any_of(categories.begin(), categories.end(),
                                      [id](const TransactionCategory& c) { return c.id == id; });
        if (!kept)
            m_selectedCategory.reset();
    }
    refresh();
}

CategoryVisual CategorizedEntryForm::visualFor(const std::optional<TransactionCategory>& category) const
{
    return categoryVisualFor(category);
}

std::optional<Wallet> CategorizedEntryForm::automaticWallet(const QList<Wallet>& offered) const
{
    return offered.isEmpty() ? std::nullopt : std::optional<Wallet>(offered.first());
}

// Selects a wallet on the user's behalf, at most once in the form's life. Because refresh() calls
// this each time, the guards must stay cheap to pass through: m_autoScheduled stops a second timer
// while one is pending, and m_walletAutoSelected stops further attempts afterwards.
void CategorizedEntryForm::scheduleAutomaticWallet()
{
    if (m_walletAutoSelected || m_autoScheduled || m_selectedWallet || offeredWallets().isEmpty())
        return;
    m_autoScheduled = true;
    // The zero delay lets the running refresh() finish before the selection triggers another one.
    // With the form as context object, the timer's callback is dropped if the form is destroyed
    // first.
    QTimer::singleShot(0, this, [this] {
        m_autoScheduled = false;
        // The state is tested again because the user or a template may have selected a wallet, or
        // the wallets may have gone, between scheduling and this call.
        if (m_walletAutoSelected || m_selectedWallet)
            return;
        const QList<Wallet> offered = offeredWallets();
        if (offered.isEmpty())
            return;
        m_selectedWallet = automaticWallet(offered);
        // Set before refresh(), whose call to scheduleAutomaticWallet() then returns at once
        // instead of scheduling again.
        m_walletAutoSelected = true;
        refresh();
    });
}

void CategorizedEntryForm::refresh()
{
    EntryFormBase::refresh();
    // Until setUpChoices() has run there are no selectors to update, and only the base class part
    // applies.
    if (!m_walletSelector)
        return;
    scheduleAutomaticWallet();
    const bool french = UiLanguage::isFrench();
    const std::optional<qint64> walletId =
        m_selectedWallet ? std::optional<qint64>(m_selectedWallet->id) : std::nullopt;
    // The leading widget is rebuilt only when the shown id differs, not on each refresh. The
    // second test covers the first pass: with nothing selected both ids are empty and equal, yet
    // the placeholder still has to be made.
    if (walletId != m_shownWalletId || !m_walletSelector->leading()) {
        m_walletSelector->setLeading(walletLeading(m_selectedWallet, 28));
        m_shownWalletId = walletId;
    }
    // The text is set on each refresh, outside the id test, because a name can change while the id
    // stays the same.
    if (m_selectedWallet)
        m_walletSelector->setText(m_selectedWallet->name);
    else
        m_walletSelector->setText(QStringLiteral("Wallet"), true);
    const std::optional<qint64> categoryId =
        m_selectedCategory ? std::optional<qint64>(m_selectedCategory->id) : std::nullopt;
    if (categoryId != m_shownCategoryId || !m_categorySelector->leading()) {
        m_categorySelector->setLeading(
            new CategoryIcon({.visual = visualFor(m_selectedCategory), .size = 20}));
        m_shownCategoryId = categoryId;
    }
    if (m_selectedCategory)
        m_categorySelector->setText(categoryName(*m_selectedCategory, french));
    else
        m_categorySelector->setText(french ? QStringLiteral("Catégorie") : QStringLiteral("Category"), true);
    // Without a wallet the amount is shown in MGA; once one is selected, its own currency takes
    // over.
    m_amount->setCurrency(m_selectedWallet ? m_selectedWallet->devise : QStringLiteral("MGA"));
}

void CategorizedEntryForm::retranslate()
{
    EntryFormBase::retranslate();
    if (m_templateButton)
        m_templateButton->setLabel(UiLanguage::text(QStringLiteral("load_template_2")));
    // Forgetting the shown ids makes the next refresh() rebuild the leading widgets of a selected
    // wallet and category even though the selection is unchanged.
    m_shownCategoryId.reset();
    m_shownWalletId.reset();
}

QCoro::Task<void> CategorizedEntryForm::showWalletPicker()
{
    QPointer<CategorizedEntryForm> self = this;
    // This copy is what the returned index refers to. If the wallets change while the panel is
    // open, the index still points at the row the user saw.
    const QList<Wallet> offered = offeredWallets();
    const bool french = UiLanguage::isFrench();
    QList<EntryChoiceSheet::Choice> choices;
    for (const Wallet& wallet : offered) {
        choices.append({.leading = [wallet] { return walletLeading(wallet, 36); },
                        .title = wallet.name,
                        .subtitle = walletBalanceLine(wallet),
                        .selected = m_selectedWallet && m_selectedWallet->id == wallet.id});
    }
    const std::optional<int> index = co_await EntryChoiceSheet::pick(
        this, french ? QStringLiteral("Sélectionner un portefeuille") : QStringLiteral("Select Wallet"),
        choices);
    // The form may have been destroyed during the wait, so self is tested before any member is
    // used. No index leaves the selection alone, and with 3 wallets only 0 to 2 are accepted.
    if (!self || !index || *index < 0 || *index >= offered.size())
        co_return;
    selectWallet(offered[*index]);
}

QCoro::Task<void> CategorizedEntryForm::showCategoryPicker()
{
    QPointer<CategorizedEntryForm> self = this;
    // Copied for the same reason as in the wallet picker: categoriesArrived() can replace
    // m_categories while the panel is open.
    const QList<TransactionCategory> listed = m_categories;
    const bool french = UiLanguage::isFrench();
    QList<EntryChoiceSheet::Choice> choices;
    for (const TransactionCategory& category : listed) {
        const CategoryVisual visual = visualFor(category);
        choices.append(
            {.leading = [visual] { return new CategoryIcon({.visual = visual, .size = 40, .radius = 10}); },
             .title = categoryName(category, french),
             .selected = m_selectedCategory && m_selectedCategory->id == category.id,
             .accent = visual.color});
    }
    const std::optional<int> index = co_await EntryChoiceSheet::pick(
        this, french ? QStringLiteral("Sélectionner une catégorie") : QStringLiteral("Select Category"),
        choices);
    if (!self || !index || *index < 0 || *index >= listed.size())
        co_return;
    selectCategory(listed[*index]);
}

QCoro::Task<void> CategorizedEntryForm::showTemplatePicker()
{
    QPointer<CategorizedEntryForm> self = this;
    const EntryFormHooks::TemplatePicker picker = EntryFormHooks::templatePicker();
    const QString kind = m_kind == EntryKind::income ? QStringLiteral("income") : QStringLiteral("expense");
    const std::optional<TransactionTemplate> picked = co_await picker(this, kind);
    if (!self || !picked)
        co_return;
    // The form is filled before the server is told, so the user does not wait for that call.
    // Nothing after the second wait touches the form.
    applyTemplate(*picked);
    const auto templates = ProviderContainer::current().notifier(transactionTemplateNotifierProvider);
    co_await templates->markTemplateAsUsed(picked->id);
}

// Fields the template leaves out keep their present values. An id that matches nothing in the
// current lists also changes nothing: if wallet 3 is selected and the template names savings
// wallet 7, wallet 3 stays.
void CategorizedEntryForm::applyTemplate(const TransactionTemplate& t)
{
    notePicked();
    if (t.montant)
        m_amount->setText(entryAmountText(*t.montant));
    if (t.description)
        setDescriptionText(*t.description);
    if (t.categorieId) {
        for (const TransactionCategory& category : m_categories)
            if (category.id == *t.categorieId)
                m_selectedCategory = category;
    }
    if (t.walletId) {
        for (const Wallet& wallet : offeredWallets())
            if (wallet.id == *t.walletId)
                m_selectedWallet = wallet;
        // Becomes true only if the template's wallet really ended up selected, and an earlier
        // deliberate choice is never undone.
        m_walletChosen = m_walletChosen || (m_selectedWallet && m_selectedWallet->id == *t.walletId);
    }
    refresh();
}

// Without a rule the draft is handed over and the coroutine ends without waiting for the server.
// With a rule the creation is awaited, and an exception from it leaves through this task before
// the list is invalidated.
QCoro::Task<void> CategorizedEntryForm::save(qint64 userId, double amount, TransactionType type,
                                             std::optional<RecurrenceConfig> rule)
{
    QPointer<CategorizedEntryForm> self = this;
    const QString description = descriptionText().trimmed();
    ProviderContainer& container = ProviderContainer::current();
    if (!rule) {
        TransactionDraft draft;
        draft.userId = userId;
        draft.type = type;
        draft.montant = amount;
        draft.description = description;
        draft.date = m_selectedDate;
        draft.wallet = *m_selectedWallet;
        draft.category = m_selectedCategory;
        draft.place = placeForDraft();
        draft.attachments = handOverAttachments();
        // The window's messages outlive the form: a late failure still shows.
        OptimisticTransactionService::submit(container, draft, languageCode(),
                                             std::make_shared<WidgetMessageHost>(window()));
        co_return;
    }
    const auto service = container.read(recurringTransactionServiceProvider);
    RecurringCreateOptions options;
    if (m_selectedCategory)
        options.categorieId = m_selectedCategory->id;
    co_await service->create(description, *rule, m_selectedDate, type.id, m_selectedWallet->id, amount,
                             options);
    // Done after the creation has finished, so that a reload of the recurring list can include the
    // new rule.
    container.invalidate(recurringTransactionsProvider);
    if (self)
        container.read(budgetLocalUpdateProvider)->refreshSoon();
}
