/*
 * Builds the expense form on top of CategorizedEntryForm and adds suggestions drawn from past
 * transactions, a place and a prefill. Typing in the description rebuilds the suggestions;
 * accepting one fills the fields still open. Changes of place, rule or selection end in refresh(),
 * which decides what is visible and rebuilds the place field when its content differs.
 * m_walletChosen tells a wallet that was settled on from one merely selected by default, and it
 * decides whether a suggestion may replace it.
 */
#include "features/transactions/screens/expense_form.h"

#include "core/platform/crash_hooks.h"
#include "core/providers/provider_container.h"
#include "core/services/auth_storage_service.h"
#include "core/services/auth_storage_service_provider.h"
#include "features/transactions/screens/desktop_form_columns.h"
#include "features/transactions/screens/desktop_form_submit.h"
#include "features/transactions/screens/entry_amount_field.h"
#include "features/transactions/screens/entry_form_hooks.h"
#include "features/transactions/screens/entry_selector.h"
#include "features/transactions/services/transaction_api_service.h"
#include "features/transactions/utils/expense_suggestions.h"
#include "features/transactions/widgets/attachments_field.h"
#include "features/transactions/widgets/expense_suggestions_panel.h"
#include "features/transactions/widgets/recurrence_field.h"
#include "features/wallets/providers/wallets_notifier.h"
#include "ui/kit/desk_button.h"
#include "ui/kit/desk_label.h"
#include "ui/kit/layout_rebuild.h"
#include "ui/widgets/ui_language.h"

#include <QEvent>
#include <QPlainTextEdit>
#include <QPointer>
#include <QTimer>
#include <QVBoxLayout>

// The order matters: the pending category is stored before setUpChoices(), the remaining prefill
// goes in after it, and the place row exists only further down, which refresh() allows for.
ExpenseForm::ExpenseForm(std::optional<ExpensePrefill> prefill, QWidget* parent)
    : CategorizedEntryForm(EntryKind::expense, QStringLiteral("expense"), parent),
      m_prefill(std::move(prefill))
{
    setObjectName(QStringLiteral("expenseForm"));
    // Before the choices: categories already loaded are delivered at once.
    if (m_prefill)
        m_pendingCategoryId = m_prefill->categoryId;
    setUpChoices();
    if (m_prefill) {
        // A zero or negative amount leaves the field empty, so a suggestion can still fill it.
        if (m_prefill->amount > 0)
            m_amount->setText(entryAmountText(m_prefill->amount));
        setDescriptionText(m_prefill->description.trimmed());
        // A prefilled wallet counts as chosen, which keeps applySuggestion() from replacing it.
        m_walletChosen = m_prefill->walletId.has_value();
    }

    QWidget* choices = walletAndCategoryRow();
    QWidget* date =
        labelled(sectionLabel(QStringLiteral("Date")), m_dateSelector, anchor(QStringLiteral("-date")));

    auto* description = new QWidget;
    description->setObjectName(anchor(QStringLiteral("-description")));
    auto* descriptionColumn = new QVBoxLayout(description);
    descriptionColumn->setContentsMargins(0, 0, 0, 0);
    descriptionColumn->setSpacing(6);
    descriptionColumn->addWidget(sectionLabel(QStringLiteral("Description")));
    descriptionColumn->addWidget(m_description);
    m_suggestionsBox = new QVBoxLayout;
    m_suggestionsBox->setContentsMargins(0, 0, 0, 0);
    descriptionColumn->addLayout(m_suggestionsBox);

    auto* placeField = new QWidget;
    m_placeField = new QVBoxLayout(placeField);
    m_placeField->setContentsMargins(0, 0, 0, 0);
    m_placeLabel = sectionLabel(QString(), QStringLiteral("placeLabel"));
    m_placeRow = labelled(m_placeLabel, placeField);
    m_placeRow->setObjectName(QStringLiteral("placeRow"));

    m_columns = new DesktopFormColumns(m_amount, m_templateButton, {choices, date, m_repeat},
                                       {description, m_placeRow, m_attachmentsField});
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    column->addWidget(m_columns, 1);
    column->addWidget(m_submit);

    m_description->installEventFilter(this);
    // Text set while m_settingDescription is on does not search for suggestions; otherwise
    // accepting one could open the panel again.
    connect(m_description, &QPlainTextEdit::textChanged, this, [this] {
        if (!m_settingDescription)
            onDescriptionChanged();
    });
    followClockOnResume();
    requestTour(QStringLiteral("add_expense"));
    startDetached(loadUserHistory());
    retranslate();
    refresh();
}

// Finds the user's id, without which knownHistory() stays empty and typing suggests nothing. The
// cached list is loaded only if no recent one is in memory. The form may be closed during the
// wait, hence the check before m_userId is set.
QCoro::Task<void> ExpenseForm::loadUserHistory()
{
    QPointer<ExpenseForm> self = this;
    try {
        const auto storage = ProviderContainer::current().read(authStorageServiceProvider);
        const std::optional<qint64> id = storage ? co_await storage->getUserId() : std::nullopt;
        if (!self || !id)
            co_return;
        m_userId = id;
        if (!TransactionApiService::recentUserTransactions(*id))
            TransactionApiService::loadCachedRecentTransactions(*id);
    } catch (...) {
        // Suggestions are a convenience: without a history there are none.
    }
}

// Joins the full list and the recent one, whichever are present, without merging them: a
// transaction held by both appears twice.
QList<Transaction> ExpenseForm::knownHistory() const
{
    if (!m_userId)
        return {};
    QList<Transaction> history;
    if (const auto full = TransactionApiService::cachedUserTransactions(*m_userId))
        history += *full;
    if (const auto recent = TransactionApiService::recentUserTransactions(*m_userId))
        history += *recent;
    return history;
}

void ExpenseForm::onDescriptionChanged()
{
    const QList<ExpenseSuggestion> next = buildExpenseSuggestions(knownHistory(), descriptionText());
    // Read before setSuggestions() overwrites m_suggestions. It is true only when the panel goes
    // from absent to present, so the form does not scroll again at each further keystroke.
    const bool appearing = m_suggestions.isEmpty() && !next.isEmpty();
    setSuggestions(next);
    refresh();
    if (appearing) {
        QPointer<ExpenseForm> self = this;
        // Waits for the event loop so that the new panel has been laid out before scrolling to it.
        // The panel may have been removed by then, so it is checked again.
        QTimer::singleShot(0, this, [self] {
            if (self && self->m_suggestionsPanel)
                self->m_columns->ensureVisible(self->m_suggestionsPanel);
        });
    }
}

void ExpenseForm::setSuggestions(const QList<ExpenseSuggestion>& suggestions)
{
    m_suggestions = suggestions;
    // The panel draws with the categories known when it is made: a new one each time.
    if (m_suggestionsPanel) {
        // Hidden at once because deleteLater() acts only back in the event loop, and the old panel
        // would show beside the new one. It cannot be deleted here: the call may come from its own
        // onSelected.
        m_suggestionsPanel->hide();
        m_suggestionsPanel->deleteLater();
        m_suggestionsPanel = nullptr;
    }
    if (suggestions.isEmpty())
        return;
    m_suggestionsPanel = new ExpenseSuggestionsPanel(
        {.suggestions = suggestions,
         .categories = m_categories,
         .onSelected = [this](const ExpenseSuggestion& s) { applySuggestion(s); }});
    m_suggestionsPanel->setObjectName(QStringLiteral("expenseSuggestions"));
    m_suggestionsBox->addWidget(m_suggestionsPanel);
}

bool ExpenseForm::eventFilter(QObject* watched, QEvent* event)
{
    // Leaving the description closes the panel. The event is still passed on to the base class.
    if (watched == m_description && event->type() == QEvent::FocusOut && !m_suggestions.isEmpty())
        setSuggestions({});
    return CategorizedEntryForm::eventFilter(watched, event);
}

// Searches only the categories delivered so far, so before categoriesArrived() every id gives
// none.
std::optional<TransactionCategory> ExpenseForm::categoryById(std::optional<qint64> id) const
{
    if (!id)
        return std::nullopt;
    for (const TransactionCategory& category : m_categories)
        if (category.id == *id)
            return category;
    return std::nullopt;
}

// Always replaces the description but otherwise fills only gaps: with "20" already typed, a
// suggested 35 is ignored. The suggestion is taken by value so that it stays valid while
// setSuggestions() drops the list and the panel it came from.
void ExpenseForm::applySuggestion(ExpenseSuggestion suggestion)
{
    const QList<Wallet> offered = offeredWallets();
    notePicked();
    setDescriptionText(suggestion.description);
    setSuggestions({});
    if (m_amount->text().trimmed().isEmpty() && suggestion.amount && *suggestion.amount > 0)
        m_amount->setText(entryAmountText(*suggestion.amount));
    if (!m_selectedCategory)
        m_selectedCategory = categoryById(suggestion.categoryId);
    // Tests the flag, not m_selectedWallet, which may already hold a default. A suggested wallet
    // that is not among the offered ones changes nothing.
    if (!m_walletChosen) {
        for (const Wallet& wallet : offered) {
            if (wallet.id == suggestion.walletId) {
                m_selectedWallet = wallet;
                m_walletChosen = true;
            }
        }
    }
    // The place's category is a fallback, used only if neither the user nor the suggestion itself
    // gave one.
    if (!m_place && suggestion.place) {
        m_place = suggestion.place;
        if (!m_selectedCategory)
            m_selectedCategory = categoryById(m_place->categoryId);
    }
    m_description->clearFocus();
    refresh();
}

void ExpenseForm::applyTemplate(const TransactionTemplate& t)
{
    CategorizedEntryForm::applyTemplate(t);
}

void ExpenseForm::setPlace(const std::optional<Place>& place)
{
    m_place = place;
    refresh();
}

// Without a picker hook nothing happens, and closing the picker without a selection keeps the
// current place. A new place sets the category only when none is selected.
QCoro::Task<void> ExpenseForm::pickPlace()
{
    const EntryFormHooks::PlacePicker picker = EntryFormHooks::placePicker();
    if (!picker)
        co_return;
    QPointer<ExpenseForm> self = this;
    const std::optional<EntryFormHooks::PlaceSelection> selection = co_await picker(this, m_place);
    if (!self || !selection)
        co_return;
    m_place = selection->place;
    notePicked();
    if (!m_selectedCategory && m_place)
        m_selectedCategory = categoryById(m_place->categoryId);
    refresh();
}

// m_categories is stored first because categoryById() reads it. The pending id is tried once and
// dropped even if unknown, so a later delivery cannot undo the user's own choice.
void ExpenseForm::categoriesArrived(const QList<TransactionCategory>& categories)
{
    m_categories = categories;
    if (m_pendingCategoryId) {
        const std::optional<qint64> pending = m_pendingCategoryId;
        m_pendingCategoryId.reset();
        if (const auto category = categoryById(pending))
            m_selectedCategory = category;
    }
    CategorizedEntryForm::categoriesArrived(categories);
}

// The prefilled wallet wins if it is among those offered; otherwise the base class decides.
std::optional<Wallet> ExpenseForm::automaticWallet(const QList<Wallet>& offered) const
{
    if (m_prefill && m_prefill->walletId) {
        for (const Wallet& wallet : offered)
            if (wallet.id == *m_prefill->walletId)
                return wallet;
    }
    return CategorizedEntryForm::automaticWallet(offered);
}

void ExpenseForm::refresh()
{
    CategorizedEntryForm::refresh();
    // setUpChoices() can lead here before the constructor has made the place row.
    if (!m_placeRow)
        return;
    // A place and attachments belong to a one-off entry only; an active rule hides both fields but
    // keeps their values.
    const bool oneOff = !effectiveRule();
    const EntryFormHooks::PlaceFieldBuilder field = EntryFormHooks::placeField();
    // The row needs a builder to draw it, and either a picker to choose a place or a place already
    // set to show.
    const bool placeUsable = field && (EntryFormHooks::placePicker() || m_place.has_value());
    m_placeRow->setVisible(oneOff && placeUsable);
    m_attachmentsField->setVisible(oneOff);
    // A key for what the field displays, so that it is rebuilt only on a change: place 7 named
    // "Market" without an address gives "7|Market|". Name and address go into one arg() call, so a
    // "%3" inside the name is not taken for a placeholder.
    const QString shown = !field    ? QString()
                          : m_place ? QStringLiteral("%1|%2|%3")
                                          .arg(m_place->id)
                                          .arg(m_place->name, m_place->address.value_or(QString()))
                                    : QStringLiteral("none");
    if (shown == m_placeShown)
        return;
    m_placeShown = shown;
    clearLayout(m_placeField);
    if (field)
        m_placeField->addWidget(field(
            m_place, [this] { startDetached(pickPlace()); }, [this] { setPlace(std::nullopt); }));
}

void ExpenseForm::retranslate()
{
    CategorizedEntryForm::retranslate();
    const bool french = UiLanguage::isFrench();
    if (auto* label = findChild<DeskLabel*>(QStringLiteral("walletLabel")))
        label->setText(UiLanguage::text(QStringLiteral("from_wallet")));
    if (auto* label = findChild<DeskLabel*>(QStringLiteral("categoryLabel")))
        label->setText(UiLanguage::text(QStringLiteral("category_2")));
    if (auto* label = qobject_cast<DeskLabel*>(m_placeLabel))
        label->setText(UiLanguage::text(QStringLiteral("place_label")));
    // Forgets the key so that the next refresh() rebuilds the place field in the new language.
    m_placeShown.clear();
    m_submit->setLabel(french ? QStringLiteral("Créer la dépense") : QStringLiteral("Create expense"));
}

// Empties the form for a new entry. The suggestions are cleared after the description, so none are
// left over from the old text, and refresh() comes last to show the final state.
void ExpenseForm::resetBeforeHome()
{
    m_amount->setText(QString());
    setDescriptionText(QString());
    m_selectedCategory.reset();
    m_selectedDate = entryNow();
    m_dateEdited = false;
    m_recurrence.reset();
    m_place.reset();
    setAttachments({});
    // The first wallet set below is only a default, so a suggestion may replace it again.
    m_walletChosen = false;
    setSuggestions({});
    const QList<Wallet> wallets = ProviderContainer::current().read(walletsProvider).wallets;
    m_selectedWallet = wallets.isEmpty() ? std::nullopt : std::optional<Wallet>(wallets.first());
    refresh();
}
