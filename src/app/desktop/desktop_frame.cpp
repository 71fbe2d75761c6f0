/*
 * Holds one child widget, the routes, and moves it between a start-up, an entry and a main page
 * kept in a stacked layout. A router change reaches showLocation, which stores path and wallet,
 * lets applyMode build and show the page for that path, then calls refreshBars to hand new state
 * to the bars. Provider changes go straight to refreshBars, which decides by the current mode, so
 * the mode has to be set first. In the other direction, navigation from the sidebar, toolbar and
 * shortcuts passes through leaveThen and backToMain before it touches the router.
 */
#include "app/desktop/desktop_frame.h"

#include "app/desktop/desktop_page_transitions.h"
#include "app/desktop/entry_showcase.h"
#include "app/desktop/sidebar.h"
#include "app/desktop/startup_shell.h"
#include "app/desktop/toolbar.h"
#include "core/localization/localization_notifier.h"
#include "core/platform/clock.h"
#include "core/platform/crash_hooks.h"
#include "core/platform/mac_setup.h"
#include "core/platform/platform_registry.h"
#include "core/providers/biometrics_available_provider.h"
#include "core/providers/hide_amounts_notifier.h"
#include "core/providers/user_profile_provider.h"
#include "core/utils/avatar_url.h"
#include "core/utils/format_zelk_amount.h"
#include "features/ask_zelk/providers/unread_zelk_messages_notifier.h"
#include "features/home/widgets/quick_add_sheet.h"
#include "features/tutorial/screens/help_center_screen.h"
#include "features/wallets/providers/wallets_notifier.h"
#include "ui/kit/desk_keyboard.h"
#include "ui/kit/desk_shortcuts.h"
#include "ui/kit/desktop_backdrop.h"
#include "ui/kit/desktop_column.h"
#include "ui/kit/desktop_layout.h"
#include "ui/kit/desktop_theme.h"
#include "ui/kit/glass_route.h"
#include "ui/kit/page_motion.h"
#include "ui/navigation/forget_push.h"
#include "ui/navigation/leave_question.h"
#include "ui/navigation/planning_segment_provider.h"
#include "ui/navigation/router_provider.h"
#include "ui/navigation/router_view.h"
#include "ui/navigation/selected_bottom_nav_index_provider.h"
#include "ui/theme/app_theme.h"
#include "ui/widgets/modal_layer.h"

#include <QDialog>
#include <QEvent>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QPainterPath>
#include <QShortcut>
#include <QStackedLayout>
#include <QTimer>
#include <QUrlQuery>
#include <QVBoxLayout>

namespace {
// Compared as whole paths: "/auth" gives the entry layout, but a longer path such as "/auth/reset"
// is not in the list and gets the main one.
const QStringList kEntryPaths{QStringLiteral("/onboarding"), QStringLiteral("/language-selection"),
                              QStringLiteral("/auth"), QStringLiteral("/welcome"),
                              QStringLiteral("/complete-profile")};

// A plain area in the theme's window colour (black or white), under the route at start-up.
class SolidArea : public QWidget {
  public:
    SolidArea()
    {
        setAutoFillBackground(true);
        setBackgroundRole(QPalette::Window);
    }
};
} // namespace

// The order matters: applyMode adds a page to the stacked layout and switches the shortcuts on or
// off, so both must exist by then. followProviders comes last because it shows the router's
// location at once, which may already replace the start-up page.
DesktopFrame::DesktopFrame(QWidget* child, QWidget* parent)
    : QWidget(parent), m_child(child), m_scope(new DesktopLayout(this))
{
    setObjectName(QStringLiteral("desktopFrame"));
    installDesktopStyle();
    DeskKeyboard::install();
    m_modes = new QStackedLayout(this);
    m_modes->setContentsMargins(0, 0, 0, 0);
    installShortcuts();
    applyTheme();
    applyMode(Mode::Startup);
    followProviders();
}

DesktopFrame::~DesktopFrame() = default;

DesktopFrame::Mode DesktopFrame::modeFor(const QString& path)
{
    if (path == QStringLiteral("/splash"))
        return Mode::Startup;
    return kEntryPaths.contains(path) ? Mode::Entry : Mode::Main;
}

int DesktopFrame::entryPanelWidth(int windowWidth)
{
    // A 900 px window gives 360, raised to 420; 1280 gives 512; 1600 gives 640, cut to 560.
    return std::clamp(qRound(0.4 * windowWidth), 420, 560);
}

std::optional<int> DesktopFrame::walletIdOf(const QUrl& location)
{
    // A missing parameter reads as an empty string, which toInt rejects, as it does "12a" or a
    // number too large for int. These give none, so an id of 0 stays distinct from no wallet.
    const QString value = QUrlQuery(location).queryItemValue(QStringLiteral("walletId"));
    bool ok = false;
    const int id = value.toInt(&ok, 10);
    return ok ? std::optional<int>(id) : std::nullopt;
}

void DesktopFrame::showLocation(const QUrl& location)
{
    const QString path = location.path().isEmpty() ? QStringLiteral("/splash") : location.path();
    const std::optional<int> walletId = walletIdOf(location);
    // A change elsewhere in the query stops here and refreshes nothing.
    if (path == m_path && walletId == m_walletId && m_modeApplied)
        return;
    m_path = path;
    m_walletId = walletId;
    applyMode(modeFor(path));
    refreshBars();
}

void DesktopFrame::applyMode(Mode mode)
{
    // The first call counts as a change even for Startup, the initial value of m_mode; without the
    // flag the constructor's call would build nothing.
    const bool changed = mode != m_mode || !m_modeApplied;
    m_mode = mode;
    m_modeApplied = true;
    m_scope->set(true, mode == Mode::Entry);
    for (QShortcut* shortcut : m_shortcuts)
        shortcut->setEnabled(mode == Mode::Main);
    // Going from one main path to another ends here, so the child keeps its place and is not moved
    // again.
    if (!changed)
        return;
    switch (mode) {
    case Mode::Startup:
        buildStartup();
        m_startupSlot->layout()->addWidget(m_child);
        m_modes->setCurrentWidget(m_startupPage);
        break;
    case Mode::Entry:
        buildEntry();
        m_entryColumn->setChild(m_child);
        m_modes->setCurrentWidget(m_entryPage);
        placeEntryPanel();
        break;
    case Mode::Main:
        buildMain();
        m_mainColumn->setChild(m_child);
        m_modes->setCurrentWidget(m_mainPage);
        break;
    }
    // Qt hides a widget when its parent changes, so the moved child has to be shown again.
    if (m_child)
        m_child->show();
    // The placeholder goes as soon as the application has started: its shimmer stops with it.
    if (mode != Mode::Startup && m_startupPage) {
        // This must follow the switch above, which hands the child to the new page: deleting the
        // start-up page earlier would delete the child with it. The pointers are cleared because
        // buildStartup takes a null page as its sign to build anew.
        m_modes->removeWidget(m_startupPage);
        m_startupPage->deleteLater();
        m_startupPage = nullptr;
        m_startupSlot = nullptr;
        m_startupShell = nullptr;
    }
}

void DesktopFrame::buildStartup()
{
    if (m_startupPage)
        return;
    m_startupPage = new QWidget;
    auto* stack = new QStackedLayout(m_startupPage);
    stack->setStackingMode(QStackedLayout::StackAll);
    m_startupShell = new StartupShell;
    stack->addWidget(m_startupShell);
    // The main layout is built while the splash waits, not after its wait.
    connect(m_startupShell, &StartupShell::shown, this, [this] {
        // The zero timer lets the current event finish first. If the mode has left Startup by
        // then, applyMode has built what it needs. A main page built here joins the stack without
        // becoming current, and refreshBars fills its bars only once the mode is Main.
        QTimer::singleShot(0, this, [this] {
            if (m_mode == Mode::Startup)
                buildMain();
        });
    });
    m_startupSlot = new SolidArea;
    auto* slotLayout = new QVBoxLayout(m_startupSlot);
    slotLayout->setContentsMargins(0, 0, 0, 0);
    stack->addWidget(m_startupSlot);
    // The route stays alive under the placeholder, which is painted above it.
    m_startupShell->raise();
    m_modes->addWidget(m_startupPage);
}

void DesktopFrame::buildEntry()
{
    if (m_entryPage)
        return;
    m_entryPage = new QWidget;
    auto* fill = new QStackedLayout(m_entryPage);
    m_showcase = new EntryShowcase;
    fill->addWidget(m_showcase);
    // No fill of its own: a page with a transparent background shows the showcase's blue.
    m_entryPanel = new QWidget(m_entryPage);
    // The panel is a child of the page but not part of its layout, so only placeEntryPanel gives
    // it a position and size.
    m_entryPanel->setObjectName(QStringLiteral("entryPanel"));
    auto* panelLayout = new QVBoxLayout(m_entryPanel);
    panelLayout->setContentsMargins(0, 0, 0, 0);
    m_entryColumn = new DesktopColumn(entryPanelWidth(width()), nullptr);
    panelLayout->addWidget(m_entryColumn);
    m_entryPanel->raise();
    m_modes->addWidget(m_entryPage);
}

void DesktopFrame::placeEntryPanel()
{
    // Resizes arrive before the entry page exists. The showcase and the column are created
    // together with the panel, so this one check covers all three.
    if (!m_entryPanel)
        return;
    const int w = entryPanelWidth(width());
    m_showcase->setLeftInset(w + 40);
    m_entryColumn->setMaxWidth(w);
    // In a 1280 × 800 window the panel is 512 wide and 728 high at (20, 52), and the showcase's
    // inset is 552: the panel plus 20 px on either side. Below a height of 72 px the panel's
    // height stays at 0.
    const QRect box(20, 52, w, qMax(0, height() - 52 - 20));
    m_entryPanel->setGeometry(box);
    QPainterPath rounded;
    rounded.addRoundedRect(QRectF(0, 0, box.width(), box.height()), 18, 18);
    // The mask also clips the widgets inside the panel, which could otherwise paint over its
    // corners. It is made for one size, so it is rebuilt on each call.
    m_entryPanel->setMask(QRegion(rounded.toFillPolygon().toPolygon()));
    m_entryPanel->raise();
}

void DesktopFrame::buildMain()
{
    if (m_mainPage)
        return;
    m_mainPage = new QWidget;
    auto* row = new QHBoxLayout(m_mainPage);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(0);
    m_sidebar = new Sidebar;
    row->addWidget(m_sidebar);
    auto* content = new DesktopBackdrop;
    auto* column = new QVBoxLayout(content);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    m_toolbar = new Toolbar;
    column->addWidget(m_toolbar);
    m_mainColumn = new DesktopColumn(DesktopColumn::kUnbounded, nullptr);
    column->addWidget(m_mainColumn, 1);
    row->addWidget(content, 1);
    m_modes->addWidget(m_mainPage);

    connect(m_sidebar, &Sidebar::openTab, this, &DesktopFrame::openTab);
    connect(m_sidebar, &Sidebar::openPage, this, &DesktopFrame::openPage);
    connect(m_sidebar, &Sidebar::openPlanning, this, &DesktopFrame::openPlanning);
    connect(m_sidebar, &Sidebar::openHelp, this, &DesktopFrame::openHelp);
    connect(m_toolbar, &Toolbar::searchRequested, this, [this] { openPage(QStringLiteral("/search")); });
    connect(m_toolbar, &Toolbar::newRequested, this, &DesktopFrame::openQuickAdd);
    connect(m_toolbar, &Toolbar::toggleAmountsRequested, this,
            [] { startDetached(ProviderContainer::current().notifier(hideAmountsProvider)->toggle()); });
}

// The shortcuts belong to the frame and work while its window is active; applyMode enables them in
// Main only.
void DesktopFrame::installShortcuts()
{
    const auto add = [this](Qt::Key key, std::function<void()> action) {
        auto* shortcut = new QShortcut(deskActivator(key), this);
        shortcut->setContext(Qt::WindowShortcut);
        connect(shortcut, &QShortcut::activated, this, std::move(action));
        m_shortcuts.append(shortcut);
    };
    add(Qt::Key_N, [this] { openQuickAdd(); });
    add(Qt::Key_1, [this] { openTab(0); });
    add(Qt::Key_2, [this] { openTab(1); });
    // The slots skip 2: keys 1 and 2 open slots 0 and 1, while keys 3 and 4 open slots 3 and 4.
    add(Qt::Key_3, [this] { openTab(3); });
    add(Qt::Key_4, [this] { openTab(4); });
    add(Qt::Key_F, [this] { openPage(QStringLiteral("/search")); });
}

RouterView* DesktopFrame::routerView() const
{
    // The routes may sit inside a gate that wraps them.
    if (auto* view = qobject_cast<RouterView*>(m_child))
        return view;
    return m_child ? m_child->findChild<RouterView*>() : nullptr;
}

void DesktopFrame::followProviders()
{
    ProviderContainer& c = ProviderContainer::current();
    m_router = c.read(routerProvider);
    if (auto* view = routerView()) {
        view->setPagePresenter([this, view](QWidget* page, const Router::Page& route) -> QWidget* {
            // A page with a location of its own is an entry page by its path; one
            // pushed without a location follows the layout now shown.
            const bool entry = route.match.location.isEmpty()
                                   ? m_mode == Mode::Entry
                                   : modeFor(QUrl(route.match.location).path()) == Mode::Entry;
            using namespace DesktopPageTransitions;
            // A glass page that is not the first also receives the presentation on show at that
            // moment; the first one has nothing under it and gets null. In the entry layout a
            // glass page falls through to present, which leaves it plain.
            if (route.match.name == kGlassRouteName && !entry) {
                const bool first = m_router->pages().isEmpty() || m_router->pages().first().id == route.id;
                return desktopGlassPage(page, first, first ? nullptr : view->currentPresentation());
            }
            return present(page, presentationFor(route.match.name, entry, isNative(page)), view);
        });
        // A page that closes plays its entrance backwards over the page under it; a glass page has its own.
        view->setPageLeaving([](QWidget* shown) {
            if (!qobject_cast<GlassRoute*>(shown))
                PageMotion::fadeUpwards(shown, false, DesktopPageTransitions::kPageDurationMs);
        });
    }
    connect(m_router.get(), &Router::changed, this, [this] {
        const int depth = m_router->pages().size();
        // The help center has no location of its own: the sidebar learns of it from the top page.
        const bool help =
            depth > 0 && qobject_cast<HelpCenterScreen*>(m_router->pages().last().widget.data());
        // Refreshed on its own because the help center can open or close without a change of path
        // or wallet, and showLocation would then return before touching the bars.
        if (help != m_helpShown) {
            m_helpShown = help;
            refreshBars();
        }
        showLocation(QUrl(m_router->location()));
        // A page pushed over others rises into place; the router view already shows it.
        if (depth > m_routeDepth && depth > 1) {
            if (auto* view = routerView(); view && view->currentPresentation() &&
                                           !qobject_cast<GlassRoute*>(view->currentPresentation()))
                PageMotion::fadeUpwards(view->currentPresentation(), true,
                                        DesktopPageTransitions::kPageDurationMs);
        }
        m_routeDepth = depth;
    });
    // Pages already on the router are counted here, so the first change signal does not take them
    // for new ones.
    m_routeDepth = m_router->pages().size();
    const auto refresh = [this](const auto&, const auto&) { refreshBars(); };
    m_subscriptions.push_back(c.listen(selectedBottomNavIndexProvider, refresh));
    m_subscriptions.push_back(c.listen(planningSegmentProvider, refresh));
    m_subscriptions.push_back(c.listen(localizationProvider, refresh));
    m_subscriptions.push_back(c.listen(biometricsAvailableProvider, refresh));
    m_subscriptions.push_back(c.listen(hideAmountsProvider, refresh));
    m_subscriptions.push_back(c.listen(walletsProvider, refresh));
    m_subscriptions.push_back(c.listen(userProfileProvider, refresh));
    m_subscriptions.push_back(c.listen(unreadZelkMessagesProvider, refresh));
    // The signal reports later changes only, so the present location is shown by hand. If it is
    // still the plain splash, showLocation returns early, as the constructor has applied that
    // mode.
    showLocation(QUrl(m_router->location()));
}

// Providers can change in any mode, so this may be called at any time: Entry updates the
// showcase's language, Main rebuilds both bar states from the providers, and Startup does nothing.
void DesktopFrame::refreshBars()
{
    if (m_mode == Mode::Entry && m_showcase)
        m_showcase->setFrench(ProviderContainer::current().read(localizationProvider) == AppLanguage::french);
    if (m_mode != Mode::Main || !m_sidebar)
        return;
    ProviderContainer& c = ProviderContainer::current();
    const bool french = c.read(localizationProvider) == AppLanguage::french;
    const int slot = c.read(selectedBottomNavIndexProvider);
    SidebarState side;
    side.path = m_path;
    side.walletId = m_walletId;
    side.helpShown = m_helpShown;
    side.slot = slot;
    side.segment = c.read(planningSegmentProvider);
    side.french = french;
    const bool hidden = c.read(hideAmountsProvider);
    for (const Wallet& wallet : c.read(walletsProvider).wallets) {
        if (wallet.isHiddenHome)
            continue;
        SidebarWallet entry;
        entry.id = int(wallet.id);
        entry.name = wallet.name;
        entry.iconName = wallet.category ? wallet.category->icon.value_or(QString()) : QString();
        // The amount is masked before it enters the state, so the sidebar does not receive the
        // real balance while amounts are hidden.
        entry.balanceText = hidden ? QStringLiteral("••••") : formatZelkAmount(wallet.devise, wallet.montant);
        side.wallets.append(entry);
    }
    const std::optional<User>& user = c.read(userProfileProvider).user;
    side.firstName = user ? user->firstName.value_or(QString()).trimmed() : QString();
    side.photoUrl = user ? avatarUrlFrom(user->photoUrl) : std::nullopt;
    side.unreadAssistant = c.read(unreadZelkMessagesProvider);
    m_sidebar->setState(side);

    ToolbarState bar;
    // Path "/" with slot 0 shows the greeting; slot 3 on the same path hides it, and so does
    // "/search" with any slot.
    bar.showGreeting = m_path == QStringLiteral("/") && slot != 1 && slot != 3 && slot != 4;
    bar.amountsHidden = c.read(hideAmountsProvider);
    bar.french = french;
    bar.firstName = side.firstName;
    if (const auto clock = Platform::current().clock)
        bar.now = clock->now().toTimeZone(clock->timeZone());
    m_toolbar->setState(bar);
}

// Does not ask about unsaved input itself: the open methods reach it through leaveThen, and a
// direct call closes everything at once.
void DesktopFrame::backToMain()
{
    if (!m_router)
        return;
    // Dialogs and sheets opened over the pages go with them, the top one first.
    ModalLayer::closeAllIn(window());
    for (QDialog* dialog : window()->findChildren<QDialog*>())
        if (dialog->isVisible())
            dialog->reject();
    m_router->popUntilFirst();
    // popUntilFirst keeps the bottom page, which need not be home. Only then does go run, so a
    // home page already there is kept.
    if (m_router->path() != QStringLiteral("/"))
        m_router->go(QStringLiteral("/"));
}

// A request made while the question is open is dropped, not queued. With no unsaved input the
// navigation runs before this returns; otherwise it runs later or not at all, so whatever depends
// on it belongs inside the function.
void DesktopFrame::leaveThen(std::function<void()> navigation)
{
    if (!m_router || LeaveQuestion::isShown())
        return;
    if (!LeaveQuestion::inputHeld(this)) {
        navigation();
        return;
    }
    startDetached(askThenLeave(std::move(navigation)));
}

QCoro::Task<void> DesktopFrame::askThenLeave(std::function<void()> navigation)
{
    // The frame can be destroyed while the question waits. The navigation functions capture the
    // raw frame pointer, so self is tested before anything else. The function is taken by value so
    // that it lives in the coroutine across the wait.
    QPointer<DesktopFrame> self(this);
    const bool leave = co_await LeaveQuestion::mayLeave(this);
    if (self && leave && m_router)
        navigation();
}

void DesktopFrame::openPage(const QString& location)
{
    leaveThen([this, location] {
        // Going home first keeps the stack flat: opening the search from a pushed wallet page
        // leaves home and search, not three pages.
        backToMain();
        forgetPush(m_router->push(location));
    });
}

void DesktopFrame::openTab(int slot)
{
    leaveThen([this, slot] {
        backToMain();
        ProviderContainer::current().notifier(selectedBottomNavIndexProvider)->set(slot);
    });
}

void DesktopFrame::openPlanning(int section)
{
    leaveThen([this, section] {
        backToMain();
        openPlanningSection(ProviderContainer::current(), section);
    });
}

void DesktopFrame::openHelp()
{
    // With no location to go by, the router's change handler recognises this page by its widget
    // class. Its name is also in the list of isFullPageName, which is what makes it full-window.
    leaveThen([this] {
        backToMain();
        // The help center opens full-window: its page carries the name "settings-page".
        forgetPush(
            m_router->pushPage(QStringLiteral("settings-page"),
                               [](const RouteMatch&, Router&) -> QWidget* { return new HelpCenterScreen; }));
    });
}

void DesktopFrame::openQuickAdd()
{
    // Over whatever page is shown: the chooser does not go back to home first.
    emit quickAddRequested();
    // The signal goes out in every mode, but the sheet opens only in Main.
    if (m_mode == Mode::Main && m_child)
        startDetached(showQuickAddSheet(m_child));
}

void DesktopFrame::applyTheme()
{
    const bool dark = AppTheme::isDark(this);
    setStyleSheet(desktopTheme(AppTheme::theme(dark), window()->size()).styleSheet());
    syncMacBrightness(dark);
}

void DesktopFrame::changeEvent(QEvent* event)
{
    if (event->type() == QEvent::PaletteChange || event->type() == QEvent::ApplicationPaletteChange)
        applyTheme();
    QWidget::changeEvent(event);
}

void DesktopFrame::keyPressEvent(QKeyEvent* event)
{
    // Escape that no control took closes the top page pushed over the first
    // (the search, a side panel), as the layers above pages close themselves.
    if (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier && m_router &&
        m_mode != Mode::Startup && m_router->pages().size() > 1) {
        // With a single page left the key goes to the base class instead, so the first page cannot
        // be closed this way.
        m_router->maybePop();
        event->accept();
        return;
    }
    QWidget::keyPressEvent(event);
}

void DesktopFrame::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    // No layout manages the panel, so its geometry and mask and the showcase's inset are worked
    // out again for each size.
    placeEntryPanel();
}
