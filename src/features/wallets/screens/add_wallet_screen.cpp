/*
 * Runs a three-step wizard in a sheet: opening amount, currency and name, then the wallet type,
 * then the savings option. The constructor builds the steps as pages of one stack and starts
 * loading currencies and types. User input changes members, from which refresh redraws the labels
 * and the main button, and renderTypes rebuilds the type tiles. The main button moves on through
 * pressMain and on the last step starts createWallet, which closes the sheet with the new wallet.
 * The screen may be destroyed during any wait, so the coroutines hold a QPointer and test it
 * before touching members again.
 */
#include "features/wallets/screens/add_wallet_screen.h"

#include "core/localization/text_tables.h"
#include "core/platform/crash_hooks.h"
#include "core/services/auth_storage_service.h"
#include "core/services/message_host.h"
#include "core/utils/app_error_mapper.h"
#include "features/tutorial/services/tutorial_registry.h"
#include "features/tutorial/services/tutorial_service.h"
#include "features/wallets/services/wallet_service.h"
#include "features/wallets/utils/wallet_amount_input.h"
#include "features/wallets/utils/wallet_type_search.h"
#include "features/wallets/widgets/custom_wallet_type_sheet.h"
#include "features/wallets/widgets/wallet_choice_tile.h"
#include "features/wallets/widgets/wallet_option_list_sheet.h"
#include "features/wallets/widgets/wallet_type_image.h"
#include "ui/kit/desk_amount_input.h"
#include "ui/kit/desk_button.h"
#include "ui/kit/desk_glyph.h"
#include "ui/kit/desk_icon_button.h"
#include "ui/kit/desk_keyboard.h"
#include "ui/kit/desk_label.h"
#include "ui/kit/desk_palette.h"
#include "ui/kit/desk_step_bars.h"
#include "ui/kit/layout_rebuild.h"
#include "ui/kit/plain_scroll_area.h"
#include "ui/theme/app_theme.h"
#include "ui/theme/material_icons.h"
#include "ui/widgets/floating_message_bar.h"
#include "ui/widgets/page_navigator.h"
#include "ui/widgets/ui_language.h"
#include "ui/widgets/zelk_sheet.h"

#include <QEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPainter>
#include <QPainterPath>
#include <QPointer>
#include <QScrollArea>
#include <QStackedWidget>
#include <QTimer>
#include <QVBoxLayout>
#include <algorithm>

namespace {
const QColor kGrey(0xFF8A8A8A);

// Grey tiles while no wallet type is known.
class TypePlaceholderGrid : public QWidget {
  public:
    // Three rows of 96 and two gaps of 12 make 312. The row step of 108 in paintEvent is the same
    // 96 + 12, so these numbers change together.
    TypePlaceholderGrid() { setFixedHeight(3 * 96 + 2 * 12); }

  protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        QColor grey = AppTheme::isDark(this) ? QColor(0xFF2A2A2A) : QColor(0xFFEDEDED);
        // Two gaps of 12 are taken off first: a width of 384 gives tiles of 120, starting at 0,
        // 132 and 264.
        const qreal width = (this->width() - 24) / 3.0;
        for (int row = 0; row < 3; ++row) {
            for (int col = 0; col < 3; ++col) {
                QPainterPath tile;
                tile.addRoundedRect(QRectF(col * (width + 12), row * 108, width, 96), 14, 14);
                painter.fillPath(tile, grey);
            }
        }
    }
};

// Turns a failure into an empty optional, so that loadData can wait for two calls in turn and
// still collect the second when the first one throws. The task is taken by value and lives in this
// coroutine's frame until it is done.
template <typename T> QCoro::Task<std::optional<T>> settled(QCoro::Task<T> task)
{
    try {
        T value = co_await std::move(task);
        co_return value;
    } catch (...) {
        co_return std::nullopt;
    }
}

// Every page of the stack has to be made here: the constructor and sizeHint cast the pages to
// QScrollArea without a check.
QScrollArea* scrolling(QWidget* content)
{
    content->setAttribute(Qt::WA_TranslucentBackground);
    auto* scroll = new PlainScrollArea(content);
    scroll->setAttribute(Qt::WA_TranslucentBackground);
    return scroll;
}
} // namespace

QSize AddWalletScreen::sizeHint() const
{
    // Each step at the width it will have, the hidden ones too: the stack lays out only the step shown, so
    // what a hidden one asks for follows whatever width it had last.
    const QMargins margins = layout()->contentsMargins();
    // The width left between the side margins. Steps with wrapped labels get taller as they get
    // narrower, so their height only means something at this width.
    const int stepWidth = kSheetWidth - margins.left() - margins.right();
    int tallest = 0;
    for (int i = 0; i < m_pages->count(); ++i) {
        const QWidget* step = static_cast<const QScrollArea*>(m_pages->widget(i))->widget();
        tallest = std::max(tallest, step->hasHeightForWidth() ? step->heightForWidth(stepWidth)
                                                              : step->sizeHint().height());
    }
    const QSize hint = QWidget::sizeHint();
    // What the header, bars, buttons and spacing take, found by removing the stack's own share
    // from the whole. With a hint of 600, of which the stack is 400, around is 200; a tallest step
    // of 520 then gives 720, unless kSheetHeight is more.
    const int around = hint.height() - layout()->itemAt(layout()->indexOf(m_pages))->sizeHint().height();
    return {hint.width(), std::max(around + tallest, kSheetHeight)};
}

bool AddWalletScreen::eventFilter(QObject* watched, QEvent* event)
{
    // Only watches the step contents: the event is passed on, so the step still does its own
    // layout.
    if (event->type() == QEvent::LayoutRequest)
        updateGeometry();
    return QWidget::eventFilter(watched, event);
}

// One owner shared by all instances of the screen. The constructor claims it and the destructor
// releases it; the answer to the claim decides whether this instance gives its widgets the names
// the tour uses.
TutorialKeyOwner& AddWalletScreen::tourKeyOwner()
{
    static TutorialKeyOwner owner;
    return owner;
}

QCoro::Task<std::optional<Wallet>> AddWalletScreen::open(QWidget* context)
{
    std::function<QWidget*()> builder = [] { return new AddWalletScreen; };
    // The result is the wallet that createWallet hands to the navigator's pop.
    const std::optional<Wallet> created =
        co_await showZelkSheet<Wallet>(std::move(builder), context, {.maxWidth = kSheetWidth});
    co_return created;
}

// The language is read once, so an open wizard keeps it to the end. m_languageCode is computed
// from m_french, and members are initialized in the order of their declaration, so m_french has to
// be declared before it.
AddWalletScreen::AddWalletScreen(QWidget* parent)
    : QWidget(parent), m_service(std::make_shared<WalletService>()), m_french(UiLanguage::isFrench()),
      m_languageCode(m_french ? QStringLiteral("fr") : QStringLiteral("en"))
{
    setObjectName(QStringLiteral("addWalletScreen"));
    // Has to come before the steps are built, since attachTourKey reads this flag for each widget
    // it names.
    m_ownsTourKeys = tourKeyOwner().claim(this);

    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(20, 16, 20, 18);
    column->setSpacing(14);

    auto* header = new QHBoxLayout;
    header->setSpacing(12);
    m_back = new DeskIconButton(QStringLiteral("arrow_back"), t("back"), [this] { goBack(); });
    m_back->setObjectName(QStringLiteral("addWalletBack"));
    header->addWidget(m_back, 0, Qt::AlignVCenter);
    auto* titles = new QVBoxLayout;
    titles->setSpacing(2);
    titles->addWidget(new DeskLabel(t("new_wallet"), DeskTextStyle(12, 500, DeskTextTone::muted)));
    m_stepTitle = new DeskLabel(QString(), DeskTextStyle(19, 700));
    m_stepTitle->setObjectName(QStringLiteral("addWalletStepTitle"));
    titles->addWidget(m_stepTitle);
    header->addLayout(titles, 1);
    column->addLayout(header);

    m_progress = new DeskStepBars(3, 8);
    attachTourKey(m_progress, "tuto-add-wallet-progress");
    column->addWidget(m_progress);

    m_pages = new QStackedWidget;
    // The order of the pages is the meaning of m_step: 0 is the amount, 1 the type, 2 the options.
    // stepTitle, canProceed and validateCurrentStep count on it.
    m_pages->addWidget(scrolling(buildAmountStep()));
    m_pages->addWidget(scrolling(buildTypeStep()));
    m_pages->addWidget(scrolling(buildOptionsStep()));
    // A hidden step that lays itself out again (tiles it shows once the event loop turns) tells no layout
    // above it: the wizard, as tall as its tallest step, asks again itself.
    for (int i = 0; i < m_pages->count(); ++i)
        static_cast<QScrollArea*>(m_pages->widget(i))->widget()->installEventFilter(this);
    column->addWidget(m_pages, 1);

    auto* bottom = new QHBoxLayout;
    m_counter = new DeskLabel(QString(), DeskTextStyle(13, 500, DeskTextTone::muted));
    m_counter->setObjectName(QStringLiteral("addWalletCounter"));
    bottom->addWidget(m_counter);
    bottom->addStretch(1);
    m_main = new DeskButton({.label = QString(), .primary = true});
    m_main->setMinimumWidth(180);
    DeskKeyboard::markMainAction(m_main);
    attachTourKey(m_main, "tuto-add-wallet-next");
    // The amount field has a plain name that its tour key replaces; this button gets either the
    // key or the plain name.
    if (!m_ownsTourKeys)
        m_main->setObjectName(QStringLiteral("addWalletMain"));
    bottom->addWidget(m_main);
    column->addLayout(bottom);

    // Both calls write to widgets made above, so they come last. No type is known yet, which makes
    // renderTypes show the placeholder grid, and refresh fills the labels created empty. loadData
    // follows, as its results are drawn by the same two methods.
    renderTypes();
    refresh();
    startDetached(loadData());
}

AddWalletScreen::~AddWalletScreen()
{
    tourKeyOwner().release(this);
}

QString AddWalletScreen::t(const char* key) const
{
    return zelkText(m_french, QString::fromLatin1(key));
}

void AddWalletScreen::attachTourKey(QWidget* widget, const char* key)
{
    if (m_ownsTourKeys)
        widget->setObjectName(QString::fromLatin1(key));
}

QWidget* AddWalletScreen::buildAmountStep()
{
    auto* page = new QWidget;
    auto* column = new QVBoxLayout(page);
    column->setContentsMargins(0, 18, 0, 8);
    column->setSpacing(14);

    auto* amountRow = new QHBoxLayout;
    amountRow->setSpacing(8);
    amountRow->addStretch(1);
    m_amount = new QLineEdit;
    m_amount->setObjectName(QStringLiteral("addWalletAmount"));
    attachTourKey(m_amount, "tuto-add-wallet-amount");
    m_amount->setPlaceholderText(QStringLiteral("0"));
    deskAmountInput(m_amount, 40, 700);
    // textEdited, unlike textChanged, is not sent for setText. onAmountEdited rewrites the field
    // itself and would otherwise be called again by its own change.
    connect(m_amount, &QLineEdit::textEdited, this, [this](const QString& text) { onAmountEdited(text); });
    amountRow->addWidget(m_amount);
    m_currencyTag = new DeskLabel(QString(), DeskTextStyle(22, 700, DeskTextTone::muted));
    m_currencyTag->setObjectName(QStringLiteral("addWalletCurrencyTag"));
    amountRow->addWidget(m_currencyTag);
    amountRow->addStretch(1);
    column->addLayout(amountRow);

    auto* chipRow = new QHBoxLayout;
    chipRow->addStretch(1);
    m_currencyChip =
        new DeskButton({.label = QString(), .icon = QStringLiteral("currency_exchange"), .onPressed = [this] {
                            startDetached(pickCurrency());
                        }});
    m_currencyChip->setObjectName(QStringLiteral("addWalletCurrency"));
    attachTourKey(m_currencyChip, "tuto-add-wallet-currency");
    chipRow->addWidget(m_currencyChip);
    chipRow->addStretch(1);
    column->addLayout(chipRow);
    column->addSpacing(10);

    auto* nameBox = new QWidget;
    nameBox->setObjectName(QStringLiteral("addWalletNameBox"));
    attachTourKey(nameBox, "tuto-add-wallet-name");
    auto* nameColumn = new QVBoxLayout(nameBox);
    nameColumn->setContentsMargins(0, 0, 0, 0);
    nameColumn->setSpacing(6);
    nameColumn->addWidget(new DeskLabel(t("wallet_name"), DeskTextStyle(13, 600)));
    m_name = new QLineEdit;
    m_name->setObjectName(QStringLiteral("addWalletName"));
    m_name->setPlaceholderText(t("wallet_name_hint"));
    // The name must not be set while the constructor is still building, because refresh writes to
    // the counter and the main button, which are made after this step.
    connect(m_name, &QLineEdit::textChanged, this, [this] { refresh(); });
    nameColumn->addWidget(m_name);
    column->addWidget(nameBox);
    column->addStretch(1);
    return page;
}

QWidget* AddWalletScreen::buildTypeStep()
{
    auto* page = new QWidget;
    auto* column = new QVBoxLayout(page);
    column->setContentsMargins(0, 8, 0, 8);
    column->setSpacing(10);
    column->addWidget(new DeskLabel(t("choose_wallet_type"), DeskTextStyle(17, 700)));
    auto* line = new DeskLabel(t("category_for_wallet"), DeskTextStyle(14, 400, DeskTextTone::muted));
    line->setWrap(true);
    column->addWidget(line);

    m_searchRow = new QWidget;
    auto* searchLine = new QHBoxLayout(m_searchRow);
    searchLine->setContentsMargins(0, 4, 0, 4);
    m_search = new QLineEdit;
    m_search->setObjectName(QStringLiteral("addWalletSearch"));
    m_search->setPlaceholderText(t("search_mvola_bni_wise"));
    m_search->setClearButtonEnabled(true);
    m_search->addAction(MaterialIcons::icon(QStringLiteral("search"), kGrey, 18), QLineEdit::LeadingPosition);
    // The comparison lets code change the field without a second rebuild: addCustomCategory
    // empties m_searchText first, so clearing the field then stops here and it calls renderTypes
    // once itself.
    connect(m_search, &QLineEdit::textChanged, this, [this](const QString& text) {
        if (text == m_searchText)
            return;
        m_searchText = text;
        renderTypes();
    });
    searchLine->addWidget(m_search);
    column->addWidget(m_searchRow);

    m_typeArea = new QWidget;
    // This layout stays for the life of the screen; renderTypes empties and refills it.
    m_typeLayout = new QVBoxLayout(m_typeArea);
    m_typeLayout->setContentsMargins(0, 0, 0, 0);
    m_typeLayout->setSpacing(12);
    column->addWidget(m_typeArea);
    column->addStretch(1);
    return page;
}

QWidget* AddWalletScreen::buildOptionsStep()
{
    auto* page = new QWidget;
    auto* column = new QVBoxLayout(page);
    column->setContentsMargins(0, 8, 0, 8);
    column->setSpacing(10);
    column->addWidget(new DeskLabel(t("wallet_options"), DeskTextStyle(17, 700)));
    column->addWidget(new DeskLabel(t("configure_wallet"), DeskTextStyle(14, 400, DeskTextTone::muted)));
    column->addSpacing(8);

    m_savingsCard = new WalletChoiceTile([this] { toggleSavings(); });
    m_savingsCard->setObjectName(QStringLiteral("addWalletSavings"));
    auto* row = new QHBoxLayout(m_savingsCard);
    row->setContentsMargins(16, 14, 16, 14);
    row->setSpacing(14);
    auto* icon = new DeskGlyph(QStringLiteral("savings"), 26, DeskTextTone::text);
    icon->setColor(QColor(0xFFD4AF37));
    row->addWidget(icon);
    auto* texts = new QVBoxLayout;
    texts->setSpacing(3);
    texts->addWidget(new DeskLabel(t("savings_wallet"), DeskTextStyle(15, 700)));
    auto* description =
        new DeskLabel(t("savings_wallet_description"), DeskTextStyle(13, 400, DeskTextTone::muted));
    description->setWrap(true);
    texts->addWidget(description);
    row->addLayout(texts, 1);
    auto* check = new DeskGlyph(QStringLiteral("radio_button_unchecked"), 22, DeskTextTone::muted);
    check->setObjectName(QStringLiteral("savingsCheck"));
    // refresh casts this pointer back to DeskGlyph without a check, so it has to keep pointing to
    // one.
    m_savingsCheck = check;
    row->addWidget(check);
    column->addWidget(m_savingsCard);
    column->addStretch(1);
    return page;
}

void AddWalletScreen::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    // A widget can be shown more than once. The flag limits both the first focus and the tour to
    // the first time.
    if (m_tourAsked)
        return;
    m_tourAsked = true;
    // Put off until the event loop turns, when showing is finished. The field is the timer's
    // context, so the call is dropped if the field is destroyed first.
    QTimer::singleShot(0, m_amount, [amount = m_amount] { amount->setFocus(); });
    if (!m_ownsTourKeys)
        return;
    QPointer<AddWalletScreen> self = this;
    QTimer::singleShot(0, this, [self] {
        // The sheet may have been closed or hidden between the show event and this turn of the
        // event loop.
        if (!self || !self->isVisible())
            return;
        if (const std::optional<TutorialTour> tour = tutorialTourById(QStringLiteral("add_wallet")))
            startDetached(TutorialService::instance().maybeShow(self, *tour));
    });
}

QString AddWalletScreen::stepTitle() const
{
    // Indexed by m_step without a check; the clamp in goToStep keeps it between 0 and 2.
    static const char* const keys[] = {"initial_amount", "wallet_type", "options"};
    return t(keys[m_step]);
}

QString AddWalletScreen::counterText() const
{
    return QStringLiteral("%1 / 3").arg(m_step + 1);
}

// Tests silently what validateCurrentStep tests with messages. A condition added to one belongs in
// the other too, or the button and the messages disagree.
bool AddWalletScreen::canProceed() const
{
    switch (m_step) {
    case 0:
        // The amount counts as given when it parses to a value, whatever that value is: a parsed 0
        // passes. A name made of spaces does not.
        return m_currency && openingAmountValue(m_amount->text()) && !m_name->text().trimmed().isEmpty();
    case 1:
        return m_typeId.has_value();
    default:
        return true;
    }
}

void AddWalletScreen::refresh()
{
    m_stepTitle->setText(stepTitle());
    m_counter->setText(counterText());
    // MGA is only displayed here, in the muted tone. m_currency stays empty until the user picks
    // one, and the first step cannot be left before that.
    m_currencyTag->setText(m_currency.value_or(QStringLiteral("MGA")));
    m_currencyTag->setTextStyle(DeskTextStyle(
        22, 700, m_amount->text().isEmpty() || !m_currency ? DeskTextTone::muted : DeskTextTone::text));
    m_currencyChip->setLabel(m_currency.value_or(t("select_currency")));
    const QString label = m_step == 2 ? t("create_wallet") : t("continue_button");
    const bool enabled = canProceed() && !m_busy;
    // An empty function stands for a disabled button: it is passed while the step is incomplete or
    // a creation is running.
    setDeskButtonBusy(m_main, m_busy, label,
                      enabled ? std::function<void()>([this] { pressMain(); }) : std::function<void()>());
    if (m_savingsCard) {
        m_savingsCard->setSelected(m_savings);
        auto* check = static_cast<DeskGlyph*>(m_savingsCheck);
        check->setName(m_savings ? QStringLiteral("check_circle") : QStringLiteral("radio_button_unchecked"));
        check->setTone(m_savings ? DeskTextTone::accent : DeskTextTone::muted);
    }
    m_progress->setStep(m_step);
}

void AddWalletScreen::onAmountEdited(const QString& text)
{
    // The formatter either returns the text to show and the cursor's place in it, or nothing when
    // the edit is refused. m_lastAmount holds the last accepted text, to go back to.
    const std::optional<AmountEdit> edit = formatOpeningAmountEdit(text, m_amount->cursorPosition());
    if (!edit) {
        // Moves the cursor back by the number of characters the refused edit added. If "12" became
        // "1x2" with the cursor at 2, the result is 2 - (3 - 2) = 1, where it stood before. The
        // two bounds keep it inside the restored text.
        const int cursor = std::max(0, m_amount->cursorPosition() - int(text.size() - m_lastAmount.size()));
        m_amount->setText(m_lastAmount);
        m_amount->setCursorPosition(std::min(cursor, int(m_lastAmount.size())));
    } else {
        m_lastAmount = edit->text;
        if (edit->text != text)
            m_amount->setText(edit->text);
        // Set after setText, which moves the cursor to the end of the field.
        m_amount->setCursorPosition(edit->cursor);
    }
    refresh();
}

QCoro::Task<void> AddWalletScreen::loadData()
{
    QPointer<AddWalletScreen> self = this;
    // The coroutine holds its own share of the service, so the calls below can still be made after
    // the screen and its m_service are gone.
    const std::shared_ptr<WalletService> service = m_service;
    // Both calls are made before either is awaited, so they run side by side and the wait is that
    // of the slower one.
    QCoro::Task<QList<WalletDevise>> devisesCall = service->getDevises();
    QCoro::Task<QList<WalletCategory>> typesCall = service->getCategories();
    auto devisesTask = settled(std::move(devisesCall));
    auto typesTask = settled(std::move(typesCall));
    const std::optional<QList<WalletDevise>> devises = co_await std::move(devisesTask);
    const std::optional<QList<WalletCategory>> types = co_await std::move(typesTask);
    // The first round is used only when both lists arrived; otherwise the retries below ask for
    // both again.
    if (devises && types) {
        if (!self)
            co_return;
        m_devises = *devises;
        m_types = *types;
        renderTypes();
        refresh();
        co_return;
    }
    // One of them failed: each again on its own; failures stay silent.
    QCoro::Task<QList<WalletDevise>> devisesAgain = service->getDevises();
    auto devisesRetry = settled(std::move(devisesAgain));
    const std::optional<QList<WalletDevise>> retriedDevises = co_await std::move(devisesRetry);
    if (!self)
        co_return;
    // Each retry stands alone: currencies received here are kept even if the types fail once more,
    // and an empty result leaves the member as it was.
    if (retriedDevises)
        m_devises = *retriedDevises;
    QCoro::Task<QList<WalletCategory>> typesAgain = service->getCategories();
    auto typesRetry = settled(std::move(typesAgain));
    const std::optional<QList<WalletCategory>> retriedTypes = co_await std::move(typesRetry);
    if (!self)
        co_return;
    if (retriedTypes)
        m_types = *retriedTypes;
    renderTypes();
    refresh();
}

void AddWalletScreen::renderTypes()
{
    // The wizard's height is its tallest step's, and the type step may be hidden, never laid out yet: no
    // layout above hears of what it asks for.
    updateGeometry();
    clearLayout(m_typeLayout);
    // These pointers lead to widgets that were just cleared from the layout, so they are reset
    // before any of the early returns below.
    m_tiles.clear();
    m_addSearched = nullptr;
    m_notListed = nullptr;
    m_searchRow->setVisible(!m_types.isEmpty());
    if (m_types.isEmpty()) {
        m_typeLayout->addWidget(new TypePlaceholderGrid);
        return;
    }
    const QList<WalletCategory> matches = matchingWalletTypes(m_types, m_searchText, m_languageCode);
    const QString trimmed = m_searchText.trimmed();
    // Types are known but none matches the search, so the text searched for is offered as a new
    // type.
    if (matches.isEmpty()) {
        auto* empty = new QWidget;
        auto* column = new QVBoxLayout(empty);
        column->setContentsMargins(0, 24, 0, 24);
        column->setSpacing(10);
        column->addWidget(new DeskGlyph(QStringLiteral("search_off"), 36, DeskTextTone::muted), 0,
                          Qt::AlignHCenter);
        auto* none = new DeskLabel(t("no_type_found"), DeskTextStyle(15, 600, DeskTextTone::muted));
        none->setAlignment(Qt::AlignCenter);
        column->addWidget(none);
        const QString label = m_french ? QStringLiteral("Ajouter « %1 »").arg(trimmed)
                                       : QStringLiteral("Add “%1”").arg(trimmed);
        auto* add =
            new DeskButton({.label = label,
                            .icon = QStringLiteral("add"),
                            .onPressed = [this, trimmed] { startDetached(addCustomCategory(trimmed)); },
                            .primary = true});
        add->setObjectName(QStringLiteral("addSearchedType"));
        m_addSearched = add;
        column->addWidget(add, 0, Qt::AlignHCenter);
        m_typeLayout->addWidget(empty);
        return;
    }
    auto* grid = new QGridLayout;
    grid->setHorizontalSpacing(12);
    grid->setVerticalSpacing(12);
    for (int i = 0; i < matches.size(); ++i) {
        const WalletCategory& type = matches[i];
        // An empty m_typeId equals no id, so no tile is marked before a choice is made.
        const bool chosen = m_typeId == type.id;
        // The id is copied into the callback, since `type` refers to an entry of the local list,
        // which ends with this method.
        auto* tile = new WalletChoiceTile([this, id = type.id] { chooseType(id); });
        tile->setObjectName(QStringLiteral("walletType%1").arg(type.id));
        tile->setSelected(chosen);
        QVBoxLayout* column = tile->setAspectColumn(0.9 * 1.6);
        column->setContentsMargins(8, 12, 8, 10);
        column->setSpacing(8);
        column->addStretch(1);
        column->addWidget(new WalletTypeImage(type, chosen ? DeskPalette::accent() : kGrey, 32, true), 0,
                          Qt::AlignHCenter);
        auto* name = new DeskLabel(
            walletTypeTileName(type, m_languageCode),
            DeskTextStyle(13, chosen ? 700 : 500, chosen ? DeskTextTone::accent : DeskTextTone::text));
        name->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
        name->setWrap(true);
        name->setMaximumHeight(36);
        column->addWidget(name);
        column->addStretch(1);
        // Fills the rows from left to right: the fifth match, i = 4, goes to row 1, column 1.
        grid->addWidget(tile, i / 3, i % 3);
        m_tiles.append({type.id, tile});
    }
    // All three columns stretch even when there are fewer tiles, so a single match takes a third
    // of the row and not its whole width.
    for (int col = 0; col < 3; ++col)
        grid->setColumnStretch(col, 1);
    m_typeLayout->addLayout(grid);

    // Offered below the matches as well, because a search can find similar types without finding
    // the user's own.
    auto* notListed = new WalletChoiceTile([this, trimmed] { startDetached(addCustomCategory(trimmed)); });
    notListed->setObjectName(QStringLiteral("typeNotListed"));
    auto* row = new QHBoxLayout(notListed);
    row->setContentsMargins(14, 12, 14, 12);
    row->setSpacing(12);
    row->addWidget(new DeskGlyph(QStringLiteral("add_circle_outline"), 22, DeskTextTone::accent));
    auto* texts = new QVBoxLayout;
    texts->setSpacing(2);
    texts->addWidget(new DeskLabel(t("my_type_isn_t_listed"), DeskTextStyle(14, 600)));
    texts->addWidget(
        new DeskLabel(t("bank_card_or_service_type_its_name"), DeskTextStyle(12, 400, DeskTextTone::muted)));
    row->addLayout(texts, 1);
    row->addWidget(new DeskGlyph(QStringLiteral("chevron_right"), 20, DeskTextTone::muted));
    m_notListed = notListed;
    m_typeLayout->addWidget(notListed);
}

void AddWalletScreen::chooseCurrency(const QString& code)
{
    m_currency = code;
    refresh();
}

// Any entry counts, even a name of spaces only. While a creation runs the answer is false, and
// createWallet leaves m_busy set when it succeeds, so it is still false when the sheet is popped.
bool AddWalletScreen::holdsUnsavedInput() const
{
    return !m_busy &&
           (!m_amount->text().isEmpty() || !m_name->text().isEmpty() || m_currency || m_typeId || m_savings);
}

void AddWalletScreen::chooseType(qint64 id)
{
    m_typeId = id;
    // A tile's selected look is fixed when it is built, so the tiles are built again; refresh then
    // updates the main button.
    renderTypes();
    refresh();
}

void AddWalletScreen::toggleSavings()
{
    m_savings = !m_savings;
    refresh();
}

QCoro::Task<void> AddWalletScreen::pickCurrency()
{
    // Without currencies there is nothing to list. The press loads them again and ends there; the
    // sheet opens on a later press.
    if (m_devises.isEmpty()) {
        co_await loadData();
        co_return;
    }
    QList<WalletOption> options;
    for (const WalletDevise& devise : std::as_const(m_devises))
        options.append({.title = devise.symbole, .selected = m_currency == devise.symbole});
    QPointer<AddWalletScreen> self = this;
    // The sheet answers with an index into the options. A loadData still running may replace
    // m_devises meanwhile, so the index is looked up in this copy, which has the same order as the
    // options.
    const QList<WalletDevise> devises = m_devises;
    std::function<QWidget*()> builder = [title = t("select_currency"), options] {
        return new WalletOptionListSheet(title, options);
    };
    const std::optional<int> picked =
        co_await showZelkSheet<int>(std::move(builder), this, {.maxWidth = 420});
    // Closing the sheet without a choice gives no value and leaves the current currency in place.
    if (!self || !picked || *picked < 0 || *picked >= devises.size())
        co_return;
    chooseCurrency(devises[*picked].symbole);
}

void AddWalletScreen::goToStep(int step)
{
    m_step = std::clamp(step, 0, 2);
    m_pages->setCurrentIndex(m_step);
    refresh();
}

void AddWalletScreen::goBack()
{
    // Only the first step leaves the wizard. Going back from the others keeps what was entered, as
    // the pages stay in the stack.
    if (m_step == 0) {
        if (PageNavigator* navigator = PageNavigator::of(this))
            navigator->maybePop();
        return;
    }
    goToStep(m_step - 1);
}

void AddWalletScreen::showError(const QString& key)
{
    FloatingMessageBar::show(this, FloatingMessage{.text = zelkText(m_french, key), .isError = true});
}

bool AddWalletScreen::validateCurrentStep()
{
    // Reports one problem at a time, in the order currency, amount, name. The options step has
    // nothing to check.
    if (m_step == 0) {
        if (!m_currency) {
            showError(QStringLiteral("please_select_currency"));
            return false;
        }
        if (!openingAmountValue(m_amount->text())) {
            showError(QStringLiteral("invalid_amount"));
            return false;
        }
        if (m_name->text().trimmed().isEmpty()) {
            showError(QStringLiteral("please_enter_wallet_name"));
            return false;
        }
    }
    if (m_step == 1 && !m_typeId) {
        showError(QStringLiteral("please_select_wallet_type"));
        return false;
    }
    return true;
}

void AddWalletScreen::pressMain()
{
    // The test holds whichever way the press comes in, so a running creation is not started twice.
    if (m_busy)
        return;
    if (m_step == 2) {
        startDetached(createWallet());
        return;
    }
    if (validateCurrentStep())
        goToStep(m_step + 1);
}

void AddWalletScreen::setBusy(bool busy)
{
    m_busy = busy;
    refresh();
}

// initialText is taken by value because the coroutine goes on after the callback that started it
// has returned.
QCoro::Task<void> AddWalletScreen::addCustomCategory(QString initialText)
{
    if (m_addingType)
        co_return;
    QPointer<AddWalletScreen> self = this;
    const bool french = m_french;
    std::function<QWidget*()> builder = [initialText, french] {
        return new CustomWalletTypeSheet(initialText, french);
    };
    const std::optional<QString> typed =
        co_await showZelkSheet<QString>(std::move(builder), this, {.maxWidth = 460});
    // m_addingType is set only once the sheet has closed, so another call may have started its
    // request in the meantime; hence the second test. Fewer than two characters after trimming,
    // such as " b ", ends without a message.
    if (!typed || typed->trimmed().size() < 2 || !self || m_addingType)
        co_return;
    m_addingType = true;
    const std::shared_ptr<WalletService> service = m_service;
    std::optional<WalletCategory> created;
    bool failed = false;
    try {
        const std::optional<qint64> userId = co_await AuthStorageService().getUserId();
        // Without a user id nothing is requested: created stays empty with failed false, and the
        // method ends below without a message.
        if (self && userId) {
            QCoro::Task<WalletCategory> call = service->createCustomCategory(*typed, *userId);
            created = co_await std::move(call);
        }
    } catch (...) {
        failed = true;
    }
    if (!self)
        co_return;
    // Cleared before the outcomes are told apart, so that a failure or a missing user id does not
    // block the next attempt.
    m_addingType = false;
    if (!failed && !created)
        co_return;
    if (failed) {
        FloatingMessageBar::show(
            this, FloatingMessage{.text = t("unable_to_add_this_type_please_try_again"), .isError = true});
        co_return;
    }
    // The service may answer with a type that is already in the list. Adding it again would show
    // two tiles with one id, both marked as chosen.
    const bool listed = std::any_of(m_types.cbegin(), m_types.cend(),
                                    [&](const WalletCategory& type) { return type.id == created->id; });
    if (!listed)
        m_types.append(*created);
    m_typeId = created->id;
    // Cleared before the field, so that the field's own signal finds no difference and does not
    // rebuild the tiles. With the search gone, the new type shows among all the others.
    m_searchText.clear();
    m_search->clear();
    renderTypes();
    refresh();
    // The name in the screen's language, or the text as typed when the type has none in it.
    const QString name = created->value.value(m_languageCode, typed->trimmed());
    QString message;
    if (created->status == u"pending") {
        message = m_french ? QStringLiteral("« %1 » ajouté. Nous ajouterons bientôt son logo.").arg(name)
                           : QStringLiteral("“%1” added. We'll add its logo soon.").arg(name);
    } else {
        message = m_french ? QStringLiteral("« %1 » existe déjà : sélectionné.").arg(name)
                           : QStringLiteral("“%1” already exists: selected.").arg(name);
    }
    FloatingMessageBar::show(this, FloatingMessage{.text = message});
}

QCoro::Task<void> AddWalletScreen::createWallet()
{
    if (m_busy || !m_currency || !m_typeId)
        co_return;
    // Set before the first wait, so that a second press finds m_busy and stops.
    setBusy(true);
    QPointer<AddWalletScreen> self = this;
    const std::shared_ptr<WalletService> service = m_service;
    // All input is copied before the first wait: what is sent is what was shown at the press, and
    // no widget is read after the screen may have gone.
    const qint64 type = *m_typeId;
    const QString name = m_name->text().trimmed();
    const QString devise = *m_currency;
    const double montant = openingAmountValue(m_amount->text()).value_or(0);
    const bool savings = m_savings;
    std::exception_ptr failure;
    std::optional<Wallet> created;
    bool noUser = false;
    try {
        const std::optional<qint64> userId = co_await AuthStorageService().getUserId();
        if (!userId) {
            noUser = true;
        } else {
            QCoro::Task<Wallet> call = service->createWallet(type, name, *userId, devise, montant, savings);
            created = co_await std::move(call);
        }
    } catch (...) {
        // Kept past the catch block, since the message is made only after the screen is known to
        // exist.
        failure = std::current_exception();
    }
    if (!self)
        co_return;
    // The sheet closes with the wallet as its result, which open returns to its caller. m_busy is
    // not cleared on this path, so the button stays inactive while the sheet goes away.
    if (created) {
        if (PageNavigator* navigator = PageNavigator::of(this))
            navigator->pop(QVariant::fromValue(*created));
        co_return;
    }
    // The wizard stays open with its input, and the button works again for another try.
    setBusy(false);
    // Has to return before the mapping below: no exception was thrown in this case, so failure is
    // null.
    if (noUser) {
        showError(QStringLiteral("please_login_first"));
        co_return;
    }
    FloatingMessageBar::show(
        this,
        FloatingMessage{.text = AppErrorMapper::toUserMessage(failure, m_languageCode), .isError = true});
}
