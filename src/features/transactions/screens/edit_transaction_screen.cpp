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
#include "features/transactions/screens/entry_form_hooks.h"
#include "features/transactions/services/budget_local_update.h"
#include "features/transactions/services/transaction_api_service.h"
#include "features/transactions/services/transaction_place_lookup.h"
#include "features/transactions/utils/amount_input.h"
#include "features/transactions/utils/amount_input_formatter.h"
#include "features/transactions/utils/desktop_history.h"
#include "features/transactions/widgets/transaction_attachments_manager.h"
#include "features/tutorial/services/tutorial_registry.h"
#include "features/tutorial/services/tutorial_service.h"
#include "features/wallets/services/wallet_service.h"
#include "ui/kit/desk_button.h"
#include "ui/kit/desk_keyboard.h"
#include "ui/kit/desk_label.h"
#include "ui/kit/desk_palette.h"
#include "ui/kit/desk_plain_icon_button.h"
#include "ui/kit/glass_panel.h"
#include "ui/kit/hairline.h"
#include "ui/navigation/router_provider.h"
#include "ui/theme/app_theme.h"
#include "ui/widgets/calendar_picker_dialog.h"
#include "ui/widgets/page_navigator.h"
#include "ui/widgets/time_picker_dialog.h"
#include "ui/widgets/zelk_sheet.h"
#include "ui/widgets/zelk_snack_bar.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QScrollArea>
#include <QTimer>
#include <QVBoxLayout>
#include <cmath>

namespace {
// A selector sheet: a title over one row per item; a click closes it with the item's index.
class PickerSheet : public QWidget {
  public:
    PickerSheet(const QString& title, const QStringList& rows, int current)
    {
        setObjectName(QStringLiteral("editPickerSheet"));
        auto* column = new QVBoxLayout(this);
        column->setContentsMargins(20, 16, 20, 16);
        column->setSpacing(6);
        column->addWidget(new DeskLabel(title, DeskTextStyle(17, 700)));
        column->addWidget(new Hairline);
        for (int i = 0; i < rows.size(); ++i) {
            auto* row = new QPushButton((i == current ? QStringLiteral("✓  ") : QString()) + rows[i]);
            row->setObjectName(QStringLiteral("pickerRow"));
            row->setFlat(true);
            row->setCursor(Qt::PointingHandCursor);
            row->setStyleSheet(
                QStringLiteral("QPushButton{text-align:left;padding:8px 6px;border:none;font-size:14px;%1}")
                    .arg(i == current ? QStringLiteral("font-weight:700;color:#0A66C2;") : QString()));
            connect(row, &QPushButton::clicked, this, [this, i] {
                if (PageNavigator* navigator = PageNavigator::of(this))
                    navigator->pop(QVariant::fromValue(i));
            });
            column->addWidget(row);
        }
        column->addStretch(1);
    }
};

QWidget* labelled(const QString& label, QWidget* field)
{
    auto* box = new QWidget;
    auto* column = new QVBoxLayout(box);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(6);
    column->addWidget(new DeskLabel(label, DeskTextStyle(13, 500, DeskTextTone::muted)));
    column->addWidget(field);
    return box;
}

QString typeName(const TransactionType& type, const QString& code)
{
    if (type.value.contains(code))
        return type.value.value(code);
    return type.value.value(QStringLiteral("en"));
}

QString categoryName(const TransactionCategory& category, const QString& code)
{
    if (category.value.contains(code))
        return category.value.value(code);
    return category.value.value(QStringLiteral("fr"));
}
} // namespace

EditTransactionScreen::EditTransactionScreen(Transaction transaction, QWidget* parent)
    : QWidget(parent), m_transaction(std::move(transaction))
{
    setObjectName(QStringLiteral("editTransactionScreen"));
    setAttribute(Qt::WA_TranslucentBackground);
    // The working copy, before the lists arrive.
    m_date = m_transaction.dateTransaction;
    if (m_transaction.place)
        m_place = *m_transaction.place;
    if (m_transaction.isFeeInternal.value_or(false))
        m_transferKind = QStringLiteral("internal");
    else if (m_transaction.type && m_transaction.type->isTransfer)
        m_transferKind = QStringLiteral("external");

    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(28, 0, 28, 20);
    outer->setSpacing(12);
    auto* titleBar = new QHBoxLayout;
    m_title = new DeskLabel(text("edit_transaction"), DeskTextStyle(20, 700));
    titleBar->addWidget(m_title, 1);
    auto* close = new DeskPlainIconButton(QStringLiteral("close"), 20, 36);
    close->setObjectName(QStringLiteral("editClose"));
    close->setToolTip(pair("Fermer (Échap)", "Close (Esc)"));
    connect(close, &QAbstractButton::clicked, this, [this] {
        if (PageNavigator* navigator = PageNavigator::of(this))
            navigator->maybePop();
    });
    m_close = close;
    titleBar->addWidget(close);
    auto* titleHost = new QWidget;
    titleHost->setFixedHeight(56);
    titleHost->setMaximumWidth(960);
    titleHost->setLayout(titleBar);
    outer->addWidget(titleHost, 0, Qt::AlignHCenter);

    auto* body = new QWidget;
    body->setMaximumWidth(960);
    auto* columns = new QHBoxLayout(body);
    columns->setContentsMargins(0, 0, 0, 0);
    columns->setSpacing(16);
    auto* leftPanel = new GlassPanel(16, QMargins(18, 16, 18, 16));
    auto* leftBody = new QWidget;
    m_left = new QVBoxLayout(leftBody);
    m_left->setContentsMargins(0, 0, 0, 0);
    m_left->setSpacing(14);
    // Amount row.
    auto* amountRow = new QHBoxLayout;
    m_amount = new QLineEdit;
    m_amount->setObjectName(QStringLiteral("tuto-edit-amount"));
    m_amount->setPlaceholderText(QStringLiteral("0"));
    m_amount->setAlignment(Qt::AlignCenter);
    m_amount->setFrame(false);
    m_amount->setStyleSheet(
        QStringLiteral("QLineEdit{font-size:34px;font-weight:800;background:transparent;border:none;}"));
    m_amount->setValidator(
        new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9\\s.,]*")), m_amount));
    m_currency = new DeskLabel(QString(), DeskTextStyle(18, 700, DeskTextTone::muted));
    amountRow->addWidget(m_amount, 1);
    amountRow->addWidget(m_currency);
    m_left->addLayout(amountRow);
    m_left->addWidget(new Hairline);
    m_leftFields = new QWidget;
    m_left->addWidget(m_leftFields);
    m_left->addStretch(1);
    leftPanel->setChild(leftBody);
    columns->addWidget(leftPanel, 11);

    auto* rightPanel = new GlassPanel(16, QMargins(18, 16, 18, 16));
    auto* rightBody = new QWidget;
    auto* right = new QVBoxLayout(rightBody);
    right->setContentsMargins(0, 0, 0, 0);
    right->setSpacing(14);
    m_description = new QPlainTextEdit;
    m_description->setObjectName(QStringLiteral("editDescription"));
    m_description->setPlaceholderText(pair("Ajouter une note (optionnel)", "Add a note (optional)"));
    m_description->setFixedHeight(84);
    m_description->setPlainText(m_transaction.description.value_or(QString()));
    right->addWidget(labelled(QStringLiteral("Description"), m_description));
    auto* placeHost = new QWidget;
    m_placeBox = new QVBoxLayout(placeHost);
    m_placeBox->setContentsMargins(0, 0, 0, 0);
    m_placeField = placeHost;
    right->addWidget(placeHost);
    if (m_transaction.id >= 0) {
        right->addWidget(new TransactionAttachmentsManager(
            {.transaction = m_transaction, .framed = false, .backend = AttachmentsBackend::fromServices()}));
    }
    right->addStretch(1);
    rightPanel->setChild(rightBody);
    columns->addWidget(rightPanel, 9);

    auto* scroll = new QScrollArea;
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidgetResizable(true);
    scroll->viewport()->setAutoFillBackground(false);
    scroll->setStyleSheet(QStringLiteral("QScrollArea{background:transparent;}"));
    auto* scrolled = new QWidget;
    auto* scrolledLayout = new QHBoxLayout(scrolled);
    scrolledLayout->setContentsMargins(0, 0, 0, 0);
    scrolledLayout->addWidget(body);
    scroll->setWidget(scrolled);
    outer->addWidget(scroll, 1);

    // Submit bar.
    auto* submitBar = new QHBoxLayout;
    submitBar->addWidget(new DeskLabel(text("esc_to_cancel"), DeskTextStyle(12, 400, DeskTextTone::muted)),
                         1);
    m_submit = new DeskButton({.label = pair("Enregistrer", "Save"), .primary = true});
    m_submit->setObjectName(QStringLiteral("tuto-edit-submit"));
    DeskKeyboard::markMainAction(m_submit);
    m_submit->setOnPressed([this] { startDetached(updateTransaction()); });
    submitBar->addWidget(m_submit);
    auto* submitHost = new QWidget;
    submitHost->setMaximumWidth(960);
    submitHost->setLayout(submitBar);
    outer->addWidget(submitHost);

    m_fee = new QLineEdit;
    m_fee->setObjectName(QStringLiteral("editFee"));
    m_fee->setPlaceholderText(QStringLiteral("0"));
    m_fee->setValidator(
        new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9\\s.,]*")), m_fee));
    if (m_transaction.fee && *m_transaction.fee > 0)
        m_fee->setText(formatAmount(*m_transaction.fee));

    m_amountText = formatAmount(m_transaction.montant);
    m_amount->setText(m_amountText);
    connect(m_amount, &QLineEdit::textEdited, this,
            [this](const QString& edited) { applyAmountFormat(edited); });
    connect(m_amount, &QLineEdit::textChanged, this, [this] {
        m_submit->setEnabled(!m_busy && canProceed());
        m_currency->setTextStyle(
            DeskTextStyle(18, 700, m_amount->text().isEmpty() ? DeskTextTone::muted : DeskTextTone::text));
    });

    render();
    startDetached(loadData());
}

bool EditTransactionScreen::isFrench() const
{
    return ProviderContainer::current().read(localizationProvider) == AppLanguage::french;
}

QString EditTransactionScreen::pair(const char* fr, const char* en) const
{
    return QString::fromUtf8(isFrench() ? fr : en);
}

QString EditTransactionScreen::text(const char* key) const
{
    return zelkText(isFrench(), QString::fromLatin1(key));
}

QString EditTransactionScreen::formatAmount(double amount)
{
    QString fixed = QString::number(amount, 'f', 2);
    if (fixed.endsWith(QStringLiteral(".00")))
        fixed = QString::number(qint64(std::trunc(amount)));
    else if (fixed.endsWith(u'0'))
        fixed.chop(1);
    const qsizetype point = fixed.indexOf(u'.');
    QString integer = point < 0 ? fixed : fixed.left(point);
    const QString decimals = point < 0 ? QString() : fixed.mid(point);
    QString sign;
    if (integer.startsWith(u'-')) {
        sign = QStringLiteral("-");
        integer.remove(0, 1);
    }
    const QString grouped = groupThousands(integer);
    return sign + grouped + decimals;
}

void EditTransactionScreen::applyAmountFormat(const QString& edited)
{
    const TextEditingValue before = TextEditingValue::withCaret(m_amountText, int(m_amountText.size()));
    const TextEditingValue after = TextEditingValue::withCaret(edited, m_amount->cursorPosition());
    const TextEditingValue formatted = AmountInputFormatter().formatEditUpdate(before, after);
    m_amountText = formatted.text;
    if (formatted.text != edited) {
        m_amount->setText(formatted.text);
        m_amount->setCursorPosition(formatted.selectionEnd);
    }
}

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

bool EditTransactionScreen::isExpense() const
{
    if (m_type)
        return m_categoryKind == u"expense";
    if (m_transaction.type && m_transaction.type->isTransfer)
        return false;
    return !(m_transaction.categorie && m_transaction.categorie->type == u"income");
}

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
    if (!failure && !m_place && m_transaction.placeId) {
        const std::optional<Place> place = co_await TransactionPlaceLookup::placeOf(m_transaction);
        if (!guard)
            co_return;
        if (!m_placeEdited)
            m_place = place;
    }
    if (failure) {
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
        if (type.id == t.typeId || (t.type && type.id == t.type->id)) {
            m_type = type;
            break;
        }
    }
    if (!m_type && t.type)
        m_type = *t.type;
    if (!m_type && t.typeId > 0) {
        TransactionType own;
        own.id = t.typeId;
        m_type = own;
    }
    if (t.categorie || t.categorieId) {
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
    for (const Wallet& wallet : m_wallets) {
        if (wallet.id == t.walletId)
            m_source = wallet;
        if (t.walletReceiverId && wallet.id == *t.walletReceiverId)
            m_receiver = wallet;
    }
    if (!m_source && t.wallet)
        m_source = *t.wallet;
    if (!m_source && t.walletId > 0) {
        Wallet own;
        own.id = t.walletId;
        m_source = own;
    }
    m_categoryKind = categoryKindOf(m_type);
    m_loaded = true;
    render();
}

void EditTransactionScreen::chooseType(const TransactionType& type)
{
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
    m_category = category;
    render();
}

void EditTransactionScreen::chooseSourceWallet(const Wallet& wallet)
{
    m_source = wallet;
    if (m_receiver && (m_receiver->id == wallet.id || m_receiver->devise != wallet.devise))
        m_receiver.reset();
    render();
}

void EditTransactionScreen::chooseReceiverWallet(const Wallet& wallet)
{
    m_receiver = wallet;
    render();
}

void EditTransactionScreen::chooseTransferKind(const QString& kind)
{
    m_transferKind = kind;
    if (kind != u"internal")
        m_receiver.reset();
    render();
}

void EditTransactionScreen::setDateTime(const QDateTime& dateTime)
{
    m_date = dateTime;
    render();
}

void EditTransactionScreen::clearPlace()
{
    m_place.reset();
    m_placeEdited = true;
    render();
}

QCoro::Task<void> EditTransactionScreen::pickPlace()
{
    const EntryFormHooks::PlacePicker picker = EntryFormHooks::placePicker();
    if (!picker)
        co_return;
    QPointer<EditTransactionScreen> guard(this);
    const std::optional<EntryFormHooks::PlaceSelection> selection = co_await picker(this, m_place);
    if (!guard || !selection)
        co_return;
    m_place = selection->place;
    m_placeEdited = true;
    render();
}

QList<Wallet> EditTransactionScreen::receiverCandidates() const
{
    QList<Wallet> candidates;
    for (const Wallet& wallet : m_wallets) {
        if (m_source && wallet.id != m_source->id && wallet.devise == m_source->devise)
            candidates.append(wallet);
    }
    return candidates;
}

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
    return m_category ? categoryName(*m_category, isFrench() ? QStringLiteral("fr") : QStringLiteral("en"))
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

QString EditTransactionScreen::currencyText() const
{
    if (m_source && !m_source->devise.isEmpty())
        return m_source->devise;
    if (m_transaction.wallet && !m_transaction.wallet->devise.isEmpty())
        return m_transaction.wallet->devise;
    return QStringLiteral("MGA");
}

void EditTransactionScreen::render()
{
    m_currency->setText(currencyText());
    // The fee field moves between rebuilds of the left fields.
    m_fee->hide();
    m_fee->setParent(this);
    delete m_leftFields;
    m_leftFields = new QWidget;
    auto* fields = new QVBoxLayout(m_leftFields);
    fields->setContentsMargins(0, 0, 0, 0);
    fields->setSpacing(12);
    const auto selector = [this](const char* name, const QString& label, const QString& icon, auto action) {
        auto* button = new DeskButton({.label = label, .icon = icon});
        button->setObjectName(QString::fromLatin1(name));
        button->setOnPressed([this, action] { startDetached((this->*action)()); });
        return button;
    };
    auto* walletType = new QWidget;
    walletType->setObjectName(QStringLiteral("tuto-edit-wallet-type"));
    auto* halves = new QHBoxLayout(walletType);
    halves->setContentsMargins(0, 0, 0, 0);
    auto* walletButton =
        new DeskButton({.label = sourceLabel(), .icon = QStringLiteral("account_balance_wallet")});
    walletButton->setObjectName(QStringLiteral("walletButton"));
    walletButton->setOnPressed([this] { startDetached(pickWallet(false)); });
    halves->addWidget(labelled(pair("Portefeuille", "Wallet"), walletButton), 1);
    halves->addWidget(
        labelled(QStringLiteral("Type"), selector("typeButton", typeLabel(), QStringLiteral("swap_horiz"),
                                                  &EditTransactionScreen::pickType)),
        1);
    fields->addWidget(walletType);
    if (isTransfer()) {
        auto* chips = new QWidget;
        auto* chipsLine = new QHBoxLayout(chips);
        chipsLine->setContentsMargins(0, 0, 0, 0);
        for (const auto& [kind, label] :
             {std::pair{QStringLiteral("internal"), pair("Interne", "Internal")},
              std::pair{QStringLiteral("external"), pair("Externe", "External")}}) {
            auto* chip = new DeskButton({.label = label, .primary = m_transferKind == kind});
            chip->setObjectName(kind + QStringLiteral("Chip"));
            chip->setOnPressed([this, kind = kind] { chooseTransferKind(kind); });
            chipsLine->addWidget(chip);
        }
        chipsLine->addStretch(1);
        fields->addWidget(labelled(pair("Type de transfert", "Transfer type"), chips));
        if (m_transferKind == u"internal") {
            auto* receiver =
                new DeskButton({.label = receiverLabel(), .icon = QStringLiteral("account_balance_wallet")});
            receiver->setObjectName(QStringLiteral("receiverButton"));
            receiver->setOnPressed([this] { startDetached(pickWallet(true)); });
            fields->addWidget(labelled(pair("Portefeuille destinataire", "Receiver wallet"), receiver));
        }
    } else {
        fields->addWidget(labelled(pair("Catégorie", "Category"),
                                   selector("categoryButton", categoryLabel(), QStringLiteral("category"),
                                            &EditTransactionScreen::pickCategory)));
    }
    const QLocale locale(isFrench() ? QLocale::French : QLocale::English);
    auto* date = selector("tuto-edit-date", locale.toString(m_date, QStringLiteral("dd MMM yyyy, HH:mm")),
                          QStringLiteral("calendar_today"), &EditTransactionScreen::pickDate);
    fields->addWidget(labelled(QStringLiteral("Date"), date));
    if (isTransfer()) {
        fields->addWidget(labelled(pair("Frais (optionnel)", "Fee (optional)"), m_fee));
        m_fee->show();
    }
    m_left->insertWidget(2, m_leftFields);

    // The place, for expenses only; its picker belongs to the places feature.
    while (QLayoutItem* item = m_placeBox->takeAt(0)) {
        if (QWidget* old = item->widget()) {
            // The old line may be the sender of the click that got here.
            old->hide();
            old->deleteLater();
        }
        delete item;
    }
    if (const EntryFormHooks::PlaceFieldBuilder field = EntryFormHooks::placeField(); field && isExpense()) {
        QWidget* place = field(
            m_place, [this] { startDetached(pickPlace()); }, [this] { clearPlace(); });
        m_placeBox->addWidget(labelled(text("place_label"), place));
    }
    m_submit->setEnabled(!m_busy && canProceed());
}

QCoro::Task<void> EditTransactionScreen::pickType()
{
    QPointer<EditTransactionScreen> guard(this);
    QStringList rows;
    int current = -1;
    const QString code = isFrench() ? QStringLiteral("fr") : QStringLiteral("en");
    for (int i = 0; i < m_types.size(); ++i) {
        rows.append(typeName(m_types[i], code));
        if (m_type && m_types[i].id == m_type->id)
            current = i;
    }
    const QString title = pair("Type de transaction", "Transaction Type");
    std::function<QWidget*()> builder = [title, rows, current] {
        return new PickerSheet(title, rows, current);
    };
    const ZelkSheetConstraints constraints{.maxWidth = 420};
    const std::optional<int> chosen = co_await showZelkSheet<int>(std::move(builder), this, constraints);
    if (guard && chosen && *chosen >= 0 && *chosen < m_types.size())
        chooseType(m_types[*chosen]);
}

QCoro::Task<void> EditTransactionScreen::pickCategory()
{
    QPointer<EditTransactionScreen> guard(this);
    QList<TransactionCategory> shown;
    for (const TransactionCategory& category : m_categories) {
        if (!m_categoryKind || category.type == *m_categoryKind)
            shown.append(category);
    }
    QStringList rows;
    int current = -1;
    const QString code = isFrench() ? QStringLiteral("fr") : QStringLiteral("en");
    for (int i = 0; i < shown.size(); ++i) {
        rows.append(categoryName(shown[i], code));
        if (m_category && shown[i].id == m_category->id)
            current = i;
    }
    const QString title = pair("Sélectionner une catégorie", "Select Category");
    std::function<QWidget*()> builder = [title, rows, current] {
        return new PickerSheet(title, rows, current);
    };
    const ZelkSheetConstraints constraints{.maxWidth = 420};
    const std::optional<int> chosen = co_await showZelkSheet<int>(std::move(builder), this, constraints);
    if (guard && chosen && *chosen >= 0 && *chosen < shown.size())
        chooseCategory(shown[*chosen]);
}

QCoro::Task<void> EditTransactionScreen::pickWallet(bool receiver)
{
    QPointer<EditTransactionScreen> guard(this);
    const QList<Wallet> shown = receiver ? receiverCandidates() : m_wallets;
    if (receiver && shown.isEmpty()) {
        ZelkSnackBar::show(this, pair("Aucun autre portefeuille en ", "No other wallet in ") +
                                     (m_source ? m_source->devise : QString()));
        co_return;
    }
    QStringList rows;
    int current = -1;
    const std::optional<Wallet>& selected = receiver ? m_receiver : m_source;
    for (int i = 0; i < shown.size(); ++i) {
        rows.append(shown[i].name + QStringLiteral("  ·  ") + formatAmount(shown[i].montant) + u' ' +
                    shown[i].devise);
        if (selected && shown[i].id == selected->id)
            current = i;
    }
    const QString title = receiver ? pair("Portefeuille destinataire", "Receiver Wallet")
                                   : pair("Sélectionner un portefeuille", "Select Wallet");
    std::function<QWidget*()> builder = [title, rows, current] {
        return new PickerSheet(title, rows, current);
    };
    const ZelkSheetConstraints constraints{.maxWidth = 420};
    const std::optional<int> chosen = co_await showZelkSheet<int>(std::move(builder), this, constraints);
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
    const QDateTime last = m_date > now ? m_date : now;
    const QDateTime first(QDate(2000, 1, 1), QTime(0, 0));
    const QDateTime initial = m_date;
    const QString title;
    const std::optional<QDate> noRange;
    const std::optional<QDateTime> day =
        co_await showCalendarPickerDialog(this, first, initial, last, title, noRange);
    if (!guard || !day)
        co_return;
    const QTime initialTime = m_date.time();
    const std::optional<QTime> time = co_await showAppTimePicker(this, initialTime);
    if (!guard)
        co_return;
    const QTime chosen = time.value_or(m_date.time());
    setDateTime(LocalTime::fromLocalWallTime(day->date(), QTime(chosen.hour(), chosen.minute())));
}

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

QJsonObject EditTransactionScreen::updateBody() const
{
    QJsonObject body;
    body.insert(QStringLiteral("typeId"), m_type ? m_type->id : 0);
    body.insert(QStringLiteral("montant"), requireAmountInput(m_amount->text()));
    body.insert(QStringLiteral("walletId"), m_source ? m_source->id : 0);
    if (m_date != m_transaction.dateTransaction)
        body.insert(QStringLiteral("dateTransaction"), m_date.toUTC().toString(Qt::ISODateWithMs));
    const QString description = m_description->toPlainText();
    // A description the user emptied is sent empty, so that it is cleared.
    if (!description.isEmpty() || m_transaction.description.value_or(QString()) != description)
        body.insert(QStringLiteral("description"), description);
    if (m_category)
        body.insert(QStringLiteral("categorieId"), m_category->id);
    const bool internal = m_transferKind == u"internal";
    body.insert(QStringLiteral("walletReceiverId"), isTransfer() && internal && m_receiver
                                                        ? QJsonValue(m_receiver->id)
                                                        : QJsonValue(QJsonValue::Null));
    const std::optional<double> fee = parseAmountInput(m_fee->text());
    if (isTransfer() && fee && *fee > 0)
        body.insert(QStringLiteral("fee"), *fee);
    else if (m_transaction.fee && *m_transaction.fee > 0)
        body.insert(QStringLiteral("fee"), 0);
    body.insert(QStringLiteral("isFeeInternal"), isTransfer() && internal);
    body.insert(QStringLiteral("isFeeExternal"), isTransfer() && m_transferKind == u"external");
    // The record's place stays unless the user picked or cleared one: the page
    // may not know the place itself. Only an expense keeps a place.
    const std::optional<qint64> stored =
        m_transaction.placeId
            ? m_transaction.placeId
            : (m_transaction.place ? std::optional<qint64>(m_transaction.place->id) : std::nullopt);
    const std::optional<qint64> chosen = m_place ? std::optional<qint64>(m_place->id) : std::nullopt;
    const std::optional<qint64> placeId = !isExpense() ? std::nullopt : m_placeEdited ? chosen : stored;
    if (placeId != stored)
        body.insert(QStringLiteral("placeId"), placeId ? QJsonValue(*placeId) : QJsonValue(QJsonValue::Null));
    return body;
}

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
    if (m_busy)
        co_return;
    const bool internal = m_transferKind == u"internal";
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
    m_busy = true;
    m_submit->setEnabled(false);
    std::exception_ptr failure;
    double amount = 0;
    try {
        const QJsonObject body = updateBody();
        amount = body.value(QStringLiteral("montant")).toDouble();
        TransactionApiService service;
        co_await service.updateTransaction(m_transaction.id, body);
    } catch (...) {
        failure = std::current_exception();
    }
    if (!guard)
        co_return;
    m_busy = false;
    m_submit->setEnabled(canProceed());
    if (failure) {
        const QString message = refusalMessage(failure);
        OperationNotices::current()->showTransactionErrorNotification(message,
                                                                      text("error_updating_transaction"));
        ZelkSnackBar::show(this, message, ZelkSnackBar::Tone::Error);
        co_return;
    }
    const QString currency = m_source ? m_source->devise : QString();
    const QString body = typeLabel() + pair(" de ", " of ") + formatZelkAmount(currency, amount) + u' ' +
                         currency + pair(" modifiée avec succès", " updated successfully");
    OperationNotices::current()->showTransactionSuccessNotification(body, text("transaction_updated"));
    ProviderContainer::current().read(budgetLocalUpdateProvider)->refreshSoon();
    if (PageNavigator* navigator = PageNavigator::of(this))
        navigator->pop(QVariant(true));
}

void EditTransactionScreen::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    if (m_tourAsked)
        return;
    m_tourAsked = true;
    QTimer::singleShot(0, this, [this] {
        if (std::optional<TutorialTour> tour = tutorialTourById(QStringLiteral("edit_transaction")))
            startDetached(TutorialService::instance().maybeShow(this, *tour));
    });
}

void EditTransactionScreen::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier) {
        if (PageNavigator* navigator = PageNavigator::of(this))
            navigator->maybePop();
        return;
    }
    QWidget::keyPressEvent(event);
}

QCoro::Task<bool> openEditTransactionScreen(QWidget* context, Transaction transaction)
{
    Q_UNUSED(context);
    const std::shared_ptr<Router> router = ProviderContainer::current().read(routerProvider);
    const QString name = QStringLiteral("edit-transaction");
    PageBuilder page = [transaction](const RouteMatch&, Router&) -> QWidget* {
        return new EditTransactionScreen(transaction);
    };
    const QVariant result = co_await router->pushPage(name, std::move(page));
    co_return result.toBool();
}
