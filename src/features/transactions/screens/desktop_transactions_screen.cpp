/*
 * Shows the transaction history as a searchable, filtered table with money-in, money-out and net
 * totals above it. Rows reach m_history through load() or a history change, and render() then
 * filters them, computes the totals, sets the texts and picks the one body view to show. m_shown
 * holds positions into m_history, so both must be renewed together, as render() does. Clicking a
 * row opens a details sheet whose edit and delete actions run as coroutines and reload the list on
 * success. These coroutines hold a QPointer to the page, which may be destroyed while they wait.
 */
#include "features/transactions/screens/desktop_transactions_screen.h"

#include "core/localization/localization_notifier.h"
#include "core/localization/text_tables.h"
#include "core/network/server_reachability.h"
#include "core/platform/crash_hooks.h"
#include "core/providers/hide_amounts_notifier.h"
#include "core/services/auth_storage_service.h"
#include "core/utils/format_zelk_amount.h"
#include "features/transactions/screens/edit_transaction_screen.h"
#include "features/transactions/services/budget_local_update.h"
#include "features/transactions/services/transaction_api_service.h"
#include "features/transactions/utils/category_visuals.h"
#include "features/transactions/utils/transaction_flow.h"
#include "features/transactions/utils/wallet_month_totals.h"
#include "features/transactions/widgets/history_table.h"
#include "features/transactions/widgets/transaction_details_sheet.h"
#include "features/transactions/widgets/transaction_entries_model.h"
#include "features/transactions/widgets/transaction_entry_painter.h"
#include "features/tutorial/services/tutorial_registry.h"
#include "features/tutorial/services/tutorial_service.h"
#include "features/wallets/providers/wallets_notifier.h"
#include "ui/kit/desk_bare_input.h"
#include "ui/kit/desk_button.h"
#include "ui/kit/desk_decoration.h"
#include "ui/kit/desk_empty.h"
#include "ui/kit/desk_focus_ring.h"
#include "ui/kit/desk_keyboard.h"
#include "ui/kit/desk_label.h"
#include "ui/kit/desk_menu.h"
#include "ui/kit/desk_menu_popup.h"
#include "ui/kit/desk_palette.h"
#include "ui/kit/desk_plain_icon_button.h"
#include "ui/kit/desk_skeletons.h"
#include "ui/kit/glass_panel.h"
#include "ui/kit/hairline.h"
#include "ui/kit/plain_label.h"
#include "ui/theme/app_theme.h"
#include "ui/theme/material_icons.h"
#include "ui/theme/theme_follow.h"
#include "ui/widgets/amount_text.h"
#include "ui/widgets/zelk_snack_bar.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QScrollBar>
#include <QStackedLayout>
#include <QTimer>
#include <QVBoxLayout>
#include <cmath>

namespace {
// The Unicode minus sign rather than the ASCII hyphen, put before negative amounts.
const QString kMinus = QString(QChar(0x2212));
// Icon colours of transfer rows: blue when the transfer is flagged internal, red otherwise.
const QColor kBlue(0xFF3B82F6);
const QColor kRed(0xFFEF4444);

// Both this green and the red below are paler on the dark theme, to stay readable against it.
QColor green(bool dark)
{
    return dark ? QColor(0xFF90CA90) : QColor(0xFF2F7D33);
}

QColor red(bool dark)
{
    return dark ? QColor(0xFFFFAEA7) : QColor(0xFFC0262C);
}

} // namespace

// ---------------------------------------------------------------------------

HistoryFilterMenu::HistoryFilterMenu(const QString& icon, QWidget* parent) : QWidget(parent), m_icon(icon)
{
    setCursor(Qt::PointingHandCursor);
    // Reached with Tab but not focused by a click, so opening a menu with the mouse leaves the
    // typing focus where it was.
    setFocusPolicy(Qt::TabFocus);
    DeskFocusRing::setRadius(this, 12);
    setFixedHeight(36);
    setAttribute(Qt::WA_TranslucentBackground);
}

// Takes the values with their labels, the chosen value, and whether the button is drawn in the
// accent colour. It does not call onChosen, so the page can set it while rendering without
// starting another render.
void HistoryFilterMenu::setOptions(QList<QPair<qint64, QString>> options, qint64 current, bool active)
{
    // The page sets its menus again on every change of what it shows.
    if (options == m_options && current == m_current && active == m_active)
        return;
    m_options = std::move(options);
    m_current = current;
    m_active = active;
    // After m_options and m_current are stored, because label() searches the one for the other.
    setAccessibleName(label());
    updateGeometry();
    update();
}

// Empty when the current value is not among the options, such as a wallet filter whose wallet is
// no longer in the list.
QString HistoryFilterMenu::label() const
{
    for (const auto& option : m_options) {
        if (option.first == m_current)
            return option.second;
    }
    return {};
}

// As wide as its widest option: picking another one never moves the buttons beside it.
QSize HistoryFilterMenu::sizeHint() const
{
    const QFontMetricsF metrics(TransactionEntryPainter::font(13, 500));
    qreal widest = metrics.horizontalAdvance(label());
    for (const auto& option : m_options)
        widest = std::max(widest, metrics.horizontalAdvance(option.second));
    // Capped so that a long wallet name cannot push the toolbar apart. A widest text of 100 px
    // gives 102, and 12 + 18 + 6 + 102 + 6 + 16 + 10 = 170 in all; at the cap of 180 the button is
    // 248 wide.
    const qreal text = std::min<qreal>(180, widest + 2);
    return {int(12 + 18 + 6 + text + 6 + 16 + 10), 36};
}

void HistoryFilterMenu::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const bool dark = AppTheme::isDark(this);
    const QRectF box = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    const QColor accent = DeskPalette::accent();
    // Starts as the muted tone and turns into the accent, or a light blue on dark, when the filter
    // is active; the icon and chevron share it.
    QColor tone = DeskPalette::muted(dark);
    if (m_active) {
        QPainterPath path;
        path.addRoundedRect(box, 12, 12);
        QColor fill = accent;
        fill.setAlphaF(dark ? 0.22 : 0.10);
        painter.fillPath(path, fill);
        QColor border = accent;
        border.setAlphaF(0.45);
        painter.setPen(QPen(border, 1));
        painter.drawPath(path);
        tone = dark ? QColor(0xFF7CB3F0) : accent;
    } else {
        glassControlDecoration(dark).paint(painter, box);
    }
    MaterialIcons::paint(painter, QRectF(12, 9, 18, 18), m_icon, tone, 17);
    // The text runs from 36 to 4 px before the chevron. In a button 170 wide the chevron starts at
    // 144 and the text area is 144 - 40 = 104 wide, ending at 140.
    const QRectF chevron(width() - 26, 9, 18, 18);
    TransactionEntryPainter::paintText(painter, QRectF(36, 0, chevron.left() - 40, height()), label(),
                                       TransactionEntryPainter::font(13, 500),
                                       m_active ? tone : DeskPalette::text(dark));
    MaterialIcons::paint(painter, chevron, QStringLiteral("unfold_more"), tone, 16);
}

void HistoryFilterMenu::mouseReleaseEvent(QMouseEvent* event)
{
    // Acts on release inside the button, so a press can be called off by dragging away.
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()))
        open();
}

void HistoryFilterMenu::keyPressEvent(QKeyEvent* event)
{
    // Opens from the keyboard as from the mouse; other keys go to the base class so that it can
    // pass them on.
    const int key = event->key();
    if (key == Qt::Key_Return || key == Qt::Key_Enter || key == Qt::Key_Space || key == Qt::Key_Down) {
        event->accept();
        open();
        return;
    }
    QWidget::keyPressEvent(event);
}

// Builds the items anew at each opening, so they match the latest options and choice. Choosing one
// only reports its value: m_current changes when the owner answers with setOptions.
void HistoryFilterMenu::open()
{
    QList<DeskMenuItem> items;
    for (const auto& option : m_options) {
        const qint64 value = option.first;
        // The blanks stand in for the check mark to keep the labels roughly in line.
        const QString mark = value == m_current ? QStringLiteral("✓  ") : QStringLiteral("     ");
        items.append({.label = mark + option.second,
                      .onTap =
                          [this, value] {
                              // Checked when an item is picked, since onChosen is optional and may
                              // be set after construction.
                              if (onChosen)
                                  onChosen(value);
                          },
                      .current = value == m_current});
    }
    DeskMenu::openAt(items, this, QRect(mapToGlobal(QPoint(0, 0)), size()));
}

// ---------------------------------------------------------------------------

DesktopTransactionsScreen::DesktopTransactionsScreen(std::optional<qint64> walletId, QWidget* parent)
    : QWidget(parent), m_wallet(walletId)
{
    // The wallet passed in is already in m_wallet, so the first render is filtered on it. Without
    // one, all accounts show.
    setObjectName(QStringLiteral("desktopTransactionsScreen"));
    setAttribute(Qt::WA_TranslucentBackground);
    ProviderContainer& container = ProviderContainer::current();
    // The starting value only; the listener registered further down keeps it current.
    m_hidden = container.read(hideAmountsProvider);

    auto* outer = new QHBoxLayout(this);
    outer->setContentsMargins(28, 20, 28, 24);
    auto* column = new QWidget;
    column->setMaximumWidth(1180);
    // Centred, as wide as the window allows up to its maximum.
    outer->addStretch(0);
    outer->addWidget(column, 1);
    outer->addStretch(0);
    column->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    auto* layout = new QVBoxLayout(column);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(14);

    // Each part joins the page before it is filled: a filled part moved into
    // place is restyled and re-fonted whole, the table's styled views included.

    // Header. Reset comes and goes at its right, lower than the title and count: the toolbar keeps its
    // room and the filter buttons stay where the mouse left them.
    auto* headerRow = new QHBoxLayout;
    layout->addLayout(headerRow);
    auto* header = new QVBoxLayout;
    header->setSpacing(2);
    headerRow->addLayout(header, 1);
    m_title = new DeskLabel(QString(), DeskTextStyle(22, 700));
    m_count = new DeskLabel(QString(), DeskTextStyle(13, 400, DeskTextTone::muted));
    m_count->setObjectName(QStringLiteral("historyCount"));
    header->addWidget(m_title);
    header->addWidget(m_count);
    m_reset = new DeskButton({.label = QString(), .onPressed = [this] { resetFilters(); }});
    m_reset->setObjectName(QStringLiteral("historyReset"));
    headerRow->addWidget(m_reset, 0, Qt::AlignBottom);

    // Toolbar.
    auto* toolbar = new QHBoxLayout;
    toolbar->setSpacing(8);
    layout->addLayout(toolbar);
    auto* searchBox = new QWidget;
    // The style sheet below selects the box by this name, so the two must change together.
    searchBox->setObjectName(QStringLiteral("tuto-list-search"));
    searchBox->setFixedHeight(36);
    auto* searchLine = new QHBoxLayout(searchBox);
    searchLine->setContentsMargins(10, 0, 6, 0);
    searchLine->setSpacing(6);
    auto* searchIcon = new PlainLabel;
    searchLine->addWidget(searchIcon);
    m_search = new QLineEdit;
    m_search->setObjectName(QStringLiteral("historySearch"));
    DeskKeyboard::markSearchField(m_search);
    searchLine->addWidget(m_search, 1);
    ThemeFollow::track(searchBox, [searchBox, searchIcon, search = m_search](bool dark) {
        // The id selector limits the style to the box, so the icon and the field inside do not get
        // a border of their own.
        searchBox->setStyleSheet(
            QStringLiteral("#tuto-list-search{%1}").arg(glassControlDecoration(dark).styleSheet()));
        searchIcon->setPixmap(
            MaterialIcons::icon(QStringLiteral("search"), DeskPalette::muted(dark), 18).pixmap(18, 18));
        // Hands the field its present placeholder back, because render() sets that text and a
        // theme change must not lose it.
        deskBareInput(search, search->placeholderText(), TextStyle{14, 400, DeskPalette::muted(dark)});
    });
    auto* clear = new DeskPlainIconButton(QStringLiteral("close"), 16, 26);
    clear->setObjectName(QStringLiteral("historySearchClear"));
    m_clear = clear;
    // Clearing the field emits textChanged, which renders; no render call is needed here.
    connect(clear, &QAbstractButton::clicked, this, [this] { m_search->clear(); });
    searchLine->addWidget(clear);
    toolbar->addWidget(searchBox, 1);
    connect(m_search, &QLineEdit::textChanged, this, [this] { render(); });

    m_periodMenu = new HistoryFilterMenu(QStringLiteral("calendar_today"));
    m_periodMenu->setObjectName(QStringLiteral("tuto-list-month"));
    // The menus carry plain integers. The casts back to the enums hold because renderMenus() fills
    // these two menus with enum values only.
    m_periodMenu->onChosen = [this](qint64 value) { setPeriod(HistoryPeriod(value)); };
    m_kindMenu = new HistoryFilterMenu(QStringLiteral("swap_vert"));
    m_kindMenu->setObjectName(QStringLiteral("tuto-list-kind"));
    m_kindMenu->onChosen = [this](qint64 value) { setKind(HistoryKind(value)); };
    m_walletMenu = new HistoryFilterMenu(QStringLiteral("account_balance_wallet"));
    m_walletMenu->setObjectName(QStringLiteral("tuto-list-wallets"));
    m_walletMenu->onChosen = [this](qint64 value) { setWalletFilter(value); };
    toolbar->addWidget(m_periodMenu);
    toolbar->addWidget(m_kindMenu);
    toolbar->addWidget(m_walletMenu);

    // Totals.
    auto* totalsHost = new QWidget;
    totalsHost->setObjectName(QStringLiteral("tuto-list-summary"));
    // Holds the real totals and, once needed, their skeleton, so that one takes the place of the
    // other without moving the table below.
    m_totalsStack = new QStackedLayout(totalsHost);
    layout->addWidget(totalsHost);
    auto* totals = new GlassPanel(16, QMargins(0, 0, 0, 0));
    auto* cells = new QWidget;
    auto* cellsLine = new QHBoxLayout(cells);
    cellsLine->setContentsMargins(0, 0, 0, 0);
    cellsLine->setSpacing(0);
    // Makes one cell and stores its label and amount in the member pointers passed by reference.
    // Those members are unset until this runs, so the three calls below must come before the first
    // render.
    const auto cell = [&](DeskLabel*& label, AmountText*& value, const char* name) {
        auto* box = new QWidget;
        auto* boxLayout = new QVBoxLayout(box);
        boxLayout->setContentsMargins(18, 14, 18, 14);
        boxLayout->setSpacing(4);
        label = new DeskLabel(QString(), DeskTextStyle(12, 500, DeskTextTone::muted));
        value = new AmountText(QString(), DeskTextStyle(20, 700));
        value->setObjectName(QString::fromLatin1(name));
        boxLayout->addWidget(label);
        boxLayout->addWidget(value);
        return box;
    };
    cellsLine->addWidget(cell(m_inLabel, m_inValue, "moneyIn"), 1);
    cellsLine->addWidget(new Hairline(Qt::Vertical));
    cellsLine->addWidget(cell(m_outLabel, m_outValue, "moneyOut"), 1);
    cellsLine->addWidget(new Hairline(Qt::Vertical));
    cellsLine->addWidget(cell(m_netLabel, m_netValue, "net"), 1);
    totals->setChild(cells);
    m_totalsPanel = totals;
    m_totalsStack->addWidget(m_totalsPanel);

    // Table panel.
    auto* panel = new GlassPanel(16);
    panel->setObjectName(QStringLiteral("tuto-list-first-row"));
    layout->addWidget(panel, 1);
    auto* inside = new QWidget;
    panel->setChild(inside);
    auto* insideLayout = new QVBoxLayout(inside);
    insideLayout->setContentsMargins(0, 0, 0, 0);
    insideLayout->setSpacing(0);
    auto* headings = new QWidget;
    headings->setFixedHeight(38);
    auto* headingsLine = new QHBoxLayout(headings);
    headingsLine->setContentsMargins(HistoryTable::kSidePadding, 0, HistoryTable::kSidePadding, 0);
    headingsLine->setSpacing(HistoryTable::kColumnGap);
    // The headings take their padding, gap and stretch factors from the table, so that each stands
    // over its column. The last one is right-aligned for the amounts. The count of five must match
    // the texts in render().
    for (int i = 0; i < 5; ++i) {
        auto* label = new DeskLabel(QString(), DeskTextStyle(12, 500, DeskTextTone::muted));
        if (i == 4)
            label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        headingsLine->addWidget(label, HistoryTable::kFlexes[i]);
        m_columnLabels.append(label);
    }
    insideLayout->addWidget(headings);
    insideLayout->addWidget(new Hairline);
    auto* bodyHost = new QWidget;
    // One view at a time: error, table, empty, and the row skeleton added on first use.
    m_bodyStack = new QStackedLayout(bodyHost);
    insideLayout->addWidget(bodyHost, 1);
    m_errorView =
        new DeskEmpty({.icon = QStringLiteral("cloud_off"),
                       .action = new DeskButton({.label = QString(), .onPressed = [this] { retry(); }})});
    m_errorView->setObjectName(QStringLiteral("historyError"));
    ServerReachability::whenBackOnline(m_errorView, [this] {
        // The connection may return while rows or the empty view are showing; only a visible error
        // calls for a new attempt.
        if (m_bodyStack->currentWidget() == m_errorView)
            retry();
    });
    m_empty = new DeskEmpty(
        {.icon = QStringLiteral("search_off"),
         .action = new DeskButton({.label = QString(), .onPressed = [this] { resetFilters(); }})});
    m_empty->setObjectName(QStringLiteral("historyEmpty"));
    m_table = new HistoryTable;
    m_table->setObjectName(QStringLiteral("historyTable"));
    m_model = m_table->model();
    // Day headings carry no transaction, so a click on one does nothing.
    connect(m_table, &HistoryTable::clicked, this, [this](int line) {
        const TransactionEntry entry = m_model->entryAt(line);
        if (entry.transaction)
            openDetails(*entry.transaction);
    });
    // The placeholders never make the page taller than the window.
    for (QWidget* view : {static_cast<QWidget*>(m_errorView), static_cast<QWidget*>(m_empty)})
        view->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Ignored);
    m_bodyStack->addWidget(m_errorView);
    m_bodyStack->addWidget(m_table);
    m_bodyStack->addWidget(m_empty);

    // Language, hidden amounts and wallets all feed texts that render() writes, so a change in one
    // of them redraws the page. They are registered after the widgets exist, because render() uses
    // them.
    m_subscriptions.push_back(
        container.listen(localizationProvider, [this](const auto&, const auto&) { render(); }));
    m_subscriptions.push_back(container.listen(hideAmountsProvider, [this](const bool&, const bool& hidden) {
        m_hidden = hidden;
        render();
    }));
    m_subscriptions.push_back(
        container.listen(walletsProvider, [this](const auto&, const auto&) { render(); }));

    // The rows in memory are drawn by the load at once; the placeholders
    // only when it has to wait.
    startDetached(load());
    // load() runs at once up to its first real wait. If it has already rendered, a second pass
    // would only repeat the work; otherwise this draws the waiting state.
    if (!m_drawn)
        render();
}

DesktopTransactionsScreen::~DesktopTransactionsScreen()
{
    // The connected lambda uses the page's members. QObject's own destructor would cut the
    // connection only after those members are gone, so it is cut here first.
    disconnect(m_historyConnection);
}

QString DesktopTransactionsScreen::languageCode() const
{
    return appLanguageCode(ProviderContainer::current().read(localizationProvider));
}

QString DesktopTransactionsScreen::text(const char* key) const
{
    return zelkText(isFrench(), QString::fromLatin1(key));
}

// The search field is checked for null so that this can be called before the field is made, giving
// an empty query.
HistoryFilter DesktopTransactionsScreen::currentFilter() const
{
    return {.query = m_search ? m_search->text() : QString(),
            .period = m_period,
            .kind = m_kind,
            .walletId = m_wallet};
}

// Listens to the shared history signal, once per page: later loads find the connection set and
// return. The user id is fixed in the lambda at that first call.
void DesktopTransactionsScreen::followHistory(qint64 userId)
{
    if (m_historyConnection)
        return;
    m_historyConnection = connect(
        &TransactionApiService::historyChanges(), &TransactionHistoryChanges::changed, this, [this, userId] {
            // The full list is preferred and the kept recent rows are the fallback. With neither,
            // the page keeps what it shows. Lists are then compared by buffer address and size: Qt
            // lists share their data, so an equal pair means the same rows without reading them.
            const auto cached = TransactionApiService::cachedUserTransactions(userId);
            const auto rows = cached ? cached : TransactionApiService::keptUserTransactions(userId);
            if (!rows)
                return;
            // The list the page shows already (its download ends with the change): nothing to draw again.
            if (rows->constData() == m_history.constData() && rows->size() == m_history.size() && !m_error)
                return;
            m_history = *rows;
            // Rows that arrive end an error shown for an earlier failed fetch.
            if (!m_history.isEmpty())
                m_error.reset();
            render();
        });
}

// Finds the user, draws whatever is in memory, then downloads the list unless this is the first
// load and the full list is cached. It is called again by retry, edit and delete, and those calls
// go on to the download.
QCoro::Task<void> DesktopTransactionsScreen::load()
{
    // The page can be destroyed during a co_await. After each one the guard is tested before any
    // member is touched.
    QPointer<DesktopTransactionsScreen> guard(this);
    const QList<Wallet> wallets = ProviderContainer::current().read(walletsProvider).wallets;
    if (!m_userId) {
        AuthStorageService storage;
        std::optional<qint64> userId = co_await storage.getUserId();
        if (!guard)
            co_return;
        // With no stored id, the owner of the first wallet stands in. The wallets were copied
        // before the wait, so this reads no member of the page.
        if (!userId && !wallets.isEmpty())
            userId = wallets.first().userId;
        m_userId = userId;
    }
    // Without a user there is nothing to fetch. Loading ends so that the placeholders give way to
    // the empty view.
    if (!m_userId) {
        m_loading = false;
        render();
        co_return;
    }
    const qint64 userId = *m_userId;
    // Read before the flag is set, so it is true for a single pass. A pass that stopped above for
    // want of a user does not use it up.
    const bool firstLoad = !m_loadedOnce;
    m_loadedOnce = true;
    const std::optional<QList<Transaction>> full = TransactionApiService::cachedUserTransactions(userId);
    if (full) {
        m_history = *full;
        m_loading = false;
        render();
    } else if (const std::optional<QList<Transaction>> recent =
                   TransactionApiService::keptUserTransactions(userId)) {
        // The newest rows from the last run while the whole list downloads,
        // and all there is to show offline.
        m_history = *recent;
        // m_loading stays true, so the rows are visible while the count still says that the page
        // is loading.
        render();
    }
    // Connected before the download, so a change signalled while it runs is not missed.
    followHistory(userId);
    // The list in memory was downloaded in this session and follows every
    // change since (live channel, saves, deletes): opening the page does not
    // download it again; a retry, an edit or a delete does.
    if (firstLoad && full)
        co_return;
    bool failed = false;
    QList<Transaction> fetched;
    // Any exception counts as the same failure. The flag carries it past the guard check, which
    // both outcomes need before members are used.
    try {
        TransactionApiService service;
        fetched = co_await service.getUserTransactions(userId);
    } catch (...) {
        failed = true;
    }
    if (!guard)
        co_return;
    m_loading = false;
    if (failed) {
        // The error replaces the table only when there is nothing to show. If 20 kept rows are on
        // screen when the download fails, they stay and no error appears.
        if (m_history.isEmpty())
            m_error = isFrench()
                          ? QStringLiteral("Impossible de charger vos opérations. Vérifiez votre connexion.")
                          : QStringLiteral("Unable to load your transactions. Check your connection.");
    } else {
        // A successful answer replaces the list even when it is empty, which then leads to the
        // empty view.
        m_history = fetched;
        m_error.reset();
    }
    render();
}

// With the error cleared and loading set, an empty history shows the skeletons until load()
// settles.
void DesktopTransactionsScreen::retry()
{
    m_error.reset();
    m_loading = true;
    render();
    startDetached(load());
}

void DesktopTransactionsScreen::resetFilters()
{
    // Signals are blocked because textChanged would render once with the old period, kind and
    // wallet still set. The single render below sees all four filters reset.
    m_search->blockSignals(true);
    m_search->clear();
    m_search->blockSignals(false);
    m_period = HistoryPeriod::all;
    m_kind = HistoryKind::all;
    m_wallet.reset();
    render();
}

void DesktopTransactionsScreen::setPeriod(HistoryPeriod period)
{
    m_period = period;
    render();
}

void DesktopTransactionsScreen::setKind(HistoryKind kind)
{
    m_kind = kind;
    render();
}

// The menu uses -1 for all accounts, so a negative value clears the filter: -1 gives no wallet, 7
// gives wallet 7.
void DesktopTransactionsScreen::setWalletFilter(qint64 walletId)
{
    m_wallet = walletId < 0 ? std::nullopt : std::optional<qint64>(walletId);
    render();
}

// Gives the label both the clear text and the masked one. The sign goes into the clear text alone.
// The currency comes from m_totals, so the totals must be computed first.
void DesktopTransactionsScreen::showMoney(AmountText* value, double amount, const QString& sign) const
{
    value->setAmount(sign + formatZelkAmount(m_totals.currency, amount) + u' ' + m_totals.currency,
                     QStringLiteral("•••• ") + m_totals.currency);
}

QString DesktopTransactionsScreen::countText() const
{
    return m_count->text();
}

QString DesktopTransactionsScreen::moneyInText() const
{
    return m_inValue->text();
}

QString DesktopTransactionsScreen::moneyOutText() const
{
    return m_outValue->text();
}

QString DesktopTransactionsScreen::netText() const
{
    return m_netValue->text();
}

// A net of exactly zero counts as green, though render() gives it no sign.
QColor DesktopTransactionsScreen::netColor(bool dark) const
{
    return m_totals.net() >= 0 ? green(dark) : red(dark);
}

QWidget* DesktopTransactionsScreen::shownBody() const
{
    return m_bodyStack->currentWidget();
}

// Runs on every render, so wallet names and translations stay current. A menu is marked active
// when its value differs from the choice that filters nothing.
void DesktopTransactionsScreen::renderMenus()
{
    const bool fr = isFrench();
    const auto t = [fr](const char* key) { return zelkText(fr, QString::fromLatin1(key)); };
    m_periodMenu->setOptions({{qint64(HistoryPeriod::all), t("all_dates")},
                              {qint64(HistoryPeriod::month), t("this_month")},
                              {qint64(HistoryPeriod::lastMonth), t("last_month")},
                              {qint64(HistoryPeriod::threeMonths), t("last_3_months")},
                              {qint64(HistoryPeriod::year), t("this_year")}},
                             qint64(m_period), m_period != HistoryPeriod::all);
    m_kindMenu->setOptions({{qint64(HistoryKind::all), t("all_types")},
                            {qint64(HistoryKind::expense), t("expenses_2")},
                            {qint64(HistoryKind::income), t("income_2")},
                            {qint64(HistoryKind::transfer), t("transfers")}},
                           qint64(m_kind), m_kind != HistoryKind::all);
    // The leading -1 entry matches both value_or(-1) below and the test for negative values in
    // setWalletFilter().
    QList<QPair<qint64, QString>> wallets{{-1, t("all_accounts")}};
    for (const Wallet& wallet : ProviderContainer::current().read(walletsProvider).wallets)
        wallets.append({wallet.id, wallet.name});
    m_walletMenu->setOptions(wallets, m_wallet.value_or(-1), m_wallet.has_value());
}

void DesktopTransactionsScreen::showPlaceholders()
{
    // Made the first time they show: with the rows in memory they never do,
    // and their many parts would only slow the page's first frame.
    if (!m_skeleton) {
        // Both skeletons are made together, so testing m_skeleton covers the two.
        m_totalsSkeleton = new DeskSkeletonKpis(3);
        m_totalsStack->addWidget(m_totalsSkeleton);
        m_skeleton = new DeskSkeletonRows(12, false, false);
        // The ignored height lets the twelve rows be cut off by the panel instead of making the
        // page taller.
        m_skeleton->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Ignored);
        m_bodyStack->addWidget(m_skeleton);
    }
    m_totalsStack->setCurrentWidget(m_totalsSkeleton);
    m_bodyStack->setCurrentWidget(m_skeleton);
}

// Redraws the whole page from the members and can be called at any time after construction. Order
// matters: the index is prepared, then filtered into m_shown, then totalled, and the labels and
// rows read those results.
void DesktopTransactionsScreen::render()
{
    // Tells the constructor that load() has already drawn the page.
    m_drawn = true;
    const bool fr = isFrench();
    const QString code = languageCode();
    m_title->setText(text("transactions_2"));
    m_search->setPlaceholderText(text("search_description_category_amount"));
    m_clear->setVisible(!m_search->text().isEmpty());
    renderMenus();
    m_reset->setLabel(text("reset"));
    m_reset->setVisible(filtersActive());

    // Must come before filter() and totals(), which work on the prepared rows.
    m_index.prepare(m_history, code);
    // The whole list is shown: its texts are made ready for the first keystroke.
    if (!m_loading)
        m_index.prepareSearchSoon();
    // Positions into m_history, not copies of the rows. They hold only for the list just prepared.
    m_shown = m_index.filter(currentFilter(), historyNow());
    m_totals = m_index.totals(m_shown, m_wallet);
    // Counts the rows that pass the filters, not the whole history. The locale groups the digits:
    // 1234 reads 1,234 in English.
    m_count->setText(
        m_loading ? text("loading")
                  : QLocale(fr ? QLocale::French : QLocale::English).toString(qlonglong(m_shown.size())));

    m_inLabel->setText(text("money_in"));
    m_outLabel->setText(text("money_out"));
    m_netLabel->setText(text("net"));
    const bool dark = AppTheme::isDark(this);
    showMoney(m_inValue, m_totals.moneyIn, QString());
    m_inValue->setTextStyle(DeskTextStyle(20, 700, DeskTextTone::text, green(dark)));
    showMoney(m_outValue, m_totals.moneyOut, QString());
    m_outValue->setTextStyle(DeskTextStyle(20, 700, DeskTextTone::text, red(dark)));
    const double net = m_totals.net();
    // The sign is written apart from the absolute value, so that the typographic minus is used:
    // -250 gives the minus sign and 250, and 0 gets no sign.
    showMoney(m_netValue, std::abs(net), net > 0 ? QStringLiteral("+") : net < 0 ? kMinus : QString());
    m_netValue->setTextStyle(DeskTextStyle(20, 700, DeskTextTone::text, netColor(dark)));
    // Rows already in memory win over the placeholders, even while a download is still running.
    const bool placeholders = m_loading && m_history.isEmpty();
    if (!placeholders)
        m_totalsStack->setCurrentWidget(m_totalsPanel);

    // In the order in which the constructor made the five headings.
    const char* columns[] = {"transaction", "category_2", "account", "time_2", "amount_2"};
    for (int i = 0; i < 5; ++i)
        m_columnLabels[i]->setText(text(columns[i]));

    m_errorView->setTexts(m_error.value_or(QString()), QString());
    m_errorView->action()->setLabel(text("try_again"));
    m_empty->setTexts(text("no_transactions_for_these_filters"), QString());
    m_empty->action()->setLabel(text("reset_filters"));
    // With no filter set, an empty list means that there are no transactions, and a reset would
    // change nothing.
    m_empty->action()->setVisible(filtersActive());

    // The first case that fits wins: waiting with no rows, then an error, then rows, then the
    // empty view.
    if (placeholders) {
        showPlaceholders();
    } else if (m_error) {
        m_bodyStack->setCurrentWidget(m_errorView);
    } else if (!m_shown.isEmpty()) {
        // The rows are in place before the table comes to the front, so old ones do not flash. The
        // early return skips the clearing at the end.
        renderEntries();
        m_bodyStack->setCurrentWidget(m_table);
        return;
    } else {
        m_bodyStack->setCurrentWidget(m_empty);
    }
    // The other views leave the table without rows, so stale ones are neither kept in memory nor
    // shown later.
    m_model->setEntries({});
}

// Hands the model the row count of each day and two functions, one for a row's id and one for a
// line's content. Two days with 2 rows and 1 row give five lines: heading 0, rows 0 and 1, heading
// 1, row 2.
void DesktopTransactionsScreen::renderEntries()
{
    // A heading per day, then its rows: the lines are the days' row counts,
    // a heading's source is its day and a row's its position among the shown rows.
    const QList<HistoryDay> days = m_index.days(m_shown, m_wallet);
    QList<int> rowCounts;
    rowCounts.reserve(days.size());
    for (const HistoryDay& day : days)
        rowCounts.append(day.count);
    // Read before the groups change and put back at the end, so a redraw keeps the reader's place.
    // Qt limits the value to the new range if the list got shorter.
    const int scroll = m_table->verticalScrollBar()->value();
    // Both functions capture copies, never the page itself. The history and its positions
    // therefore stay a matching pair even if the page moves on to another list; Qt's shared data
    // keeps the copies cheap. The theme, language and date are frozen too, so a change in them
    // needs a new render.
    m_model->setGroups(
        rowCounts,
        [history = m_history, shown = m_shown](int position) { return history[shown[position]].id; },
        [days, history = m_history, shown = m_shown, hidden = m_hidden, fr = isFrench(),
         walletView = WalletMonthTotals(m_wallet), filtered = m_wallet.has_value(), code = languageCode(),
         dark = AppTheme::isDark(this), today = historyNow().date()](const TransactionLine& line) {
            const auto t = [fr](const char* key) { return zelkText(fr, QString::fromLatin1(key)); };
            TransactionEntry entry;
            entry.amountsHidden = hidden;
            if (line.kind == TransactionEntry::Kind::heading) {
                const HistoryDay& day = days[line.source];
                entry.title = historyDayLabel(day.day, today, fr);
                // Sums of doubles can leave a tiny remainder. A net of 0.004 would round to zero
                // at two decimals, so the heading shows no amount for it.
                if (std::abs(day.net) >= 0.005) {
                    entry.trailing.append(
                        hidden ? QStringLiteral("•••• MGA")
                               : (day.net > 0 ? QStringLiteral("+") : kMinus) +
                                     formatZelkAmount(QStringLiteral("MGA"), std::abs(day.net)) +
                                     QStringLiteral(" MGA"));
                }
                return entry;
            }
            // Two steps: the line gives a place among the shown rows, and that gives the place in
            // the history.
            const Transaction& row = history[shown[line.source]];
            const bool transfer = historyIsTransfer(row);
            // An unset flag counts as not internal, so such a transfer gets the send icon in red.
            const bool internal = transfer && row.isFeeInternal.value_or(false);
            if (transfer) {
                entry.visual.icon = internal ? QStringLiteral("swap_horiz") : QStringLiteral("send");
                entry.visual.color = internal ? kBlue : kRed;
            } else {
                entry.visual = categoryVisualFor(row.categorie, row.description);
            }
            entry.category = transfer        ? t("transfer_2")
                             : row.categorie ? row.categorie->getName(code)
                                             : QString();
            // A description of blanks alone counts as missing. The category name then serves as
            // title, and a generic word when there is no category either.
            entry.title = row.description.value_or(QString()).trimmed();
            if (entry.title.isEmpty())
                entry.title = entry.category.isEmpty() ? t("transaction") : entry.category;
            const QString wallet = row.wallet ? row.wallet->name : QString();
            // A transfer names both sides, as in "A → B"; without a receiving wallet only the
            // source is shown.
            entry.account = transfer && row.walletReceiver
                                ? wallet + QStringLiteral(" → ") + row.walletReceiver->name
                                : wallet;
            // A negative id marks a row still being saved, which openDetails() also refuses to
            // open.
            entry.time =
                row.id < 0 ? t("pending") : row.dateTransaction.time().toString(QStringLiteral("HH:mm"));
            const QString currency = historyCurrencyOf(row);
            // Filtered on a wallet, a row is signed as that wallet saw it: a
            // transfer into it is money in, one out of it money out.
            const double flow =
                filtered ? (walletView.sign(row) == u"+" ? row.montant : -row.montant) : transactionFlow(row);
            // The flow decides the sign. For a transfer of 500 from A to B, the filter on B gives
            // +500 and the filter on A gives -500. A flow of zero still shows the row's own
            // amount, unsigned.
            if (hidden)
                entry.trailing.append(QStringLiteral("•••• ") + currency);
            else if (std::abs(flow) > 0)
                entry.trailing.append((flow > 0 ? QStringLiteral("+") : kMinus) +
                                      formatZelkAmount(currency, std::abs(flow)) + u' ' + currency);
            else
                entry.trailing.append(formatZelkAmount(currency, row.montant) + u' ' + currency);
            // Each text added to a row's trailing list gets a colour at the same position. An
            // empty QColor names no colour of its own; only money coming in is green.
            entry.trailingColors.append(flow > 0 ? green(dark) : QColor());
            // The totals count a fee that leaves the shown wallet: the row says so under its amount.
            if (const QString fee = walletView.feeApartText(row, fr); !hidden && !fee.isEmpty()) {
                entry.trailing.append(fee);
                entry.trailingColors.append(QColor());
            }
            entry.hasFiles = row.hasFiles();
            entry.recurring = row.recurringId.has_value();
            // This is what makes the line clickable: headings return earlier without it.
            entry.transaction = row;
            return entry;
        });
    m_table->verticalScrollBar()->setValue(scroll);
}

// The sheet is started without waiting for it, and its buttons come back through the two callbacks
// below.
void DesktopTransactionsScreen::openDetails(const Transaction& transaction)
{
    if (transaction.id < 0) {
        ZelkSnackBar::show(this, isFrench() ? QStringLiteral("Enregistrement en cours, encore un instant.")
                                            : QStringLiteral("Saving, just a moment."));
        return;
    }
    // The callbacks may run after the page is gone, so they test this pointer instead of capturing
    // the page directly.
    QPointer<DesktopTransactionsScreen> guard(this);
    TransactionDetailsSheet::Spec spec{.transaction = transaction,
                                       .languageCode = languageCode(),
                                       .formatAmount = TransactionDetailsSheet::zelkAmount,
                                       .attachments = AttachmentsBackend::fromServices()};
    const qint64 id = transaction.id;
    std::function<void()> onDelete = [guard, id] {
        if (guard)
            startDetached(guard->deleteTransaction(id));
    };
    // Editing needs the whole transaction, so a copy is captured; deleting needs only the id.
    std::function<void()> onEdit = [guard, transaction] {
        if (guard)
            startDetached(guard->edit(transaction));
    };
    startDetached(showTransactionDetailsSheet(this, spec, std::move(onDelete), std::move(onEdit)));
}

// Takes the transaction by value, because a reference could dangle once the coroutine suspends.
QCoro::Task<void> DesktopTransactionsScreen::edit(Transaction transaction)
{
    QPointer<DesktopTransactionsScreen> guard(this);
    const bool saved = co_await openEditTransactionScreen(this, std::move(transaction));
    // A cancelled edit reloads nothing. After a saved one, load() downloads the list again, cached
    // or not.
    if (guard && saved)
        co_await load();
}

QCoro::Task<void> DesktopTransactionsScreen::deleteTransaction(qint64 id)
{
    // One request per row at a time.
    if (m_deleting.contains(id))
        co_return;
    // Set before the request starts, so a second delete of the same row returns at once. It is
    // removed after success and failure alike, so a failed delete can be tried again.
    m_deleting.insert(id);
    QPointer<DesktopTransactionsScreen> guard(this);
    bool failed = false;
    try {
        TransactionApiService service;
        co_await service.deleteTransaction(id);
    } catch (...) {
        failed = true;
    }
    if (guard)
        m_deleting.remove(id);
    if (failed) {
        if (guard)
            ZelkSnackBar::show(this, text("unable_to_delete_please_try_again"));
        co_return;
    }
    // Before the guard check on purpose: the delete went through, so the budgets need refreshing
    // even if the page has been closed meanwhile.
    ProviderContainer::current().read(budgetLocalUpdateProvider)->refreshSoon();
    if (!guard)
        co_return;
    // Started without waiting, so the message appears at once rather than after the download.
    startDetached(load());
    ZelkSnackBar::show(this, text("transaction_deleted"));
}

void DesktopTransactionsScreen::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    if (m_tourAsked)
        return;
    // Set before the timer, so hiding and showing the page again does not ask for the tour twice.
    m_tourAsked = true;
    // The zero delay lets the current show event finish before the tour starts. With the page as
    // context, the timer does nothing if the page is destroyed first.
    QTimer::singleShot(0, this, [this] {
        if (std::optional<TutorialTour> tour = tutorialTourById(QStringLiteral("transactions_list")))
            startDetached(TutorialService::instance().maybeShow(this, *tour));
    });
}

void DesktopTransactionsScreen::changeEvent(QEvent* event)
{
    QWidget::changeEvent(event);
    // The amount colours are computed for one theme and the rows capture it, so a repaint is not
    // enough: a palette change needs a full render, as a language change does.
    if (event->type() == QEvent::PaletteChange || event->type() == QEvent::LanguageChange)
        render();
}
