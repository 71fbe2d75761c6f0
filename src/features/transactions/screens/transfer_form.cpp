/*
 * Holds a source wallet, a destination wallet and a transfer type, and lets refresh() redraw the
 * selectors, chips and currency from that state after each change. Wallets come in through
 * applyWallets(), first from the list the provider already has and then from loadData(), which
 * fetches them. The two pickers are coroutines that end in selectSource() or selectDestination().
 * canProceed() and missing() test the same state that save() reads. save() either submits a draft
 * without waiting for it or, with a repeat rule, awaits the creation of a recurring transaction.
 */
#include "features/transactions/screens/transfer_form.h"

#include "core/platform/crash_hooks.h"
#include "core/providers/provider_container.h"
#include "core/services/auth_storage_service.h"
#include "core/services/auth_storage_service_provider.h"
#include "core/utils/app_error_mapper.h"
#include "features/transactions/providers/recurring_transaction_providers.h"
#include "features/transactions/screens/desktop_form_columns.h"
#include "features/transactions/screens/desktop_form_submit.h"
#include "features/transactions/screens/entry_amount_field.h"
#include "features/transactions/screens/entry_choice_sheet.h"
#include "features/transactions/screens/entry_selector.h"
#include "features/transactions/screens/transfer_kind_chip.h"
#include "features/transactions/services/budget_local_update.h"
#include "features/transactions/services/optimistic_transaction_service.h"
#include "features/transactions/utils/amount_input.h"
#include "features/transactions/widgets/attachments_field.h"
#include "features/transactions/widgets/recurrence_field.h"
#include "features/wallets/providers/wallets_notifier.h"
#include "features/wallets/services/wallet_service.h"
#include "ui/kit/desk_glyph.h"
#include "ui/kit/desk_halves.h"
#include "ui/kit/desk_hoverable.h"
#include "ui/kit/desk_label.h"
#include "ui/kit/desk_palette.h"
#include "ui/theme/app_theme.h"
#include "ui/theme/material_icons.h"
#include "ui/widgets/floating_message_bar.h"
#include "ui/widgets/ui_language.h"
#include "ui/widgets/widget_message_host.h"

#include <QHBoxLayout>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPointer>
#include <QVBoxLayout>

namespace {
// From the source to the destination: across, or down when the two stack.
class ArrowBadge : public QWidget {
  public:
    ArrowBadge() { setFixedSize(28, 28); }
    void setDown(bool down)
    {
        m_down = down;
        update();
    }

  protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        QColor tint = DeskPalette::accent();
        tint.setAlphaF(0.12);
        painter.setPen(Qt::NoPen);
        painter.setBrush(tint);
        painter.drawEllipse(QRectF(rect()));
        MaterialIcons::paint(painter, QRectF(rect()),
                             m_down ? QStringLiteral("arrow_downward") : QStringLiteral("arrow_forward"),
                             DeskPalette::accent(), 16);
    }

  private:
    bool m_down = false;
};
} // namespace

// m_destinationColumn starts null and refresh() dereferences it, so the column must be built
// before the closing part of this body, where applyWallets() and refresh() run.
TransferForm::TransferForm(QWidget* parent)
    : EntryFormBase(EntryKind::transfer, QStringLiteral("transfer"), parent),
      m_fee(new EntryAmountField(true)),
      m_sourceSelector(new EntrySelector([this] { startDetached(showSourcePicker()); }, true)),
      m_destinationSelector(new EntrySelector([this] { startDetached(showDestinationPicker()); }, true)),
      m_internalChip(
          new TransferKindChip(QStringLiteral("sync_alt"), [this] { setTransferType(kInternal); })),
      m_externalChip(new TransferKindChip(QStringLiteral("send"), [this] { setTransferType(kExternal); })),
      m_destinationColumn(nullptr), m_destinationArrow(new ArrowBadge)
{
    setObjectName(QStringLiteral("transferForm"));
    m_shortDate = true;
    m_sourceSelector->setObjectName(QStringLiteral("sourceSelector"));
    m_destinationSelector->setObjectName(QStringLiteral("destinationSelector"));
    m_internalChip->setObjectName(QStringLiteral("internalChip"));
    m_externalChip->setObjectName(QStringLiteral("externalChip"));
    connect(m_fee, &EntryAmountField::edited, this, [this] { refresh(); });

    auto* chips = new DeskHalves(m_internalChip, m_externalChip, 10);
    chips->setObjectName(QStringLiteral("tuto-transfer-type"));

    // The arrow stands between the two wallets, which share the rest evenly; they stack, the arrow
    // pointing down, while either name would be cut.
    m_destinationColumn = labelled(sectionLabel(QString(), QStringLiteral("toLabel")), m_destinationSelector);
    auto* walletRow =
        new DeskHalves(labelled(sectionLabel(QString(), QStringLiteral("fromLabel")), m_sourceSelector),
                       m_destinationColumn, 10, m_destinationArrow);
    walletRow->setObjectName(QStringLiteral("tuto-transfer-wallets"));
    walletRow->setReadableHalf(kReadableField);
    // The member is a plain QWidget because ArrowBadge is local to this source file. The static
    // cast holds as long as the constructor puts an ArrowBadge there. With the arrow as context
    // object the connection ends when the arrow is destroyed, so the captured pointer is not used
    // after that.
    connect(walletRow, &DeskHalves::stackedChanged, m_destinationArrow,
            [arrow = static_cast<ArrowBadge*>(m_destinationArrow)](bool down) { arrow->setDown(down); });

    QWidget* feeBox = framedAmountField(m_fee);
    m_dateSelector->setFixedHeight(40);
    auto* feeAndDate = new DeskHalves(
        labelled(sectionLabel(QString(), QStringLiteral("feeLabel")), feeBox,
                 QStringLiteral("tuto-transfer-fee")),
        labelled(sectionLabel(QStringLiteral("Date")), m_dateSelector, QStringLiteral("tuto-transfer-date")),
        12);
    feeAndDate->setReadableHalf(kReadableField);

    QWidget* description = labelled(sectionLabel(QStringLiteral("Description")), m_description);
    auto* columns = new DesktopFormColumns(
        m_amount, nullptr,
        {sectionLabel(QString(), QStringLiteral("typeLabel")), chips, walletRow, feeAndDate, m_repeat},
        {description, m_attachmentsField});
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    // The columns take all the spare height through their stretch of 1, which leaves the submit
    // button at its own height at the bottom.
    column->addWidget(columns, 1);
    column->addWidget(m_submit);

    requestTour(QStringLiteral("add_transfer"));
    // Wallets already in the provider fill the form at once, and the list fetched by loadData()
    // replaces them later. This also decides how a failed load behaves: loadData() shows its error
    // only while the form has no wallets.
    const QList<Wallet> known = ProviderContainer::current().read(walletsProvider).wallets;
    if (!known.isEmpty())
        applyWallets(known);
    startDetached(loadData());
    // Gives the labels created with an empty text their first wording.
    retranslate();
    refresh();
}

// True when both wallets are present, differ in id and share a currency. With wallet 1 in EUR as
// source, wallet 1 itself fails, wallet 2 in USD fails and wallet 3 in EUR passes. An absent
// wallet on either side gives false.
bool TransferForm::isCompatibleDestination(const std::optional<Wallet>& source,
                                           const std::optional<Wallet>& destination)
{
    return source && destination && source->id != destination->id && source->devise == destination->devise;
}

// Takes the first wallet in list order that isCompatibleDestination() would accept. With wallets 1
// (EUR), 2 (USD) and 3 (EUR), source 1 gives 3, while source 2 gives nothing and leaves the
// destination unset.
std::optional<Wallet> TransferForm::defaultDestinationFor(const std::optional<Wallet>& source) const
{
    if (!source)
        return std::nullopt;
    for (const Wallet& wallet : m_wallets)
        if (wallet.id != source->id && wallet.devise == source->devise)
            return wallet;
    return std::nullopt;
}

// Without a source there is no currency to match, so the whole list is offered. The filter has to
// agree with isCompatibleDestination(), otherwise the picker would offer wallets that canProceed()
// then rejects.
QList<Wallet> TransferForm::destinationCandidates() const
{
    if (!m_sourceWallet)
        return m_wallets;
    QList<Wallet> candidates;
    for (const Wallet& wallet : m_wallets)
        if (wallet.devise == m_sourceWallet->devise && wallet.id != m_sourceWallet->id)
            candidates.append(wallet);
    return candidates;
}

void TransferForm::applyWallets(const QList<Wallet>& wallets)
{
    m_wallets = wallets;
    // wallets.first() below needs a non-empty list, so an empty one ends here, before the choices
    // or the display change.
    if (wallets.isEmpty())
        return;
    // The source is looked up again by id, so the copy held by the form takes the new name and
    // balance. If that id is gone, the first wallet of the new list takes its place.
    std::optional<Wallet> source;
    if (m_sourceWallet)
        for (const Wallet& wallet : wallets)
            if (wallet.id == m_sourceWallet->id)
                source = wallet;
    m_sourceWallet = source ? source : std::optional<Wallet>(wallets.first());
    // The destination is also found again by id, but it must still suit the source just settled,
    // so the source has to come first. Say 1 and 3 are both in EUR and the new list lacks 1 and
    // starts with 2 in USD: 2 becomes the source, 3 no longer fits, and another USD wallet is
    // taken if there is one.
    std::optional<Wallet> candidate;
    if (m_destinationWallet)
        for (const Wallet& wallet : wallets)
            if (wallet.id == m_destinationWallet->id)
                candidate = wallet;
    // A destination can be set here even while the type is external. That does no more than fill a
    // hidden selector, because canProceed(), missing() and save() use the destination for internal
    // transfers alone.
    m_destinationWallet = isCompatibleDestination(m_sourceWallet, candidate)
                              ? candidate
                              : defaultDestinationFor(m_sourceWallet);
    refresh();
}

QCoro::Task<void> TransferForm::loadData()
{
    // The form can be destroyed while this coroutine is suspended. The QPointer then turns null,
    // so it is tested after each co_await before a member is touched.
    QPointer<TransferForm> self = this;
    const bool french = UiLanguage::isFrench();
    try {
        const auto storage = ProviderContainer::current().read(authStorageServiceProvider);
        // Without a storage service or a stored user id the load ends quietly, and the form keeps
        // whatever wallets it had.
        const std::optional<qint64> userId = storage ? co_await storage->getUserId() : std::nullopt;
        if (!self || !userId)
            co_return;
        // The service is a local of the coroutine, so it stays alive across the await below.
        WalletService service;
        const QList<Wallet> wallets = co_await service.getUserWallets(*userId);
        if (!self)
            co_return;
        applyWallets(wallets);
    } catch (...) {
        const std::exception_ptr error = std::current_exception();
        // A failed refresh is reported when the form has nothing to show. With a list from the
        // provider in place, the user can carry on with it and sees no message.
        if (self && m_wallets.isEmpty()) {
            const QString text = AppErrorMapper::toUserMessage(
                error, french ? QStringLiteral("fr") : QStringLiteral("en"),
                {.en = QStringLiteral("Loading failed. Please try again."),
                 .fr = QStringLiteral("Erreur de chargement. Veuillez réessayer.")});
            FloatingMessageBar::show(this, FloatingMessage{.text = text});
        }
    }
}

// Going external drops the destination. Going internal proposes one only if none is set, so
// tapping the internal chip again keeps the user's pick. A switch to external and back ends with
// the default, not with the wallet picked before.
void TransferForm::setTransferType(const QString& type)
{
    m_transferType = type;
    notePicked();
    if (type == kExternal)
        m_destinationWallet.reset();
    else if (!m_destinationWallet)
        m_destinationWallet = defaultDestinationFor(m_sourceWallet);
    refresh();
}

void TransferForm::selectSource(const Wallet& wallet)
{
    m_sourceWallet = wallet;
    notePicked();
    // The destination stays while it still fits the new source. With 1 and 3 in EUR, a transfer
    // from 1 to 3 whose source is changed to 3 would have the same wallet at both ends, so the
    // destination moves to the first other EUR wallet, here 1.
    if (!isCompatibleDestination(m_sourceWallet, m_destinationWallet))
        m_destinationWallet = defaultDestinationFor(m_sourceWallet);
    refresh();
}

// Stores the wallet without testing it. The picker offers the candidates of
// destinationCandidates(), and canProceed() and missing() test the pair again.
void TransferForm::selectDestination(const Wallet& wallet)
{
    m_destinationWallet = wallet;
    notePicked();
    refresh();
}

// Covers the fee, the text field this class adds to the base form. The wallet and type setters
// call notePicked() instead.
bool TransferForm::holdsOwnInput() const
{
    return !m_fee->text().isEmpty();
}

// The amount must parse and be above zero, so empty text, unreadable text, 0 and negative values
// all give false. An external transfer needs nothing beyond that and a source wallet.
bool TransferForm::canProceed() const
{
    const std::optional<double> amount = parseAmountInput(m_amount->text());
    if (!amount || *amount <= 0 || !m_sourceWallet)
        return false;
    return m_transferType != kInternal || isCompatibleDestination(m_sourceWallet, m_destinationWallet);
}

// The order of the tests decides which field is pointed out. The compatibility test also fails
// when the source is absent, so the source has to be tested first or the user would be sent to the
// destination selector instead.
std::optional<EntryFormBase::Missing> TransferForm::missing() const
{
    if (const std::optional<Missing> amount = EntryFormBase::missing())
        return amount;
    if (!m_sourceWallet)
        return Missing{m_sourceSelector, QStringLiteral("please_select_wallet")};
    if (m_transferType == kInternal && !isCompatibleDestination(m_sourceWallet, m_destinationWallet))
        return Missing{m_destinationSelector, QStringLiteral("please_select_receiver_wallet")};
    return std::nullopt;
}

QCoro::Task<void> TransferForm::showSourcePicker()
{
    QPointer<TransferForm> self = this;
    // The sheet answers with a row number, and applyWallets() may replace m_wallets while the
    // sheet is open. This copy keeps the number tied to the rows that were shown.
    const QList<Wallet> listed = m_wallets;
    const bool french = UiLanguage::isFrench();
    QList<EntryChoiceSheet::Choice> choices;
    // Each lambda captures its own copy of the wallet, because it may be called after the loop
    // variable is gone.
    for (const Wallet& wallet : listed)
        choices.append({.leading = [wallet] { return walletLeading(wallet, 36); },
                        .title = wallet.name,
                        .subtitle = walletBalanceLine(wallet),
                        .selected = m_sourceWallet && m_sourceWallet->id == wallet.id});
    const std::optional<int> index = co_await EntryChoiceSheet::pick(
        this, french ? QStringLiteral("Portefeuille source") : QStringLiteral("Source wallet"), choices);
    // The selection stays as it was if the form has closed, no choice came back or the number is
    // out of range. The form is tested first because selectSource() writes to its members.
    if (!self || !index || *index < 0 || *index >= listed.size())
        co_return;
    selectSource(listed[*index]);
}

QCoro::Task<void> TransferForm::showDestinationPicker()
{
    QPointer<TransferForm> self = this;
    // Held as a local for the same reason as in showSourcePicker(): the returned row number must
    // refer to this list even if the wallets or the source change meanwhile.
    const QList<Wallet> candidates = destinationCandidates();
    const bool french = UiLanguage::isFrench();
    // A message takes the place of an empty sheet. The currency code in it is empty when there is
    // no source, which here means that the wallet list itself is empty.
    if (candidates.isEmpty()) {
        const QString code = m_sourceWallet ? m_sourceWallet->devise : QString();
        FloatingMessage message{
            .text = french
                        ? QStringLiteral("Aucun portefeuille compatible avec la même devise (%1)").arg(code)
                        : QStringLiteral("No compatible wallet with the same currency (%1)").arg(code)};
        message.color = QColor(0xFFD32F2F);
        FloatingMessageBar::show(this, message);
        co_return;
    }
    QList<EntryChoiceSheet::Choice> choices;
    for (const Wallet& wallet : candidates)
        choices.append({.leading = [wallet] { return walletLeading(wallet, 36); },
                        .title = wallet.name,
                        .subtitle = walletBalanceLine(wallet),
                        .selected = m_destinationWallet && m_destinationWallet->id == wallet.id});
    const std::optional<int> index = co_await EntryChoiceSheet::pick(
        this, french ? QStringLiteral("Portefeuille destination") : QStringLiteral("Destination wallet"),
        choices);
    if (!self || !index || *index < 0 || *index >= candidates.size())
        co_return;
    selectDestination(candidates[*index]);
}

// Recognises a refusal by a piece of its English text, so the two phrases must match the wording
// of the errors. Other errors give nullopt. The function is static and takes language and currency
// as arguments, which lets save() use it in a callback that does not depend on the form.
std::optional<QString> TransferForm::knownRefusalMessage(const std::exception_ptr& error, bool french,
                                                         const QString& currency)
{
    if (AppErrorMapper::containsErrorKey(error, QStringLiteral("must have the same currency")))
        return french ? QStringLiteral("Le portefeuille destination doit être dans la même devise que le "
                                       "portefeuille source (%1)")
                            .arg(currency)
                      : QStringLiteral(
                            "The destination wallet must use the same currency as the source wallet (%1)")
                            .arg(currency);
    if (AppErrorMapper::containsErrorKey(error, QStringLiteral("wallets must be different")))
        return french ? QStringLiteral("Les portefeuilles source et destination doivent être différents")
                      : QStringLiteral("Source and destination wallets must be different");
    return std::nullopt;
}

// Reads the language and the source currency at the time of the call, whereas the callback in
// save() carries the values from the moment of submission.
std::optional<QString> TransferForm::knownRefusal(const std::exception_ptr& error) const
{
    return knownRefusalMessage(error, UiLanguage::isFrench(),
                               m_sourceWallet ? m_sourceWallet->devise : QString());
}

// Needs a source wallet, since m_sourceWallet is dereferenced on both paths without a test;
// canProceed() and missing() both check for one. For an internal transfer they also check that the
// destination fits.
QCoro::Task<void> TransferForm::save(qint64 userId, double amount, TransactionType type,
                                     std::optional<RecurrenceConfig> rule)
{
    QPointer<TransferForm> self = this;
    const QString feeText = m_fee->text();
    // An empty fee field is passed on as no fee at all, not as a fee of 0.
    const std::optional<double> fee =
        feeText.isEmpty() ? std::nullopt : std::optional<double>(requireAmountInput(feeText));
    const QString description = descriptionText().trimmed();
    const bool internal = m_transferType == kInternal;
    ProviderContainer& container = ProviderContainer::current();
    if (!rule) {
        TransactionDraft draft;
        draft.userId = userId;
        draft.type = type;
        draft.montant = amount;
        draft.description = description;
        draft.date = m_selectedDate;
        draft.wallet = *m_sourceWallet;
        if (internal)
            draft.walletReceiver = m_destinationWallet;
        draft.fee = fee;
        // The two flags are opposites taken from the transfer type, and they are set even when
        // there is no fee.
        draft.isFeeInternal = internal;
        draft.isFeeExternal = !internal;
        // Attachments are handed over on this path alone, which is why refresh() hides their field
        // while a repeat rule is in effect.
        draft.attachments = handOverAttachments();
        // Language and currency are copied into the error callback, which can run after the form
        // has closed, so it must not capture the form. The message host is likewise built on the
        // window and not on the form.
        const bool french = UiLanguage::isFrench();
        const QString currency = m_sourceWallet->devise;
        OptimisticTransactionService::submit(container, draft, languageCode(),
                                             std::make_shared<WidgetMessageHost>(window()),
                                             [french, currency](const std::exception_ptr& error) {
                                                 return knownRefusalMessage(error, french, currency);
                                             });
        co_return;
    }
    const auto service = container.read(recurringTransactionServiceProvider);
    RecurringCreateOptions options;
    if (internal && m_destinationWallet)
        options.walletReceiverId = m_destinationWallet->id;
    options.fee = fee;
    options.transferType = m_transferType;
    // This path waits for the result, unlike the draft above. An exception from create() leaves
    // save() at this point, so the two refreshes below do not run.
    co_await service->create(description, *rule, m_selectedDate, type.id, m_sourceWallet->id, amount,
                             options);
    // The container does not belong to the form, so this runs even if the form closed during the
    // wait. It drops the recurring list that was read before the new rule existed.
    container.invalidate(recurringTransactionsProvider);
    if (self)
        container.read(budgetLocalUpdateProvider)->refreshSoon();
}

void TransferForm::refresh()
{
    EntryFormBase::refresh();
    const bool french = UiLanguage::isFrench();
    const std::optional<qint64> sourceId =
        m_sourceWallet ? std::optional<qint64>(m_sourceWallet->id) : std::nullopt;
    // The leading widget is rebuilt when the wallet id changes, not on each refresh, since a
    // refresh also follows each edit of the fee. On the first call without a wallet both ids are
    // empty and therefore equal, and the second test is what creates the leading widget.
    if (sourceId != m_shownSourceId || !m_sourceSelector->leading()) {
        m_sourceSelector->setLeading(walletLeading(m_sourceWallet, 26));
        m_shownSourceId = sourceId;
    }
    m_sourceSelector->setText(m_sourceWallet ? m_sourceWallet->name : QStringLiteral("Wallet"),
                              !m_sourceWallet);
    const std::optional<qint64> destinationId =
        m_destinationWallet ? std::optional<qint64>(m_destinationWallet->id) : std::nullopt;
    if (destinationId != m_shownDestinationId || !m_destinationSelector->leading()) {
        m_destinationSelector->setLeading(walletLeading(m_destinationWallet, 26));
        m_shownDestinationId = destinationId;
    }
    m_destinationSelector->setText(m_destinationWallet ? m_destinationWallet->name : QStringLiteral("Wallet"),
                                   !m_destinationWallet);
    // For an external transfer the column and the arrow are hidden together, which leaves the
    // source as the one visible wallet in the row.
    m_destinationColumn->setVisible(m_transferType == kInternal);
    m_destinationArrow->setVisible(m_transferType == kInternal);
    static_cast<TransferKindChip*>(m_internalChip)
        ->setState(UiLanguage::text(QStringLiteral("internal")), m_transferType == kInternal);
    static_cast<TransferKindChip*>(m_externalChip)
        ->setState(UiLanguage::text(QStringLiteral("external")), m_transferType == kExternal);
    // The amount and the fee share the currency of the source wallet; MGA stands in until there is
    // one.
    const QString currency = m_sourceWallet ? m_sourceWallet->devise : QStringLiteral("MGA");
    m_amount->setCurrency(currency);
    m_fee->setCurrency(currency);
    m_attachmentsField->setVisible(!effectiveRule());
    Q_UNUSED(french);
}

void TransferForm::retranslate()
{
    EntryFormBase::retranslate();
    // A label that is not found by name is skipped without an error, so a mismatch with the names
    // given in the constructor shows up as a blank label.
    const auto set = [this](const char* name, const char* key) {
        if (auto* label = findChild<DeskLabel*>(QString::fromLatin1(name)))
            label->setText(UiLanguage::text(QString::fromLatin1(key)));
    };
    set("typeLabel", "transfer_type_2");
    set("fromLabel", "from");
    set("toLabel", "to");
    set("feeLabel", "fees_optional");
    m_submit->setLabel(UiLanguage::isFrench() ? QStringLiteral("Transférer") : QStringLiteral("Transfer"));
}
