/*
 * Shows the wallets as a page: four summary figures above an everyday table and a savings table,
 * with actions on the rows. The wallets live in the shared walletsProvider, and a change there, in
 * the hide-amounts setting, the reserved amounts or the language calls render(), which rebuilds
 * the body. The actions are detached coroutines that write to the shared list rather than to the
 * rows, so the listener redraws them. The page may close or the session change while one waits, so
 * they check a QPointer before touching the page and the session generation before writing.
 * Optional features come through WalletLinks hooks, which may be unset.
 */
#include "features/wallets/screens/manage_wallets_screen.h"

#include "core/localization/localization_notifier.h"
#include "core/localization/text_tables.h"
#include "core/platform/crash_hooks.h"
#include "core/providers/hide_amounts_notifier.h"
#include "core/providers/provider_container.h"
#include "core/services/auth_storage_service.h"
#include "core/services/message_host.h"
#include "core/services/session_generation.h"
#include "core/utils/app_error_mapper.h"
#include "features/tutorial/services/tutorial_registry.h"
#include "features/tutorial/services/tutorial_service.h"
#include "features/wallets/providers/wallets_notifier.h"
#include "features/wallets/screens/add_wallet_screen.h"
#include "features/wallets/services/wallet_links.h"
#include "features/wallets/services/wallet_service.h"
#include "features/wallets/utils/wallet_display.h"
#include "features/wallets/widgets/edit_wallet_sheet.h"
#include "features/wallets/widgets/wallet_details_sheet.h"
#include "features/wallets/widgets/wallet_type_image.h"
#include "ui/kit/desk_button.h"
#include "ui/kit/desk_glyph.h"
#include "ui/kit/desk_hoverable.h"
#include "ui/kit/desk_label.h"
#include "ui/kit/desk_menu.h"
#include "ui/kit/desk_menu_popup.h"
#include "ui/kit/desk_page.h"
#include "ui/kit/desk_palette.h"
#include "ui/kit/desk_plain_icon_button.h"
#include "ui/kit/glass_panel.h"
#include "ui/kit/hairline.h"
#include "ui/kit/layout_rebuild.h"
#include "ui/navigation/router.h"
#include "ui/theme/app_theme.h"
#include "ui/widgets/confirm_dialog.h"
#include "ui/widgets/dialog_button.h"
#include "ui/widgets/dialog_layer.h"
#include "ui/widgets/dialog_panel.h"
#include "ui/widgets/floating_message_bar.h"
#include "ui/widgets/page_navigator.h"
#include "ui/widgets/ui_language.h"
#include "ui/widgets/zelk_sheet.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QPainter>
#include <QPainterPath>
#include <QScopeGuard>
#include <QTimer>
#include <QVBoxLayout>
#include <stdexcept>

namespace {
// Stretch factors of the four columns: name, currency, reserved, balance. The header and the rows
// both use them, so the columns share the width in the same proportions; with 700 pixels to share,
// 6+2+3+3 = 14 parts give 300, 100, 150 and 150.
constexpr int kFlex[] = {6, 2, 3, 3};
// 2 * 34 + 6 = 74 pixels that the header leaves free at its right end, because the rows carry two
// buttons there and the header has no label for them.
constexpr int kButtonsWidth = 2 * 34 + 6;
const QColor kSavingsGreen(0xFF2F7D33);

// A table row: the hand cursor, a light tint under the pointer, and a click
// outside its two buttons opens the wallet's transactions.
class DeskWalletRow : public DeskHoverable {
  public:
    // Built without a parent: the layout that receives the row in buildTable() gives it one, and
    // with it an owner.
    explicit DeskWalletRow(std::function<void()> onTap) : DeskHoverable(120, nullptr)
    {
        setOnTap(std::move(onTap));
        setMinimumHeight(56);
    }

  protected:
    // Paints just the hover tint; the labels and buttons are child widgets and are drawn on top of
    // it. The opacity follows the hover level, so a level of 0.5 gives 0.035 * 0.5 = 0.0175.
    void paintEvent(QPaintEvent*) override
    {
        // At rest nothing is painted, and the glass panel behind shows through.
        if (hoverLevel() <= 0)
            return;
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        // The tint is white on a dark theme and black on a light one, so it stands out on both.
        QColor tint = AppTheme::isDark(this) ? QColor(255, 255, 255) : QColor(0, 0, 0);
        tint.setAlphaF(0.035 * hoverLevel());
        QPainterPath path;
        // The tint is inset by 4 pixels at the sides and 2 above and below, so it stays clear of
        // the hairlines between rows: a row 56 pixels high gets a tint 52 high.
        path.addRoundedRect(QRectF(rect()).adjusted(4, 2, -4, -2), 10, 10);
        painter.fillPath(path, tint);
    }
};

// The success card of a deletion: a green check, the text and "OK".
class WalletDeletedDialog : public DialogPanel {
  public:
    // Takes the language as a flag, because the dialog is built from a function that runs after
    // the deletion and captures plain values instead of the page.
    explicit WalletDeletedDialog(bool french) : DialogPanel(20)
    {
        setObjectName(QStringLiteral("walletDeletedDialog"));
        setFixedWidth(340);
        auto* column = new QVBoxLayout(this);
        column->setContentsMargins(24, 24, 24, 20);
        column->setSpacing(14);
        auto* check = new DeskGlyph(QStringLiteral("check_circle"), 40, DeskTextTone::text, 64);
        check->setColor(QColor(0xFF22C55E));
        column->addWidget(check, 0, Qt::AlignHCenter);
        auto* label = new DeskLabel(zelkText(french, QStringLiteral("wallet_deleted_successfully")),
                                    DeskTextStyle(16, 700));
        label->setObjectName(QStringLiteral("deletedText"));
        label->setAlignment(Qt::AlignCenter);
        label->setWrap(true);
        column->addWidget(label);
        auto* ok = new DialogButton(DialogButton::Kind::Filled, QStringLiteral("OK"));
        ok->setObjectName(QStringLiteral("deletedOk"));
        // The dialog closes through the navigator that hosts it, looked up at the click. The value
        // popped is a bool, matching the showAppDialog<bool> call that opens this card.
        connect(ok, &QAbstractButton::clicked, this, [this] {
            if (PageNavigator* navigator = PageNavigator::of(this))
                navigator->pop(QVariant::fromValue(true));
        });
        column->addWidget(ok);
    }
};

// A coroutine that outlives its caller's statement, so both parameters are taken by value: a
// reference to the location would dangle once the push suspends. The QPointer turns a router that
// is already gone into a no-op.
QCoro::Task<void> pushLocation(QPointer<Router> router, QString location)
{
    if (router)
        co_await router->push(std::move(location));
}

// Amount reserved per wallet id, read afresh at each call. Without the hook the hash is empty, so
// lookups with a default of 0 treat the wallets as having nothing reserved.
QHash<qint64, double> reservedNow()
{
    const WalletLinks& links = WalletLinks::current();
    return links.reservedByWallet ? links.reservedByWallet() : QHash<qint64, double>{};
}
} // namespace

TutorialKeyOwner& ManageWalletsScreen::tourKeyOwner()
{
    // One owner shared by the instances of this screen. The tour finds its targets by object name,
    // so two open pages must not both carry the "tuto-" names.
    static TutorialKeyOwner owner;
    return owner;
}

// Builds the fixed frame once, the page, its add button and an empty body, then subscribes to what
// the body depends on and fills it with a first render(). The button, page and body layout must
// exist before that call, since render() writes to all three.
ManageWalletsScreen::ManageWalletsScreen(Router* router, QWidget* parent)
    : QWidget(parent), m_router(router), m_service(std::make_shared<WalletService>())
{
    setObjectName(QStringLiteral("manageWalletsScreen"));
    // Claimed before any widget is named: the result decides here, in buildFigures() and in
    // buildTable() whether the tour names or the plain ones are used.
    m_ownsTourKeys = tourKeyOwner().claim(this);
    // The label starts empty because render() sets it in the current language, and again after a
    // language change.
    m_add = new DeskButton({.label = QString(),
                            .icon = QStringLiteral("add"),
                            .onPressed = [this] { startDetached(addWallet()); },
                            .primary = true});
    m_add->setObjectName(m_ownsTourKeys ? QStringLiteral("tuto-wallets-add") : QStringLiteral("newWallet"));
    m_body = new QWidget;
    m_body->setAttribute(Qt::WA_TranslucentBackground);
    m_bodyLayout = new QVBoxLayout(m_body);
    m_bodyLayout->setContentsMargins(0, 0, 0, 0);
    m_bodyLayout->setSpacing(18);
    m_page = new DeskPage({.actions = {m_add}, .children = {m_body}, .maxWidth = kMaxWidth});
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_page);

    ProviderContainer& container = ProviderContainer::current();
    // One callback serves the provider watches. It ignores the old and new values, since render()
    // reads the current state itself.
    const auto rerender = [this](const auto&, const auto&) { render(); };
    m_walletsWatch = container.listen(walletsProvider, rerender);
    m_hideWatch = container.listen(hideAmountsProvider, rerender);
    if (const WalletLinks& links = WalletLinks::current(); links.watchReserved)
        m_reservedWatch = links.watchReserved([this] { render(); });
    m_languageWatch = container.listen(localizationProvider, rerender);
    render();
}

ManageWalletsScreen::~ManageWalletsScreen()
{
    // Gives the tour names back, so that a page opened later can claim them.
    tourKeyOwner().release(this);
}

bool ManageWalletsScreen::isFrench() const
{
    return UiLanguage::isFrench();
}

QString ManageWalletsScreen::languageCode() const
{
    // The screen knows two languages: whatever is not French counts as English.
    return isFrench() ? QStringLiteral("fr") : QStringLiteral("en");
}

// Starts the loading and the tour on the first show only; m_started keeps a page that is hidden
// and shown again from repeating them.
void ManageWalletsScreen::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    if (m_started)
        return;
    m_started = true;
    QPointer<ManageWalletsScreen> self = this;
    // A zero timer puts the work off until control is back in the event loop, after the show event
    // has been handled.
    QTimer::singleShot(0, this, [self] {
        if (!self)
            return;
        // A detached coroutine runs at once up to its first suspension, so code has already run
        // when this call returns; that is why the page is checked again below. The three starts do
        // not wait for one another.
        startDetached(self->ensureWalletsLoaded());
        if (!self)
            return;
        if (const WalletLinks& links = WalletLinks::current(); links.loadReserved)
            startDetached(links.loadReserved());
        // Without the claim the page's widgets do not carry the names the tour points at, so the
        // tour is not offered.
        if (self->m_ownsTourKeys) {
            if (const std::optional<TutorialTour> tour = tutorialTourById(QStringLiteral("wallets")))
                startDetached(TutorialService::instance().maybeShow(self, *tour));
        }
    });
}

void ManageWalletsScreen::changeEvent(QEvent* event)
{
    // The rows take some colours when they are built, such as the accent passed to the type image,
    // so a palette change needs a rebuild just as a language change does.
    if (event->type() == QEvent::LanguageChange || event->type() == QEvent::PaletteChange)
        render();
    QWidget::changeEvent(event);
}

QString ManageWalletsScreen::subtitle() const
{
    // Empty while the page has no subtitle label.
    return m_page->subtitleLabel() ? m_page->subtitleLabel()->text() : QString();
}

// Rebuilds the title, subtitle and whole body from the shared state, with no attempt to patch
// existing rows. A widget pointer taken from the body, for example through homeToggleFor(),
// therefore must not be kept across a call, and any change of the shared list can cause one.
void ManageWalletsScreen::render()
{
    const bool french = isFrench();
    const QList<Wallet> wallets = ProviderContainer::current().read(walletsProvider).wallets;
    const QHash<qint64, double> reserved = reservedNow();
    QList<Wallet> everyday;
    QList<Wallet> savings;
    // Splits the list by the savings flag and keeps the order within both groups. Three wallets,
    // one of them savings, give counts of 3, 2 and 1 for the subtitle.
    for (const Wallet& wallet : wallets)
        (wallet.isEpargne ? savings : everyday).append(wallet);

    m_page->setTitle(french ? QStringLiteral("Portefeuilles") : QStringLiteral("Wallets"));
    m_page->setSubtitle(
        walletsCountLine(french, int(wallets.size()), int(everyday.size()), int(savings.size())));
    m_add->setLabel(french ? QStringLiteral("Nouveau portefeuille") : QStringLiteral("New wallet"));

    // The old body goes first, and the lookups below are emptied with it because they point into
    // it. buildTable() and buildRow() fill them again.
    clearLayout(m_bodyLayout);
    m_rows.clear();
    m_everydayIds.clear();
    m_savingsIds.clear();
    m_empty = nullptr;
    // The figures are shown even without a wallet; the sums are then 0.
    m_bodyLayout->addWidget(buildFigures(wallets, reserved));
    if (wallets.isEmpty()) {
        auto* empty = new DeskLabel(french ? QStringLiteral("Aucun portefeuille pour le moment.")
                                           : QStringLiteral("No wallet yet."),
                                    DeskTextStyle(14, 400, DeskTextTone::muted));
        empty->setObjectName(QStringLiteral("noWallet"));
        empty->setAlignment(Qt::AlignCenter);
        empty->setMinimumHeight(80);
        m_empty = empty;
        m_bodyLayout->addWidget(empty);
        return;
    }
    // A group without wallets gets no table at all, and its id list stays empty.
    if (!everyday.isEmpty())
        m_bodyLayout->addWidget(
            buildTable(french ? QStringLiteral("Comptes courants") : QStringLiteral("Everyday accounts"),
                       everyday, reserved, true));
    if (!savings.isEmpty())
        m_bodyLayout->addWidget(buildTable(french ? QStringLiteral("Épargne") : QStringLiteral("Savings"),
                                           savings, reserved, false));
}

// Sums the wallets held in the headline currency and leaves the others out, because amounts in
// different currencies cannot be added. With EUR as headline, 100 EUR everyday, 50 EUR savings
// with 20 reserved and 30 USD give available 100, saved 50, set aside 20 and total 150.
QWidget* ManageWalletsScreen::buildFigures(const QList<Wallet>& wallets,
                                           const QHash<qint64, double>& reserved)
{
    const bool french = isFrench();
    const bool hidden = ProviderContainer::current().read(hideAmountsProvider);
    const QString currency = headlineCurrency(wallets);
    double available = 0;
    double saved = 0;
    double setAside = 0;
    double total = 0;
    for (const Wallet& wallet : wallets) {
        if (wallet.devise != currency)
            continue;
        (wallet.isEpargne ? saved : available) += wallet.montant;
        // The reserved part is shown for information: it is not taken off the available, saved or
        // total sums.
        setAside += reserved.value(wallet.id, 0);
        total += wallet.montant;
    }
    // The order matters: the loop below names the values figure0 to figure3 by position and
    // colours position 1, the savings, green.
    m_figures = {
        {french ? QStringLiteral("Disponible") : QStringLiteral("Available"),
         walletDeskMoney(currency, available, hidden)},
        {french ? QStringLiteral("Épargne") : QStringLiteral("Savings"),
         walletDeskMoney(currency, saved, hidden)},
        {french ? QStringLiteral("Réservé pour les objectifs") : QStringLiteral("Set aside for goals"),
         walletDeskMoney(currency, setAside, hidden)},
        {QStringLiteral("Total"), walletDeskMoney(currency, total, hidden)},
    };
    auto* panel = new GlassPanel(16, QMargins(20, 16, 20, 16));
    panel->setObjectName(m_ownsTourKeys ? QStringLiteral("tuto-wallets-cards")
                                        : QStringLiteral("walletFigures"));
    auto* content = new QWidget;
    content->setAttribute(Qt::WA_TranslucentBackground);
    auto* row = new QHBoxLayout(content);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(16);
    for (int i = 0; i < m_figures.size(); ++i) {
        if (i > 0)
            row->addWidget(new Hairline(Qt::Vertical));
        auto* figure = new QVBoxLayout;
        figure->setSpacing(4);
        // A narrow window puts a long caption on two lines; the values still line up below.
        auto* caption = new DeskLabel(m_figures[i].first, DeskTextStyle(12, 500, DeskTextTone::muted));
        caption->setWrap(true);
        figure->addWidget(caption);
        // The stretch takes up the spare height under a short caption and pushes the value to the
        // bottom, which is what lines the values up.
        figure->addStretch(1);
        DeskTextStyle valueStyle(19, 700);
        if (i == 1)
            valueStyle.color = kSavingsGreen;
        auto* value = new DeskLabel(m_figures[i].second, valueStyle);
        value->setObjectName(QStringLiteral("figure%1").arg(i));
        value->setShrinkToFit(13); // smaller, then on two lines, never cut
        figure->addWidget(value);
        row->addLayout(figure, 1);
    }
    panel->setChild(content);
    return panel;
}

// Builds a title and a panel with a header line and one row per wallet. The everyday flag picks
// the panel's object name and the id list that receives the wallets in display order; only the
// everyday table can carry a tour name.
QWidget* ManageWalletsScreen::buildTable(const QString& title, const QList<Wallet>& wallets,
                                         const QHash<qint64, double>& reserved, bool everyday)
{
    const bool french = isFrench();
    auto* block = new QWidget;
    block->setAttribute(Qt::WA_TranslucentBackground);
    auto* column = new QVBoxLayout(block);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(10);
    column->addWidget(new DeskLabel(title, DeskTextStyle(16, 700)));

    auto* panel = new GlassPanel(16, QMargins(8, 6, 8, 6));
    if (everyday)
        panel->setObjectName(m_ownsTourKeys ? QStringLiteral("tuto-wallets-list")
                                            : QStringLiteral("everydayTable"));
    else
        panel->setObjectName(QStringLiteral("savingsTable"));
    auto* content = new QWidget;
    content->setAttribute(Qt::WA_TranslucentBackground);
    auto* rows = new QVBoxLayout(content);
    rows->setContentsMargins(0, 0, 0, 0);
    rows->setSpacing(0);

    auto* header = new QHBoxLayout;
    header->setContentsMargins(12, 8, 12, 8);
    header->setSpacing(12);
    // Both lists must keep four entries in the order of the cells in buildRow(), because the loop
    // below indexes kFlex with the same position.
    const QStringList labels = french ? QStringList{QStringLiteral("Portefeuille"), QStringLiteral("Devise"),
                                                    QStringLiteral("Réservé"), QStringLiteral("Solde")}
                                      : QStringList{QStringLiteral("Wallet"), QStringLiteral("Currency"),
                                                    QStringLiteral("Reserved"), QStringLiteral("Balance")};
    for (int i = 0; i < labels.size(); ++i) {
        auto* label = new DeskLabel(labels[i], DeskTextStyle(12, 600, DeskTextTone::muted));
        // Columns 2 and 3 hold amounts, which the rows align to the right, so their captions do
        // the same.
        if (i >= 2)
            label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        header->addWidget(label, kFlex[i]);
    }
    header->addSpacing(kButtonsWidth);
    rows->addLayout(header);
    rows->addWidget(new Hairline);
    for (int i = 0; i < wallets.size(); ++i) {
        // Separators go between rows, not before the first one, where the header's own hairline
        // already stands.
        if (i > 0)
            rows->addWidget(new Hairline(Qt::Horizontal, 12));
        // A wallet missing from the hash has nothing reserved, and buildRow() shows a dash for 0.
        rows->addWidget(buildRow(wallets[i], reserved.value(wallets[i].id, 0)));
        (everyday ? m_everydayIds : m_savingsIds).append(wallets[i].id);
    }
    panel->setChild(content);
    column->addWidget(panel);
    return block;
}

// Lays out one wallet and registers the row in m_rows. The object names set here are the contract
// with rowTexts(), rowShowsHiddenMarker(), homeToggleFor() and actionsMenuFor(), which search the
// row by them, so a renamed cell must be renamed there too.
QWidget* ManageWalletsScreen::buildRow(const Wallet& wallet, double reserved)
{
    const bool french = isFrench();
    const bool hidden = ProviderContainer::current().read(hideAmountsProvider);
    // The callbacks of the row hold a copy of the wallet as it was when drawn. They stay up to
    // date because a change of the shared list rebuilds the rows, and the callbacks with them.
    auto* row = new DeskWalletRow([this, wallet] { openWalletTransactions(wallet); });
    row->setObjectName(QStringLiteral("walletRow%1").arg(wallet.id));
    auto* line = new QHBoxLayout(row);
    line->setContentsMargins(12, 8, 12, 8);
    line->setSpacing(12);

    auto* nameCell = new QHBoxLayout;
    nameCell->setSpacing(10);
    // Stays empty for a wallet without a category; the type image is then built from an empty
    // type.
    std::optional<WalletCategory> type;
    if (wallet.category)
        type = *wallet.category;
    nameCell->addWidget(new WalletTypeImage(type, DeskPalette::accent(), 28));
    auto* names = new QVBoxLayout;
    names->setSpacing(1);
    auto* nameLine = new QHBoxLayout;
    nameLine->setSpacing(6);
    auto* name = new DeskLabel(wallet.name, DeskTextStyle(14, 600));
    name->setObjectName(QStringLiteral("rowName"));
    nameLine->addWidget(name, 0);
    if (wallet.isHiddenHome) {
        auto* marker = new DeskGlyph(QStringLiteral("visibility_off"), 14, DeskTextTone::muted);
        marker->setObjectName(QStringLiteral("hiddenMarker"));
        marker->setToolTip(french ? QStringLiteral("Masqué de l’accueil")
                                  : QStringLiteral("Hidden from home"));
        nameLine->addWidget(marker);
    }
    nameLine->addStretch(1);
    names->addLayout(nameLine);
    const QString typeName = walletRowTypeName(wallet, languageCode());
    // Without a type name the label is left out rather than left blank, so the name stands alone
    // in its cell; rowTexts() then reports an empty string in that place.
    if (!typeName.isEmpty()) {
        auto* typeLabel = new DeskLabel(typeName, DeskTextStyle(12, 400, DeskTextTone::muted));
        typeLabel->setObjectName(QStringLiteral("rowType"));
        names->addWidget(typeLabel);
    }
    nameCell->addLayout(names, 1);
    line->addLayout(nameCell, kFlex[0]);

    auto* currency = new DeskLabel(wallet.devise, DeskTextStyle(13, 500, DeskTextTone::muted));
    currency->setObjectName(QStringLiteral("rowCurrency"));
    line->addWidget(currency, kFlex[1]);
    // The dash depends on the amount alone, so a wallet with nothing reserved shows it even while
    // amounts are hidden.
    auto* reservedLabel =
        new DeskLabel(reserved > 0 ? walletDeskMoney(wallet.devise, reserved, hidden) : QStringLiteral("—"),
                      DeskTextStyle(13, 500, DeskTextTone::muted));
    reservedLabel->setObjectName(QStringLiteral("rowReserved"));
    reservedLabel->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    reservedLabel->setShrinkToFit(11);
    line->addWidget(reservedLabel, kFlex[2]);
    auto* balance =
        new DeskLabel(walletDeskMoney(wallet.devise, wallet.montant, hidden), DeskTextStyle(14, 700));
    balance->setObjectName(QStringLiteral("rowBalance"));
    balance->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    balance->setShrinkToFit(11);
    line->addWidget(balance, kFlex[3]);

    auto* toggle = new DeskPlainIconButton(
        wallet.isHiddenHome ? QStringLiteral("visibility_off") : QStringLiteral("visibility"), 18, 34);
    toggle->setObjectName(QStringLiteral("homeToggle"));
    // Disabled while a change of this wallet is running. toggleWalletHome() renders after marking
    // the wallet and again when it ends, which is how the button goes grey and comes back.
    toggle->setEnabled(!isTogglingHome(wallet.id));
    toggle->setToolTip(
        wallet.isHiddenHome
            ? (french ? QStringLiteral("Afficher sur l’accueil") : QStringLiteral("Show on home"))
            : (french ? QStringLiteral("Masquer de l’accueil") : QStringLiteral("Hide from home")));
    connect(toggle, &QAbstractButton::clicked, this,
            [this, wallet] { startDetached(toggleWalletHome(wallet)); });
    line->addWidget(toggle);
    auto* menu = new DeskMenu(actionsFor(wallet));
    menu->setObjectName(QStringLiteral("actionsMenu"));
    menu->setToolTip(QStringLiteral("Actions"));
    line->addWidget(menu);
    m_rows.insert(wallet.id, row);
    return row;
}

// Details, Edit and the home switch are offered for any wallet; the other entries depend on the
// hooks. With both hooks set a savings wallet gets five entries and an everyday one four; with
// neither, both get three.
QList<DeskMenuItem> ManageWalletsScreen::actionsFor(const Wallet& wallet)
{
    const bool french = isFrench();
    QList<DeskMenuItem> items{
        {.label = french ? QStringLiteral("Détails") : QStringLiteral("Details"),
         .onTap = [this, wallet] { startDetached(showWalletDetails(wallet)); }},
        {.label = french ? QStringLiteral("Modifier") : QStringLiteral("Edit"),
         .onTap = [this, wallet] { startDetached(showEditWallet(wallet)); }},
        {.label = wallet.isHiddenHome
                      ? (french ? QStringLiteral("Afficher sur l’accueil") : QStringLiteral("Show on home"))
                      : (french ? QStringLiteral("Masquer de l’accueil") : QStringLiteral("Hide from home")),
         .onTap = [this, wallet] { startDetached(toggleWalletHome(wallet)); }},
    };
    const WalletLinks& links = WalletLinks::current();
    // Interest needs a savings wallet as well as the hook that opens its sheet.
    if (wallet.isEpargne && links.addInterest) {
        items.append(
            {.label = french ? QStringLiteral("Ajouter des intérêts") : QStringLiteral("Add interest"),
             .onTap = [this, wallet] { startDetached(addInterest(wallet)); }});
    }
    // Deleting first asks this hook whether the wallet still has transactions. Without it
    // deleteWalletIfPossible() would stop at once, so the entry is not shown.
    if (links.hasTransactions) {
        items.append({.label = french ? QStringLiteral("Supprimer") : QStringLiteral("Delete"),
                      .onTap = [this, wallet] { startDetached(deleteWalletIfPossible(wallet)); },
                      .danger = true});
    }
    return items;
}

// Returns the texts of a row as name, type, currency, reserved, balance. A known wallet gives
// exactly five entries, with an empty string for a missing label, so positions can be relied on;
// an unknown id gives an empty list.
QStringList ManageWalletsScreen::rowTexts(qint64 walletId) const
{
    QWidget* row = m_rows.value(walletId);
    if (!row)
        return {};
    QStringList texts;
    for (const char* name : {"rowName", "rowType", "rowCurrency", "rowReserved", "rowBalance"}) {
        auto* label = row->findChild<DeskLabel*>(QString::fromLatin1(name));
        texts.append(label ? label->text() : QString());
    }
    return texts;
}

bool ManageWalletsScreen::rowShowsHiddenMarker(qint64 walletId) const
{
    QWidget* row = m_rows.value(walletId);
    // The marker exists only in rows built for a hidden wallet, so finding it is the answer.
    return row && row->findChild<QWidget*>(QStringLiteral("hiddenMarker"));
}

DeskPlainIconButton* ManageWalletsScreen::homeToggleFor(qint64 walletId) const
{
    QWidget* row = m_rows.value(walletId);
    // Null for a wallet without a row; otherwise valid until the next render().
    return row ? row->findChild<DeskPlainIconButton*>(QStringLiteral("homeToggle")) : nullptr;
}

DeskMenu* ManageWalletsScreen::actionsMenuFor(qint64 walletId) const
{
    QWidget* row = m_rows.value(walletId);
    return row ? row->findChild<DeskMenu*>(QStringLiteral("actionsMenu")) : nullptr;
}

void ManageWalletsScreen::message(const QString& text, bool error)
{
    FloatingMessageBar::show(this, FloatingMessage{.text = text, .isError = error});
}

// Fills the shared list when nobody has done so yet. It stops if there are wallets, if a load is
// under way, or if one has finished before: a user with no wallets has an empty list but a
// lastUpdated value, and is not asked for again.
QCoro::Task<void> ManageWalletsScreen::ensureWalletsLoaded()
{
    ProviderContainer& container = ProviderContainer::current();
    const WalletsState state = container.read(walletsProvider);
    if (!state.wallets.isEmpty() || state.lastUpdated || state.isLoading)
        co_return;
    QPointer<ManageWalletsScreen> self = this;
    // A shared copy keeps the service alive for the request even if the page, which owns the other
    // reference, is destroyed meanwhile.
    const std::shared_ptr<WalletService> service = m_service;
    try {
        const std::optional<qint64> userId = co_await AuthStorageService().getUserId();
        if (!userId || !self)
            co_return;
        // Remembered before the request goes out and compared after the answer, so that wallets
        // fetched for one session are not written into the list of the next.
        const quint64 generation = SessionGeneration::current();
        QCoro::Task<QList<Wallet>> call = service->getUserWallets(*userId);
        const QList<Wallet> wallets = co_await std::move(call);
        if (!self || !SessionGeneration::isCurrent(generation))
            co_return;
        ProviderContainer::current().notifier(walletsProvider)->setWallets(wallets);
    } catch (...) {
        // The page keeps what the shared list holds.
    }
}

// Shows the change at once and confirms it later: the shared list gets the new flag first, then
// the server's answer replaces it, or a failure puts the old wallet back. The wallet is taken by
// value because the caller's copy may be gone when the coroutine resumes.
QCoro::Task<void> ManageWalletsScreen::toggleWalletHome(Wallet wallet)
{
    // Repeats are ignored while a change of this wallet runs: overlapping
    // requests could land in any order.
    if (m_togglingHome.contains(wallet.id))
        co_return;
    QPointer<ManageWalletsScreen> self = this;
    m_togglingHome.insert(wallet.id);
    render();
    // Runs on every way out of the coroutine, the early returns included, so the button cannot
    // stay disabled. It redraws only if the page still exists and the mark was still there.
    const auto done = qScopeGuard([self, id = wallet.id] {
        if (self && self->m_togglingHome.remove(id))
            self->render();
    });
    // Read before the first wait, because the failure message is built after points where the page
    // may have closed.
    const QString language = languageCode();
    const std::shared_ptr<WalletService> service = m_service;
    std::optional<qint64> userId;
    try {
        userId = co_await AuthStorageService().getUserId();
    } catch (...) {
        // Nothing has been changed in the list yet, so leaving here needs no revert and shows no
        // message.
        co_return;
    }
    if (!userId || !self)
        co_return;
    // Held from here, so that the answer or the revert lands even if the page closes.
    const auto wallets = ProviderContainer::current().notifier(walletsProvider);
    const quint64 generation = SessionGeneration::current();
    // The wanted state is the opposite of the one in the copy: a wallet with isHiddenHome false is
    // sent as true. The same value goes to the list and to the server.
    const bool hide = !wallet.isHiddenHome;
    wallets->updateWallet(wallet.copyWith(hide, std::nullopt));
    std::exception_ptr failure;
    try {
        WalletHomePreference preference;
        preference.walletId = wallet.id;
        preference.isHiddenHome = hide;
        QCoro::Task<QList<Wallet>> call = service->updateWalletHomePreferences({preference}, *userId);
        const QList<Wallet> answer = co_await std::move(call);
        if (SessionGeneration::isCurrent(generation)) {
            // The answer is a list, and each wallet in it replaces its shared entry, not just the
            // one that was toggled.
            for (const Wallet& returned : answer)
                wallets->updateWallet(returned);
        }
        co_return;
    } catch (...) {
        failure = std::current_exception();
    }
    // The argument still holds the wallet as it was before the change, so writing it back undoes
    // the early update. This does not depend on the page, unlike the message below.
    if (SessionGeneration::isCurrent(generation))
        wallets->updateWallet(wallet);
    if (self) {
        message(AppErrorMapper::toUserMessage(
                    failure, language,
                    ErrorFallback{.en = QStringLiteral("Could not update the home screen. Try again."),
                                  .fr = QStringLiteral("Impossible de modifier l’accueil. Réessayez.")}),
                false);
    }
}

// Runs the wizard and puts the wallet it returns into the shared list, which the wizard does not
// do itself. The notifier and the session generation are taken before it opens, so nothing after
// the wait touches the page, which may have closed.
QCoro::Task<void> ManageWalletsScreen::addWallet()
{
    const auto wallets = ProviderContainer::current().notifier(walletsProvider);
    const quint64 generation = SessionGeneration::current();
    const std::optional<Wallet> created = co_await AddWalletScreen::open(this);
    if (created && SessionGeneration::isCurrent(generation))
        wallets->addWallet(*created);
}

// Shows the details sheet, then carries out the action the user picked there once the sheet has
// closed. The sheet only reports a choice; the work stays in addInterest(), the transactions hook
// and deleteWalletIfPossible().
QCoro::Task<void> ManageWalletsScreen::showWalletDetails(Wallet wallet)
{
    QPointer<ManageWalletsScreen> self = this;
    const double reserved = reservedNow().value(wallet.id, 0);
    const bool french = isFrench();
    const WalletLinks& links = WalletLinks::current();
    // Tells the sheet which hooks are set. The savings condition that actionsFor() applies to
    // interest is not part of these flags; the sheet receives the wallet itself.
    const WalletDetailsSheet::Offered offered{.interest = bool(links.addInterest),
                                              .remove = bool(links.hasTransactions),
                                              .transactions = bool(links.openTransactions)};
    std::function<QWidget*()> builder = [wallet, reserved, french, offered] {
        return new WalletDetailsSheet(wallet, reserved, french, offered);
    };
    const std::optional<int> action =
        co_await showZelkSheet<int>(std::move(builder), this, {.maxWidth = 480});
    // No value means that the sheet was closed without a choice.
    if (!self || !action)
        co_return;
    // The sheet hands its action back as an int, the type given to showZelkSheet, so it is turned
    // into the enum here.
    switch (WalletDetailsSheet::Action(*action)) {
    case WalletDetailsSheet::Action::addInterest:
        co_await addInterest(wallet);
        break;
    case WalletDetailsSheet::Action::viewTransactions:
        // The sheet has closed: the wallet's month-by-month list opens as a page.
        if (links.openTransactions)
            links.openTransactions(wallet.id);
        break;
    case WalletDetailsSheet::Action::remove:
        co_await deleteWalletIfPossible(wallet);
        break;
    }
}

void ManageWalletsScreen::openWalletTransactions(const Wallet& wallet)
{
    // The wallet travels as a query parameter: id 42 gives /transactions?walletId=42. The row
    // click comes through here, while the details sheet uses the openTransactions hook.
    startDetached(pushLocation(m_router, QStringLiteral("/transactions?walletId=%1").arg(wallet.id)));
}

// Fetches the wallet types first, since the sheet needs them when it is built. If that fails a
// message appears and no sheet opens.
QCoro::Task<void> ManageWalletsScreen::showEditWallet(Wallet wallet)
{
    QPointer<ManageWalletsScreen> self = this;
    const bool french = isFrench();
    const QString language = languageCode();
    const std::shared_ptr<WalletService> service = m_service;
    QList<WalletCategory> types;
    std::exception_ptr failure;
    try {
        QCoro::Task<QList<WalletCategory>> call = service->getCategories();
        types = co_await std::move(call);
    } catch (...) {
        failure = std::current_exception();
    }
    if (!self)
        co_return;
    if (failure) {
        message(AppErrorMapper::toUserMessage(failure, language), false);
        co_return;
    }
    std::function<QWidget*()> builder = [wallet, types, french, service] {
        return new EditWalletSheet(wallet, types, french, service);
    };
    // The result is not used: this method does no update of its own after the sheet closes.
    co_await showZelkSheet<bool>(std::move(builder), this, {.maxWidth = 480});
}

// Goes through fixed stages: mark the wallet, ask the server about transactions, ask the user,
// delete, update the shared list, show the success card. A stop at one stage skips the later ones,
// so nothing is deleted without a negative answer on transactions and a confirmation.
QCoro::Task<void> ManageWalletsScreen::deleteWalletIfPossible(Wallet wallet)
{
    // One deletion per wallet at a time: repeat clicks are ignored.
    if (m_deleting.contains(wallet.id))
        co_return;
    m_deleting.insert(wallet.id);
    QPointer<ManageWalletsScreen> self = this;
    const qint64 walletId = wallet.id;
    // Must be called before each return taken while the page is alive, since no scope guard does
    // it here. A new early return without it would leave the id in m_deleting, and further
    // attempts on that wallet would be ignored until the page is rebuilt.
    const auto done = [self, walletId] {
        if (self)
            self->m_deleting.remove(walletId);
    };
    const bool french = isFrench();
    const QString language = languageCode();
    const std::shared_ptr<WalletService> service = m_service;
    // Copied into a local before any wait, so the check and the call below use the same function.
    const auto hasTransactionsOf = WalletLinks::current().hasTransactions;
    if (!hasTransactionsOf) {
        done();
        co_return;
    }

    // The server decides whether the wallet still has transactions.
    std::optional<bool> hasTransactions;
    std::exception_ptr failure;
    try {
        QCoro::Task<bool> call = hasTransactionsOf(walletId);
        hasTransactions = co_await std::move(call);
    } catch (...) {
        failure = std::current_exception();
    }
    // No done() is needed here: the set of running deletions went away with the page.
    if (!self) {
        co_return;
    }
    if (failure) {
        message(AppErrorMapper::toUserMessage(failure, language), false);
        done();
        co_return;
    }
    // The optional is certainly set at this point, because a failed call has already returned
    // above.
    if (*hasTransactions) {
        message(zelkText(french, QStringLiteral("cannot_delete_wallet_with_transactions")), true);
        done();
        co_return;
    }
    const ConfirmDialog::Spec question{.title = zelkText(french, QStringLiteral("delete_wallet")),
                                       .message = zelkText(french, QStringLiteral("confirm_delete_wallet")),
                                       .cancel = zelkText(french, QStringLiteral("cancel")),
                                       .confirm = zelkText(french, QStringLiteral("delete"))};
    const bool confirmed = co_await showConfirmDialog(this, question);
    if (!confirmed) {
        done();
        co_return;
    }
    // Held from here: a deletion that ends after the page closed still leaves the shared list.
    const auto wallets = ProviderContainer::current().notifier(walletsProvider);
    const quint64 generation = SessionGeneration::current();
    bool deleted = false;
    try {
        const std::optional<qint64> userId = co_await AuthStorageService().getUserId();
        // Thrown so that a missing user takes the same path as a failed request: caught below,
        // then reported through the error mapper.
        if (!userId)
            throw std::runtime_error("User not logged in");
        QCoro::Task<void> call = service->deleteWallet(walletId, *userId);
        co_await std::move(call);
        deleted = true;
    } catch (...) {
        failure = std::current_exception();
    }
    // The wallet leaves the shared list only after the server call succeeded, and only if the
    // session is still the one that asked.
    if (deleted && SessionGeneration::isCurrent(generation))
        wallets->removeWallet(walletId);
    // Called before the page check because it does that check itself; from here a failed deletion
    // can be tried again.
    done();
    if (!self)
        co_return;
    if (!deleted) {
        message(AppErrorMapper::toUserMessage(failure, language), true);
        co_return;
    }
    // Captures the flag alone, so building the card does not depend on the page.
    std::function<QWidget*()> builder = [french] { return new WalletDeletedDialog(french); };
    co_await showAppDialog<bool>(std::move(builder), this);
}

// Opens the interest sheet through its hook, then reloads the wallets so that the list shows the
// server's balances instead of a sum worked out here. Used by both the row menu and the details
// sheet.
QCoro::Task<void> ManageWalletsScreen::addInterest(Wallet wallet)
{
    QPointer<ManageWalletsScreen> self = this;
    const bool french = isFrench();
    const std::shared_ptr<WalletService> service = m_service;
    const auto open = WalletLinks::current().addInterest;
    if (!open)
        co_return;
    QCoro::Task<std::optional<AddInterestResult>> sheet = open(this, wallet);
    const std::optional<AddInterestResult> result = co_await std::move(sheet);
    // An empty result means that the sheet ended without interest being added or scheduled, so
    // there is nothing to reload or announce.
    if (!result || !self)
        co_return;
    // The interest is already recorded by now, so a failed reload is swallowed and the success
    // message below still appears. A missing user id likewise just skips the reload.
    try {
        const std::optional<qint64> userId = co_await AuthStorageService().getUserId();
        if (userId) {
            const quint64 generation = SessionGeneration::current();
            QCoro::Task<QList<Wallet>> call = service->getUserWallets(*userId);
            const QList<Wallet> fresh = co_await std::move(call);
            if (!self)
                co_return;
            if (SessionGeneration::isCurrent(generation))
                ProviderContainer::current().notifier(walletsProvider)->setWallets(fresh);
        }
    } catch (...) {
        // The balances follow with the next refresh.
    }
    if (!self)
        co_return;
    // The text tells interest planned for later from interest added now; both are plain messages,
    // not errors.
    message(zelkText(french, *result == AddInterestResult::scheduled ? QStringLiteral("interest_scheduled")
                                                                     : QStringLiteral("interest_added")),
            false);
}
