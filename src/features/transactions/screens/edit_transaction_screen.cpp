/*
 * Edits one stored transaction: the constructor copies it into working members and builds the
 * rows, then loadData fetches types, categories and wallets and matches the record's own ids
 * against them. The pickers for type, category, wallet and date end in a choose method or
 * setDateTime, which stores the choice and calls render; render derives texts, visible rows and
 * the submit action from that state. Saving checks the choices again, builds the request body and
 * pops the page with true. m_transaction stays as it was opened and is the baseline for what
 * changed. Page coroutines test a QPointer after waiting, since the page may be destroyed
 * meanwhile.
 */
#include "features/transactions/screens/edit_transaction_screen.h"

#include "core/localization/localization_notifier.h"
#include "core/localization/text_tables.h"
#include "core/platform/crash_hooks.h"
#include "core/services/auth_storage_service.h"
#include "core/services/operation_notices.h"
#include "core/utils/app_error_mapper.h"
#include "core/utils/app_exception.h"
#include "core/utils/format_zelk_amount.h"
#include "core/utils/group_thousands.h"
#include "core/utils/local_time.h"
#include "features/transactions/screens/categorized_entry_form.h"
#include "features/transactions/screens/desktop_form_columns.h"
#include "features/transactions/screens/desktop_form_submit.h"
#include "features/transactions/screens/entry_amount_field.h"
#include "features/transactions/screens/entry_choice_sheet.h"
#include "features/transactions/screens/entry_form_base.h"
#include "features/transactions/screens/entry_form_hooks.h"
#include "features/transactions/screens/entry_selector.h"
#include "features/transactions/screens/transfer_kind_chip.h"
#include "features/transactions/services/budget_local_update.h"
#include "features/transactions/services/transaction_api_service.h"
#include "features/transactions/services/transaction_place_lookup.h"
#include "features/transactions/utils/amount_input.h"
#include "features/transactions/utils/category_visuals.h"
#include "features/transactions/utils/desktop_history.h"
#include "features/transactions/widgets/transaction_attachments_manager.h"
#include "features/tutorial/services/tutorial_registry.h"
#include "features/tutorial/services/tutorial_service.h"
#include "features/wallets/services/wallet_service.h"
#include "ui/kit/desk_glyph.h"
#include "ui/kit/desk_halves.h"
#include "ui/kit/desk_label.h"
#include "ui/kit/desk_palette.h"
#include "ui/kit/desk_plain_icon_button.h"
#include "ui/kit/layout_rebuild.h"
#include "ui/navigation/router_provider.h"
#include "ui/theme/app_theme.h"
#include "ui/widgets/category_icon.h"
#include "ui/widgets/page_navigator.h"
#include "ui/widgets/zelk_snack_bar.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTimer>
#include <QVBoxLayout>
#include <cmath>

namespace {
// Falls back to the English name when the type has no entry for the language code; with neither
// entry the result is an empty string.
QString typeName(const TransactionType& type, const QString& code)
{
    if (type.value.contains(code))
        return type.value.value(code);
    return type.value.value(QStringLiteral("en"));
}

// The two transfer chips pass an empty name and leave the readable value at 0; the wallet and type
// pair passes EntryFormBase::kReadableField.
QWidget* halves(QWidget* left, QWidget* right, const QString& name, int readable = 0)
{
    auto* line = new DeskHalves(left, right, 10);
    line->setObjectName(name);
    line->setReadableHalf(readable);
    return line;
}
} // namespace

// The page owns its copy of the transaction, so the caller's may go away. All fields must exist
// before retranslate and render run at the end, because both write to them without null checks.
EditTransactionScreen::EditTransactionScreen(Transaction transaction, QWidget* parent)
    : QWidget(parent), m_transaction(std::move(transaction))
{
    setObjectName(QStringLiteral("editTransactionScreen"));
    setAttribute(Qt::WA_TranslucentBackground);
    // The working copy, before the lists arrive.
    m_date = m_transaction.dateTransaction;
    // Covers only a place that came with the record. When the record has just a placeId, loadData
    // looks the place up later.
    if (m_transaction.place)
        m_place = *m_transaction.place;
    // A transfer whose internal flag is missing or false opens as external. A record that is not a
    // transfer and has no such flag gets no transfer kind at all.
    if (m_transaction.isFeeInternal.value_or(false))
        m_transferKind = QStringLiteral("internal");
    else if (m_transaction.type && m_transaction.type->isTransfer)
        m_transferKind = QStringLiteral("external");

    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(28, 0, 28, 20);
    outer->setSpacing(12);
    auto* titleBar = new QHBoxLayout;
    m_title = new DeskLabel(QString(), DeskTextStyle(20, 700));
    titleBar->addWidget(m_title, 1);
    auto* close = new DeskPlainIconButton(QStringLiteral("close"), 20, 36);
    close->setObjectName(QStringLiteral("editClose"));
    // The navigator is looked up at click time; when the page is not inside one, the click does
    // nothing.
    connect(close, &QAbstractButton::clicked, this, [this] {
        if (PageNavigator* navigator = PageNavigator::of(this))
            navigator->maybePop();
    });
    m_close = close;
    titleBar->addWidget(close);
    auto* titleHost = new QWidget;
    titleHost->setFixedHeight(56);
    titleHost->setLayout(titleBar);
    outer->addWidget(titleHost);

    // The amount, as the entry forms have it.
    m_amount = new EntryAmountField;
    m_amount->setObjectName(QStringLiteral("tuto-edit-amount"));
    m_amount->setText(formatAmount(m_transaction.montant));
    // Connected after the text is set, so filling the field cannot reach render() while the
    // selectors it writes to are still null. Each edit must render again because canProceed, and
    // so the submit action, depends on the amount.
    connect(m_amount, &EntryAmountField::edited, this, [this] { render(); });
    m_fee = new EntryAmountField(true);
    m_fee->setObjectName(QStringLiteral("editFee"));
    // A missing or zero fee leaves the field empty instead of showing 0.
    if (m_transaction.fee && *m_transaction.fee > 0)
        m_fee->setText(formatAmount(*m_transaction.fee));

    // The left fields: every row is built once and shown as the kind asks.
    m_walletSelector = new EntrySelector([this] { startDetached(pickWallet(false)); });
    m_walletSelector->setObjectName(QStringLiteral("walletButton"));
    m_typeSelector = new EntrySelector([this] { startDetached(pickType()); });
    m_typeSelector->setObjectName(QStringLiteral("typeButton"));
    // The swap of kinds, not the transfer's arrows: the button names every type.
    m_typeSelector->setLeading(new DeskGlyph(QStringLiteral("swap_vert"), 16, DeskTextTone::muted));
    QWidget* walletType =
        halves(EntryFormBase::labelled(fieldLabel("Portefeuille", "Wallet"), m_walletSelector),
               EntryFormBase::labelled(fieldLabel("Type", "Type"), m_typeSelector),
               QStringLiteral("tuto-edit-wallet-type"), EntryFormBase::kReadableField);
    m_internalChip = new TransferKindChip(QStringLiteral("sync_alt"),
                                          [this] { chooseTransferKind(QStringLiteral("internal")); });
    m_internalChip->setObjectName(QStringLiteral("internalChip"));
    m_externalChip = new TransferKindChip(QStringLiteral("send"),
                                          [this] { chooseTransferKind(QStringLiteral("external")); });
    m_externalChip->setObjectName(QStringLiteral("externalChip"));
    // This row, like the receiver, category and fee rows, is kept in a member because render()
    // shows or hides it by type and transfer kind. Hiding a row does not clear its value, so
    // updateBody tests the type again.
    m_kindRow = EntryFormBase::labelled(fieldLabel("Type de transfert", "Transfer type"),
                                        halves(m_internalChip, m_externalChip, QString()));
    m_receiverSelector = new EntrySelector([this] { startDetached(pickWallet(true)); });
    m_receiverSelector->setObjectName(QStringLiteral("receiverButton"));
    m_receiverRow = EntryFormBase::labelled(fieldLabel("Portefeuille destinataire", "Receiver wallet"),
                                            m_receiverSelector);
    m_categorySelector = new EntrySelector([this] { startDetached(pickCategory()); });
    m_categorySelector->setObjectName(QStringLiteral("categoryButton"));
    m_categoryRow = EntryFormBase::labelled(fieldLabel("Catégorie", "Category"), m_categorySelector);
    m_dateSelector = new EntrySelector([this] { startDetached(pickDate()); });
    m_dateSelector->setObjectName(QStringLiteral("dateButton"));
    m_dateSelector->setLeading(new DeskGlyph(QStringLiteral("calendar_today"), 16, DeskTextTone::muted));
    QWidget* date =
        EntryFormBase::labelled(fieldLabel("Date", "Date"), m_dateSelector, QStringLiteral("tuto-edit-date"));
    m_feeRow =
        EntryFormBase::labelled(fieldLabel("Frais (optionnel)", "Fee (optional)"), framedAmountField(m_fee));

    // The details.
    m_description = EntryFormBase::newDescriptionField();
    m_description->setObjectName(QStringLiteral("editDescription"));
    m_description->setPlainText(m_transaction.description.value_or(QString()));
    QList<QWidget*> details{EntryFormBase::labelled(fieldLabel("Description", "Description"), m_description)};
    auto* placeHost = new QWidget;
    m_placeBox = new QVBoxLayout(placeHost);
    m_placeBox->setContentsMargins(0, 0, 0, 0);
    // This label gets an object name instead of an entry in m_labels, because its text comes from
    // the text table; retranslate() finds it by that name.
    m_placeRow = EntryFormBase::labelled(EntryFormBase::sectionLabel(QString(), QStringLiteral("placeLabel")),
                                         placeHost);
    details.append(m_placeRow);
    // A transaction with a negative id gets no attachments manager.
    if (m_transaction.id >= 0) {
        details.append(new TransactionAttachmentsManager(
            {.transaction = m_transaction, .framed = false, .backend = AttachmentsBackend::fromServices()}));
    }
    // Taken from the widgets after they are filled, not from the record, so that formatting an
    // amount does not count as an edit. holdsUnsavedInput compares in this same order: amount,
    // fee, description.
    m_openingTexts = {m_amount->text(), m_fee->text(), m_description->toPlainText()};

    auto* body = new QWidget;
    auto* bodyColumn = new QVBoxLayout(body);
    bodyColumn->setContentsMargins(0, 0, 0, 0);
    bodyColumn->setSpacing(0);
    bodyColumn->addWidget(new DesktopFormColumns(
                              m_amount, nullptr,
                              {walletType, m_kindRow, m_receiverRow, m_categoryRow, date, m_feeRow}, details),
                          1);
    m_submit = new DesktopFormSubmit(QString());
    m_submit->setObjectName(QStringLiteral("tuto-edit-submit"));
    bodyColumn->addWidget(m_submit);
    outer->addWidget(body, 1);

    // The order matters: labels first, then the state known from the record, then the fetch. A
    // coroutine runs at once up to its first suspension, so loadData must start only when the page
    // is complete. Until it ends, the page shows what the record itself holds.
    retranslate();
    render();
    startDetached(loadData());
}

// Read on every call and not cached, so texts built after a language switch use the new language.
bool EditTransactionScreen::isFrench() const
{
    return ProviderContainer::current().read(localizationProvider) == AppLanguage::french;
}

// The literals hold accented French letters, hence UTF-8; the keys that text() takes are plain
// ASCII.
QString EditTransactionScreen::pair(const char* fr, const char* en) const
{
    return QString::fromUtf8(isFrench() ? fr : en);
}

QString EditTransactionScreen::text(const char* key) const
{
    return zelkText(isFrench(), QString::fromLatin1(key));
}

// Rounds to two decimals and drops needless zeros before grouping the integer part: 1500 gives
// "1500.00" and then "1500", 1500.5 gives "1500.50" and then "1500.5", and 1500.25 keeps both
// digits.
QString EditTransactionScreen::formatAmount(double amount)
{
    QString fixed = QString::number(amount, 'f', 2);
    if (fixed.endsWith(QStringLiteral(".00")))
        fixed = QString::number(qint64(std::trunc(amount)));
    else if (fixed.endsWith(u'0'))
        fixed.chop(1);
    // The decimals keep their point, so joining the parts again needs no separator: "1500.5"
    // splits into "1500" and ".5".
    const qsizetype point = fixed.indexOf(u'.');
    QString integer = point < 0 ? fixed : fixed.left(point);
    const QString decimals = point < 0 ? QString() : fixed.mid(point);
    QString sign;
    // The minus is taken off so that groupThousands gets digits only, and is put back in front:
    // "-1234.5" is grouped from "1234".
    if (integer.startsWith(u'-')) {
        sign = QStringLiteral("-");
        integer.remove(0, 1);
    }
    const QString grouped = groupThousands(integer);
    return sign + grouped + decimals;
}

// The label starts empty and is recorded with both texts; retranslate() fills it and changes it on
// a language switch. The static_cast is unchecked, so it relies on sectionLabel returning a
// DeskLabel.
QWidget* EditTransactionScreen::fieldLabel(const char* fr, const char* en)
{
    auto* label = static_cast<DeskLabel*>(EntryFormBase::sectionLabel(QString()));
    m_labels.append({label, fr, en});
    return label;
}

QLineEdit* EditTransactionScreen::amountField() const
{
    return m_amount->field();
}

QLineEdit* EditTransactionScreen::feeField() const
{
    return m_fee->field();
}

QAbstractButton* EditTransactionScreen::submitButton() const
{
    return m_submit->button();
}

// Decides which categories fit a type. It matches words in the English name whatever language is
// shown, so "Salary" gives "income", while a name with none of the three words, or no English
// name, gives "expense". No type gives no kind, which pickCategory takes as no filter.
std::optional<QString> EditTransactionScreen::categoryKindOf(const std::optional<TransactionType>& type)
{
    if (!type)
        return std::nullopt;
    if (type->isTransfer)
        return QStringLiteral("none");
    const QString english = type->value.value(QStringLiteral("en")).toLower();
    if (english.contains(QStringLiteral("income")) || english.contains(QStringLiteral("revenue")) ||
        english.contains(QStringLiteral("salary")))
        return QStringLiteral("income");
    return QStringLiteral("expense");
}

// Before loadData has settled m_type, the answer comes from the record: a transfer or an income
// category says no, anything else counts as an expense. It decides whether the place is shown and
// whether one is sent.
bool EditTransactionScreen::isExpense() const
{
    if (m_type)
        return m_categoryKind == u"expense";
    if (m_transaction.type && m_transaction.type->isTransfer)
        return false;
    return !(m_transaction.categorie && m_transaction.categorie->type == u"income");
}

// Fetches into locals and copies them to the members only after the guard test, so nothing touches
// a destroyed page. An error is kept in failure and reported after that same test.
QCoro::Task<void> EditTransactionScreen::loadData()
{
    QPointer<EditTransactionScreen> guard(this);
    std::exception_ptr failure;
    QList<TransactionType> types;
    QList<TransactionCategory> categories;
    QList<Wallet> wallets;
    try {
        AuthStorageService storage;
        const std::optional<qint64> userId = co_await storage.getUserId();
        // A missing user takes the same path as a failed request.
        if (!userId)
            throw AppException(QStringLiteral("User not logged in"));
        TransactionApiService transactions;
        types = co_await transactions.getTransactionTypes();
        categories = co_await transactions.getTransactionCategories();
        WalletService walletService;
        wallets = co_await walletService.getUserWallets(*userId);
    } catch (...) {
        failure = std::current_exception();
    }
    if (!guard)
        co_return;
    // Needed only when the record names a place by id without carrying it.
    if (!failure && !m_place && m_transaction.placeId) {
        const std::optional<Place> place = co_await TransactionPlaceLookup::placeOf(m_transaction);
        if (!guard)
            co_return;
        // The user can pick or clear a place while the lookup runs; that choice must not be
        // overwritten by the answer.
        if (!m_placeEdited)
            m_place = place;
    }
    if (failure) {
        // The lists stay empty and m_loaded is not set. Both fallback texts are the same because
        // text() has already chosen the language.
        ZelkSnackBar::show(this,
                           AppErrorMapper::toUserMessage(
                               failure, isFrench() ? QStringLiteral("fr") : QStringLiteral("en"),
                               {.en = text("error_loading_data"), .fr = text("error_loading_data")}),
                           ZelkSnackBar::Tone::Error);
        co_return;
    }
    m_types = types;
    m_categories = categories;
    m_wallets = wallets;
    // The transaction's own type, category and wallet stay chosen when the
    // lists lack them, so that saving does not move it.
    const Transaction& t = m_transaction;
    m_type.reset();
    for (const TransactionType& type : m_types) {
        // The record may give its type as an id, as an embedded object or both; a match on either
        // is enough, and the first one wins.
        if (type.id == t.typeId || (t.type && type.id == t.type->id)) {
            m_type = type;
            break;
        }
    }
    if (!m_type && t.type)
        m_type = *t.type;
    // Last resort: a type that holds just the id, which is what updateBody sends, so saving keeps
    // the type even if the server did not list it.
    if (!m_type && t.typeId > 0) {
        TransactionType own;
        own.id = t.typeId;
        m_type = own;
    }
    if (t.categorie || t.categorieId) {
        // The embedded category wins over the separate id when both are present.
        const qint64 id = t.categorie ? t.categorie->id : *t.categorieId;
        for (const TransactionCategory& category : m_categories) {
            if (category.id == id) {
                m_category = category;
                break;
            }
        }
        if (!m_category && t.categorie)
            m_category = *t.categorie;
    }
    // One pass finds both wallets. The receiver is looked for only when the record names one, so
    // it stays empty for an ordinary expense.
    for (const Wallet& wallet : m_wallets) {
        if (wallet.id == t.walletId)
            m_source = wallet;
        if (t.walletReceiverId && wallet.id == *t.walletReceiverId)
            m_receiver = wallet;
    }
    if (!m_source && t.wallet)
        m_source = *t.wallet;
    // As with the type, a wallet holding only the id is enough to send the same walletId back.
    if (!m_source && t.walletId > 0) {
        Wallet own;
        own.id = t.walletId;
        m_source = own;
    }
    // Must follow m_type: pickCategory filters by this kind, and isExpense reads it once a type is
    // set.
    m_categoryKind = categoryKindOf(m_type);
    m_loaded = true;
    render();
}

// Typed texts are compared with the opening ones, so typing a value and restoring it counts as no
// change. Choices are not compared: picking the same wallet again still counts, since the choose
// methods set m_picked without looking. While a save is running the input is on its way, so the
// answer is no.
bool EditTransactionScreen::holdsUnsavedInput() const
{
    if (m_busy)
        return false;
    const QStringList texts{m_amount->text(), m_fee->text(), m_description->toPlainText()};
    return m_picked || m_placeEdited || texts != m_openingTexts;
}

// Categories belong to a kind of type, so the old one is dropped along with the receiver. The
// transfer kind survives only a move from one transfer type to another; coming from an expense it
// is empty, and canProceed refuses until a chip is clicked.
void EditTransactionScreen::chooseType(const TransactionType& type)
{
    m_picked = true;
    m_type = type;
    m_receiver.reset();
    m_category.reset();
    m_categoryKind = categoryKindOf(m_type);
    if (!type.isTransfer)
        m_transferKind.reset();
    render();
}

void EditTransactionScreen::chooseCategory(const TransactionCategory& category)
{
    m_picked = true;
    m_category = category;
    render();
}

// A receiver must differ from the source and share its currency. With source A and receiver B,
// choosing B as the source, or a wallet in another currency, clears the receiver and the user has
// to pick again.
void EditTransactionScreen::chooseSourceWallet(const Wallet& wallet)
{
    m_picked = true;
    m_source = wallet;
    if (m_receiver && (m_receiver->id == wallet.id || m_receiver->devise != wallet.devise))
        m_receiver.reset();
    render();
}

void EditTransactionScreen::chooseReceiverWallet(const Wallet& wallet)
{
    m_picked = true;
    m_receiver = wallet;
    render();
}

// Only an internal transfer names a receiver wallet, so switching to external forgets it.
void EditTransactionScreen::chooseTransferKind(const QString& kind)
{
    m_picked = true;
    m_transferKind = kind;
    if (kind != u"internal")
        m_receiver.reset();
    render();
}

void EditTransactionScreen::setDateTime(const QDateTime& dateTime)
{
    m_picked = true;
    m_date = dateTime;
    render();
}

// The flag makes the empty place count as a choice. Without it updateBody would keep the stored
// place id and loadData could put the place back.
void EditTransactionScreen::clearPlace()
{
    m_place.reset();
    m_placeEdited = true;
    render();
}

// Does nothing when no place picker has been registered in the hooks.
QCoro::Task<void> EditTransactionScreen::pickPlace()
{
    const EntryFormHooks::PlacePicker picker = EntryFormHooks::placePicker();
    if (!picker)
        co_return;
    QPointer<EditTransactionScreen> guard(this);
    const std::optional<EntryFormHooks::PlaceSelection> selection = co_await picker(this, m_place);
    // An empty optional means that nothing was selected and leaves everything as it was; a
    // selection may itself hold no place, which is then stored as the user's choice.
    if (!guard || !selection)
        co_return;
    m_place = selection->place;
    m_placeEdited = true;
    // A place knows its usual category: it fills the category when none is chosen.
    if (!m_category && m_place && m_place->categoryId) {
        for (const TransactionCategory& category : m_categories) {
            // Only an expense category from the loaded list is taken; if the id is not found
            // there, the category stays empty.
            if (category.id == *m_place->categoryId && category.type == u"expense") {
                m_category = category;
                break;
            }
        }
    }
    render();
}

// With no source there is nothing to compare currencies with, so the list is empty.
QList<Wallet> EditTransactionScreen::receiverCandidates() const
{
    QList<Wallet> candidates;
    for (const Wallet& wallet : m_wallets) {
        if (m_source && wallet.id != m_source->id && wallet.devise == m_source->devise)
            candidates.append(wallet);
    }
    return candidates;
}

// Decides whether render() gives the submit button an action. It needs a positive amount, a source
// and a type; then a category, or for a transfer a kind, and for an internal one a receiver. The
// fee is not looked at, and the receiver's currency is checked only in updateTransaction.
bool EditTransactionScreen::canProceed() const
{
    const std::optional<double> amount = parseAmountInput(m_amount->text());
    if (!amount || *amount <= 0 || !m_source || !m_type)
        return false;
    if (!isTransfer())
        return m_category.has_value();
    if (!m_transferKind)
        return false;
    return m_transferKind != u"internal" || m_receiver.has_value();
}

QString EditTransactionScreen::typeLabel() const
{
    return m_type ? typeName(*m_type, isFrench() ? QStringLiteral("fr") : QStringLiteral("en"))
                  : QStringLiteral("Type");
}

QString EditTransactionScreen::categoryLabel() const
{
    return m_category ? CategorizedEntryForm::categoryName(*m_category, isFrench())
                      : pair("Catégorie", "Category");
}

QString EditTransactionScreen::sourceLabel() const
{
    return m_source ? m_source->name : pair("Portefeuille", "Wallet");
}

QString EditTransactionScreen::receiverLabel() const
{
    return m_receiver ? m_receiver->name : pair("Portefeuille", "Wallet");
}

// The chosen source decides; the record's own wallet supplies the currency until the lists have
// loaded.
QString EditTransactionScreen::currencyText() const
{
    if (m_source && !m_source->devise.isEmpty())
        return m_source->devise;
    if (m_transaction.wallet && !m_transaction.wallet->devise.isEmpty())
        return m_transaction.wallet->devise;
    return QStringLiteral("MGA");
}

// Rewrites the form from the members and may be called at any time after construction, also before
// the lists arrive. A method that changes a choice must call it, or the rows and the submit action
// go stale.
void EditTransactionScreen::render()
{
    const bool french = isFrench();
    m_amount->setCurrency(currencyText());
    m_fee->setCurrency(currencyText());
    // A selector's icon is made again only when its choice changed.
    const auto leadingFor = [this](EntrySelector* selector, const QString& key, auto make) {
        // The test for an existing icon matters on the first render: a selector not yet in the map
        // gives an empty key, which equals the key of "nothing chosen", and without the test the
        // default icon would never be made.
        if (m_shownLeadings.value(selector) == key && selector->leading())
            return;
        m_shownLeadings.insert(selector, key);
        selector->setLeading(make());
    };
    const auto idKey = [](const auto& chosen) { return chosen ? QString::number(chosen->id) : QString(); };
    leadingFor(m_walletSelector, idKey(m_source),
               [this] { return EntryFormBase::walletLeading(m_source, 28); });
    // The flag is true when no wallet is chosen and the text is only the field's own name; the
    // other selectors do the same.
    m_walletSelector->setText(sourceLabel(), !m_source);
    m_typeSelector->setText(typeLabel(), !m_type);
    const bool transfer = isTransfer();
    m_kindRow->setVisible(transfer);
    m_internalChip->setState(pair("Interne", "Internal"), m_transferKind == u"internal");
    m_externalChip->setState(pair("Externe", "External"), m_transferKind == u"external");
    m_receiverRow->setVisible(transfer && m_transferKind == u"internal");
    leadingFor(m_receiverSelector, idKey(m_receiver),
               [this] { return EntryFormBase::walletLeading(m_receiver, 28); });
    m_receiverSelector->setText(receiverLabel(), !m_receiver);
    m_categoryRow->setVisible(!transfer);
    leadingFor(m_categorySelector, idKey(m_category), [this]() -> QWidget* {
        CategoryVisual visual = categoryVisualFor(m_category);
        // With no category chosen the icon takes the accent colour instead of one from the
        // category visuals.
        if (!m_category)
            visual.color = DeskPalette::accent();
        return new CategoryIcon({.visual = visual, .size = 20});
    });
    m_categorySelector->setText(categoryLabel(), !m_category);
    // The locale follows the app's language, not the system's, so month names match the rest of
    // the page.
    const QLocale locale(french ? QLocale::French : QLocale::English);
    m_dateSelector->setText(locale.toString(m_date, QStringLiteral("dd MMM yyyy, HH:mm")));
    m_feeRow->setVisible(transfer);
    renderPlace();
    m_submit->setLoading(m_busy);
    // An empty function leaves the button without an action. The choice is made again on each
    // render, so it follows the amount as it is typed.
    m_submit->setOnPressed(canProceed()
                               ? std::function<void()>([this] { startDetached(updateTransaction()); })
                               : std::function<void()>());
}

void EditTransactionScreen::renderPlace()
{
    // The place, for expenses only; its picker belongs to the places feature.
    const EntryFormHooks::PlaceFieldBuilder field = EntryFormHooks::placeField();
    const bool shown = field && isExpense();
    m_placeRow->setVisible(shown);
    // The key sums up what the field shows: empty when hidden, "none" without a place, and
    // "12|Market" for a place with id 12 named Market. The field is rebuilt only when this key
    // changes, so typing in the amount does not replace it.
    const QString key = !shown    ? QString()
                        : m_place ? QStringLiteral("%1|%2").arg(m_place->id).arg(m_place->name)
                                  : QStringLiteral("none");
    if (key == m_shownPlace)
        return;
    m_shownPlace = key;
    // The old line may be the sender of the click that got here.
    clearLayout(m_placeBox);
    if (shown)
        m_placeBox->addWidget(field(
            m_place, [this] { startDetached(pickPlace()); }, [this] { clearPlace(); }));
}

// Sets only the texts that do not depend on the choices made. Type, category, wallet and date
// texts belong to render(), which is why changeEvent calls both.
void EditTransactionScreen::retranslate()
{
    const bool french = isFrench();
    m_title->setText(text("edit_transaction"));
    m_close->setToolTip(pair("Fermer (Échap)", "Close (Esc)"));
    for (const LabelText& entry : std::as_const(m_labels))
        entry.label->setText(QString::fromUtf8(french ? entry.fr : entry.en));
    if (auto* place = findChild<DeskLabel*>(QStringLiteral("placeLabel")))
        place->setText(text("place_label"));
    m_description->setPlaceholderText(pair("Ajouter une note (optionnel)", "Add a note (optional)"));
    m_submit->setLabel(pair("Enregistrer", "Save"));
}

void EditTransactionScreen::changeEvent(QEvent* event)
{
    if (event->type() == QEvent::LanguageChange) {
        retranslate();
        render();
    }
    QWidget::changeEvent(event);
}

QCoro::Task<void> EditTransactionScreen::pickType()
{
    QPointer<EditTransactionScreen> guard(this);
    const QString code = isFrench() ? QStringLiteral("fr") : QStringLiteral("en");
    // The sheet answers with a position, so it must be read against the list that was offered;
    // m_types may be replaced by loadData while the sheet is open.
    const QList<TransactionType> listed = m_types;
    QList<EntryChoiceSheet::Choice> choices;
    for (const TransactionType& type : listed)
        choices.append({.title = typeName(type, code), .selected = m_type && type.id == m_type->id});
    const std::optional<int> chosen =
        co_await EntryChoiceSheet::pick(this, pair("Type de transaction", "Transaction Type"), choices);
    if (guard && chosen && *chosen >= 0 && *chosen < listed.size())
        chooseType(listed[*chosen]);
}

QCoro::Task<void> EditTransactionScreen::pickCategory()
{
    QPointer<EditTransactionScreen> guard(this);
    QList<TransactionCategory> shown;
    for (const TransactionCategory& category : std::as_const(m_categories)) {
        // Without a known kind every category is offered; for a transfer the kind is "none",
        // though the row is hidden then.
        if (!m_categoryKind || category.type == *m_categoryKind)
            shown.append(category);
    }
    const bool french = isFrench();
    QList<EntryChoiceSheet::Choice> choices;
    for (const TransactionCategory& category : shown) {
        const CategoryVisual visual = categoryVisualFor(category);
        // The icon is given as a function that makes it, so the visual is captured by value and
        // does not depend on this loop.
        choices.append(
            {.leading = [visual] { return new CategoryIcon({.visual = visual, .size = 40, .radius = 10}); },
             .title = CategorizedEntryForm::categoryName(category, french),
             .selected = m_category && m_category->id == category.id,
             .accent = visual.color});
    }
    const std::optional<int> chosen =
        co_await EntryChoiceSheet::pick(this, pair("Sélectionner une catégorie", "Select Category"), choices);
    if (guard && chosen && *chosen >= 0 && *chosen < shown.size())
        chooseCategory(shown[*chosen]);
}

QCoro::Task<void> EditTransactionScreen::pickWallet(bool receiver)
{
    QPointer<EditTransactionScreen> guard(this);
    const QList<Wallet> shown = receiver ? receiverCandidates() : m_wallets;
    // Only the receiver list can be refused here: an empty one means that no other wallet shares
    // the source's currency, which the message names.
    if (receiver && shown.isEmpty()) {
        ZelkSnackBar::show(this, pair("Aucun autre portefeuille en ", "No other wallet in ") +
                                     (m_source ? m_source->devise : QString()));
        co_return;
    }
    // This reference to a member is read only while the choices are built, before the wait, so it
    // is not used after the page may have gone.
    const std::optional<Wallet>& selected = receiver ? m_receiver : m_source;
    QList<EntryChoiceSheet::Choice> choices;
    for (const Wallet& wallet : shown) {
        choices.append({.leading = [wallet] { return EntryFormBase::walletLeading(wallet, 36); },
                        .title = wallet.name,
                        .subtitle = EntryFormBase::walletBalanceLine(wallet),
                        .selected = selected && wallet.id == selected->id});
    }
    const QString title = receiver ? pair("Portefeuille destinataire", "Receiver Wallet")
                                   : pair("Sélectionner un portefeuille", "Select Wallet");
    const std::optional<int> chosen = co_await EntryChoiceSheet::pick(this, title, choices);
    if (!guard || !chosen || *chosen < 0 || *chosen >= shown.size())
        co_return;
    if (receiver)
        chooseReceiverWallet(shown[*chosen]);
    else
        chooseSourceWallet(shown[*chosen]);
}

QCoro::Task<void> EditTransactionScreen::pickDate()
{
    QPointer<EditTransactionScreen> guard(this);
    const QDateTime now = historyNow();
    // The latest allowed moment is now, unless the transaction is already dated later. A record
    // dated tomorrow keeps tomorrow as the limit, so that the picker's starting value lies within
    // its range.
    const QDateTime last = m_date > now ? m_date : now;
    const QDateTime first(QDate(2000, 1, 1), QTime(0, 0));
    const std::optional<QDateTime> chosen = co_await EntryFormBase::pickDateTime(this, m_date, first, last);
    if (!guard || !chosen)
        co_return;
    // Only the date and clock time are taken from the answer; LocalTime turns them into the moment
    // to store.
    setDateTime(LocalTime::fromLocalWallTime(chosen->date(), chosen->time()));
}

// Returns nothing when the pair is acceptable or incomplete; a missing receiver has its own
// message in updateTransaction. This catches a record that was opened with an unsuitable pair,
// which the picker would not have offered.
std::optional<QString> EditTransactionScreen::receiverErrorMessage() const
{
    if (!m_source || !m_receiver)
        return std::nullopt;
    if (m_source->id == m_receiver->id)
        return pair("Le portefeuille destinataire doit être différent du portefeuille source.",
                    "The receiver wallet must be different from the source wallet.");
    if (m_source->devise != m_receiver->devise)
        return pair("Le portefeuille destinataire doit être en ", "The receiver wallet must use ") +
               m_source->devise + pair(", comme le portefeuille source.", ", like the source wallet.");
    return std::nullopt;
}

// Some keys are always sent and others only when they change something. It runs inside the try
// block of updateTransaction, so an exception thrown while reading the amount is reported like a
// refused save.
QJsonObject EditTransactionScreen::updateBody() const
{
    QJsonObject body;
    body.insert(QStringLiteral("typeId"), m_type ? m_type->id : 0);
    body.insert(QStringLiteral("montant"), requireAmountInput(m_amount->text()));
    body.insert(QStringLiteral("walletId"), m_source ? m_source->id : 0);
    // Left out when unchanged; otherwise sent in UTC, so the text does not depend on the
    // computer's time zone.
    if (m_date != m_transaction.dateTransaction)
        body.insert(QStringLiteral("dateTransaction"), m_date.toUTC().toString(Qt::ISODateWithMs));
    const QString description = m_description->toPlainText();
    // A description the user emptied is sent empty, so that it is cleared.
    if (!description.isEmpty() || m_transaction.description.value_or(QString()) != description)
        body.insert(QStringLiteral("description"), description);
    if (m_category)
        body.insert(QStringLiteral("categorieId"), m_category->id);
    const bool internal = m_transferKind == u"internal";
    // Always present: null for anything but an internal transfer, so that a record turned from a
    // transfer into an expense loses its receiver.
    body.insert(QStringLiteral("walletReceiverId"), isTransfer() && internal && m_receiver
                                                        ? QJsonValue(m_receiver->id)
                                                        : QJsonValue(QJsonValue::Null));
    const std::optional<double> fee = parseAmountInput(m_fee->text());
    // A positive fee is sent only for a transfer. Otherwise 0 is sent if the record had a fee, to
    // clear it: a stored fee of 200 becomes 0 when the type changes to an expense. A record that
    // never had a fee gets no key.
    if (isTransfer() && fee && *fee > 0)
        body.insert(QStringLiteral("fee"), *fee);
    else if (m_transaction.fee && *m_transaction.fee > 0)
        body.insert(QStringLiteral("fee"), 0);
    // Both flags are always sent and are never true together; for anything but a transfer both are
    // false.
    body.insert(QStringLiteral("isFeeInternal"), isTransfer() && internal);
    body.insert(QStringLiteral("isFeeExternal"), isTransfer() && m_transferKind == u"external");
    // The record's place stays unless the user picked or cleared one: the page
    // may not know the place itself. Only an expense keeps a place.
    const std::optional<qint64> stored =
        m_transaction.placeId
            ? m_transaction.placeId
            : (m_transaction.place ? std::optional<qint64>(m_transaction.place->id) : std::nullopt);
    const std::optional<qint64> chosen = m_place ? std::optional<qint64>(m_place->id) : std::nullopt;
    // With 7 stored, an untouched expense gives 7 and sends nothing, a cleared place gives null,
    // and a new place 9 sends 9. Turning the expense into an income also sends null, even though
    // the user did not touch the place.
    const std::optional<qint64> placeId = !isExpense() ? std::nullopt : m_placeEdited ? chosen : stored;
    if (placeId != stored)
        body.insert(QStringLiteral("placeId"), placeId ? QJsonValue(*placeId) : QJsonValue(QJsonValue::Null));
    return body;
}

// Rethrows the stored exception to read its text. The tests look for English phrases in that text,
// so an error worded otherwise, or one not derived from std::exception, ends in the general
// message at the bottom.
QString EditTransactionScreen::refusalMessage(const std::exception_ptr& error) const
{
    QString what;
    try {
        std::rethrow_exception(error);
    } catch (const std::exception& e) {
        what = QString::fromUtf8(e.what());
    } catch (...) {
    }
    if (what.contains(QStringLiteral("Insufficient balance")))
        return text("insufficient_balance");
    if (what.contains(QStringLiteral("must have the same currency")))
        return pair("Le portefeuille destinataire doit être dans la même devise que le portefeuille source.",
                    "The receiver wallet must use the same currency as the source wallet.");
    if (what.contains(QStringLiteral("wallets must be different")))
        return pair("Le portefeuille destinataire doit être différent du portefeuille source.",
                    "The receiver wallet must be different from the source wallet.");
    if (what.contains(QStringLiteral("balance is zero")))
        return text("wallet_balance_zero");
    return AppErrorMapper::toUserMessage(error, isFrench() ? QStringLiteral("fr") : QStringLiteral("en"),
                                         {.en = QStringLiteral("Unable to update transaction."),
                                          .fr = QStringLiteral("Impossible de modifier la transaction.")});
}

QCoro::Task<void> EditTransactionScreen::updateTransaction()
{
    // A second start while a save is waiting is ignored, so one transaction is not sent twice at
    // once.
    if (m_busy)
        co_return;
    const bool internal = m_transferKind == u"internal";
    // The first failing check gives the message. Most repeat canProceed, but the receiver's
    // identity and currency are tested only here.
    std::optional<QString> check;
    if (!m_type)
        check = text("please_select_type");
    else if (!m_category && !isTransfer())
        check = text("please_select_category");
    else if (!m_source)
        check = text("please_select_wallet");
    else if (isTransfer() && internal && !m_receiver)
        check = text("please_select_receiver_wallet");
    else if (isTransfer() && internal && receiverErrorMessage())
        check = receiverErrorMessage();
    else if (isTransfer() && !m_transferKind)
        check = text("please_select_transfer_type");
    if (check) {
        ZelkSnackBar::show(this, *check);
        co_return;
    }
    QPointer<EditTransactionScreen> guard(this);
    // Set before render() so that the button shows its loading state during the wait.
    m_busy = true;
    render();
    std::exception_ptr failure;
    double amount = 0;
    try {
        const QJsonObject body = updateBody();
        // Read back from the body, so the success notice states the amount that was sent even if
        // the field is edited meanwhile.
        amount = body.value(QStringLiteral("montant")).toDouble();
        TransactionApiService service;
        co_await service.updateTransaction(m_transaction.id, body);
    } catch (...) {
        failure = std::current_exception();
    }
    if (!guard)
        co_return;
    // Cleared on success and failure alike; after a failure the page stays open with its input and
    // the user can try again.
    m_busy = false;
    render();
    if (failure) {
        const QString message = refusalMessage(failure);
        // A failure is told twice: as a notification with a title, and on the page itself.
        OperationNotices::current()->showTransactionErrorNotification(message,
                                                                      text("error_updating_transaction"));
        ZelkSnackBar::show(this, message, ZelkSnackBar::Tone::Error);
        co_return;
    }
    const QString currency = m_source ? m_source->devise : QString();
    const QString body = typeLabel() + pair(" de ", " of ") + formatZelkAmount(currency, amount) + u' ' +
                         currency + pair(" modifiée avec succès", " updated successfully");
    OperationNotices::current()->showTransactionSuccessNotification(body, text("transaction_updated"));
    // An edit can change what the budgets count, so their refresh is asked for before the page
    // closes.
    ProviderContainer::current().read(budgetLocalUpdateProvider)->refreshSoon();
    // The true value becomes the result of openEditTransactionScreen.
    if (PageNavigator* navigator = PageNavigator::of(this))
        navigator->pop(QVariant(true));
}

void EditTransactionScreen::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    // A widget can be shown more than once; the tour is asked for only the first time in this
    // page's life.
    if (m_tourAsked)
        return;
    m_tourAsked = true;
    // The zero delay lets the current show event finish before the tour starts. With this page as
    // the timer's context, the call is dropped if the page is destroyed first.
    QTimer::singleShot(0, this, [this] {
        if (std::optional<TutorialTour> tour = tutorialTourById(QStringLiteral("edit_transaction")))
            startDetached(TutorialService::instance().maybeShow(this, *tour));
    });
}

void EditTransactionScreen::resizeEvent(QResizeEvent* event)
{
    // Centred and at most 960 wide, as the entry forms.
    const int side = qMax(28, (width() - kMaxWidth) / 2);
    layout()->setContentsMargins(side, 0, side, 20);
    QWidget::resizeEvent(event);
}

void EditTransactionScreen::keyPressEvent(QKeyEvent* event)
{
    // Escape acts like the close button, but only without modifiers; other keys go on to the base
    // class. The key is used up here even when no navigator is found.
    if (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier) {
        if (PageNavigator* navigator = PageNavigator::of(this))
            navigator->maybePop();
        return;
    }
    QWidget::keyPressEvent(event);
}

// Opens the editor and waits for it to close; the result is true only after a successful save. A
// page closed without a value gives an invalid QVariant, which toBool turns into false.
QCoro::Task<bool> openEditTransactionScreen(QWidget* context, Transaction transaction)
{
    Q_UNUSED(context);
    const QString name = QStringLiteral("edit-transaction");
    // The transaction is captured by value, so the builder holds its own copy whenever the router
    // calls it.
    PageBuilder page = [transaction](const RouteMatch&, Router&) -> QWidget* {
        return new EditTransactionScreen(transaction);
    };
    const QVariant result = co_await pushRoutePage(name, std::move(page));
    co_return result.toBool();
}
