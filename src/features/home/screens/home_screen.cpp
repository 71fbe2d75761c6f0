/*
 * Keeps the home screen in step with the shared state: listeners set up in the constructor ask for
 * a redraw, requests made close together are merged into one, and a redraw builds a new page and
 * swaps it for the old. The state of the session and the wallets decides whether that page is a
 * skeleton, an error, a first-wallet invitation or the dashboard. Taps start coroutines which,
 * after waiting, check a token owned by the screen before they touch it again. Their results go
 * back to the shared state or the loaders, not to the widgets, so what they change comes back
 * through the same listeners.
 */
#include "features/home/screens/home_screen.h"

#include "core/localization/localization_notifier.h"
#include "core/localization/text_tables.h"
#include "core/network/server_reachability.h"
#include "core/platform/clock.h"
#include "core/platform/crash_hooks.h"
#include "core/platform/platform_registry.h"
#include "core/providers/hide_amounts_notifier.h"
#include "core/providers/provider_container.h"
#include "core/utils/app_error_mapper.h"
#include "features/budget/providers/budget_live_sync.h"
#include "features/goals/providers/goals_providers.h"
#include "features/home/providers/desk_range_provider.h"
#include "features/home/services/home_data_lifecycle.h"
#include "features/home/services/home_pages.h"
#include "features/home/services/home_services.h"
#include "features/home/utils/home_rows.h"
#include "features/home/utils/home_texts.h"
#include "features/home/widgets/home_card.h"
#include "features/home/widgets/home_widgets_sheet.h"
#include "features/home/widgets/quick_add_sheet.h"
#include "features/transactions/providers/today_transactions_notifier.h"
#include "features/transactions/services/transaction_api_service.h"
#include "features/tutorial/home_tutorial_keys.h"
#include "features/wallets/providers/wallets_notifier.h"
#include "ui/kit/desk_button.h"
#include "ui/kit/desk_glyph.h"
#include "ui/kit/desk_label.h"
#include "ui/kit/desk_skeletons.h"
#include "ui/navigation/forget_push.h"
#include "ui/navigation/router.h"
#include "ui/navigation/router_provider.h"
#include "ui/theme/app_theme.h"
#include "ui/theme/material_icons.h"
#include "ui/widgets/widget_message_host.h"
#include "ui/widgets/zelk_sheet.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QPainter>
#include <QPointer>
#include <QScrollArea>
#include <QScrollBar>
#include <QTimer>
#include <QVBoxLayout>

namespace {
// Uses the platform clock's zone when there is one, so that "today" means the same day here as in
// the dashboard's figures.
QDateTime nowInZone()
{
    if (const auto& clock = Platform::current().clock)
        return clock->now().toTimeZone(clock->timeZone());
    return QDateTime::currentDateTime();
}

// The rounded tile at the top of the state panels.
class StateIcon : public QWidget {
  public:
    // An invalid colour is accepted and means the default blue, chosen when painting; the state
    // panels pass {} for this.
    StateIcon(const QString& icon, QColor color, QWidget* parent = nullptr)
        : QWidget(parent), m_icon(icon), m_color(color)
    {
        setFixedSize(64, 64);
    }

  protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        // Read at each paint, so a repaint is enough for the tile to follow a change of theme.
        const bool dark = AppTheme::isDark(this);
        paintHomeCard(p, QRectF(rect()), dark);
        MaterialIcons::paint(p, QRectF(rect()), m_icon, m_color.isValid() ? m_color : QColor(0xFF0A66C2), 32);
    }

  private:
    QString m_icon;
    QColor m_color;
};
} // namespace

// The order matters: the message host must exist before the lifecycle that uses it, the tour keys
// must be claimed before the first build, and the listeners must be in place before loading
// starts.
HomeScreen::HomeScreen(QWidget* parent) : QWidget(parent), m_scroll(new QScrollArea(this))
{
    setObjectName(QStringLiteral("homeScreen"));
    setAttribute(Qt::WA_TranslucentBackground);
    m_messages = std::make_shared<WidgetMessageHost>(this);
    m_lifecycle = new HomeDataLifecycle(m_messages, this);
    // Tells whether this screen may put the tutorial's names on its widgets. With two home screens
    // alive at once, the names would otherwise be found twice.
    m_tourKeys = HomeTutorialKeys::owner().claim(this);

    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    m_scroll->setObjectName(QStringLiteral("homeScroll"));
    m_scroll->setFrameShape(QFrame::NoFrame);
    // Lets the body follow the width of the viewport, which is what makes the hidden horizontal
    // bar workable.
    m_scroll->setWidgetResizable(true);
    m_scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_scroll->viewport()->setAutoFillBackground(false);
    m_scroll->setAttribute(Qt::WA_TranslucentBackground);
    outer->addWidget(m_scroll);

    auto* body = new QWidget;
    body->setAttribute(Qt::WA_TranslucentBackground);
    auto* row = new QHBoxLayout(body);
    row->setContentsMargins(32, 0, 32, 40);
    auto* column = new QWidget;
    column->setMaximumWidth(1200);
    m_column = new QVBoxLayout(column);
    m_column->setContentsMargins(0, 4, 0, 0);
    m_column->setSpacing(0);
    // A lasting stretch below the page. redraw() inserts each new page at index 0, above it.
    m_column->addStretch(1);
    row->addWidget(column, 1);
    m_scroll->setWidget(body);

    ProviderContainer& c = ProviderContainer::current();
    // The states listened to have different types, hence the generic parameters; the values are
    // ignored because a redraw reads everything again.
    const auto follow = [this](const auto&, const auto&) { scheduleRedraw(); };
    m_subscriptions.push_back(c.listen(walletsProvider, follow));
    m_subscriptions.push_back(c.listen(todayTransactionsProvider, follow));
    // Of the goals, home shows the money set aside per wallet; their loads (the goals strip asks for one
    // each time it is built) change nothing here, and following them would build home again and again.
    m_subscriptions.push_back(
        c.listen(goalsProvider, [this](const GoalsState& before, const GoalsState& after) {
            if (before.reservedByWallet() != after.reservedByWallet())
                scheduleRedraw();
        }));
    m_subscriptions.push_back(c.listen(deskRangeProvider, follow));
    m_subscriptions.push_back(c.listen(localizationProvider, follow));
    m_subscriptions.push_back(c.listen(hideAmountsProvider, follow));
    // Connected before initState(), so a change announced while it runs isn't missed.
    connect(m_lifecycle, &HomeDataLifecycle::changed, this, &HomeScreen::scheduleRedraw);
    m_lifecycle->initState();
    c.read(homePagesProvider)->startStripLoads();
    // Drawn directly and not scheduled, so the screen has a page, if only the skeleton, before it
    // is first shown.
    redraw();
}

// Gives back the tour keys so that another home screen can claim them, and stops the lifecycle
// while the members it works with still exist. Coroutines still waiting find out through m_alive,
// which goes with the members.
HomeScreen::~HomeScreen()
{
    HomeTutorialKeys::owner().release(this);
    m_lifecycle->dispose();
}

// Many colours are fixed when the widgets are built, so a new palette calls for a new page and not
// just a repaint.
void HomeScreen::changeEvent(QEvent* event)
{
    if (event->type() == QEvent::PaletteChange)
        scheduleRedraw();
    QWidget::changeEvent(event);
}

// Catches up on a redraw put off while the screen was covered. It runs at once, so the stale page
// isn't shown first; a timer still under way then finds the flag cleared and does nothing.
void HomeScreen::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    if (m_redrawPending)
        redraw();
}

// True when the screen is hidden inside a window that is itself visible. If the whole window is
// hidden, this is false and redraws go ahead.
bool HomeScreen::coveredByPage() const
{
    return !isVisible() && window()->isVisible();
}

// Merges requests: wallets and transactions changing in the same turn of the event loop cause one
// redraw. While home is covered the flag stays set, so further changes return at once and
// showEvent makes up for them all with a single build.
void HomeScreen::scheduleRedraw()
{
    if (m_redrawPending)
        return;
    m_redrawPending = true;
    // A redraw reads the whole history: while a page covers home, it waits
    // for home to show again rather than hold up the page in front.
    QTimer::singleShot(0, this, [this] {
        if (m_redrawPending && !coveredByPage())
            redraw();
    });
}

// Skips both the merging and the test for a covering page. A request already pending is settled by
// it as well.
void HomeScreen::redrawNow()
{
    redraw();
}

// Builds the new page completely before removing the old one, then swaps them and puts the scroll
// position back.
void HomeScreen::redraw()
{
    // Cleared before the build, so a change announced during it can schedule another redraw
    // instead of being swallowed.
    m_redrawPending = false;
    const bool french = ProviderContainer::current().read(localizationProvider) == AppLanguage::french;
    const bool dark = AppTheme::isDark(this);
    const int scrolled = m_scroll->verticalScrollBar()->value();
    QWidget* next = buildDesktopOverview(french, dark);
    // The old page is hidden now but deleted later, because this call may come from a signal of
    // one of its own widgets.
    if (m_overview) {
        m_column->removeWidget(m_overview);
        m_overview->hide();
        m_overview->deleteLater();
    }
    m_overview = next;
    m_column->insertWidget(0, next);
    // At once: the layout would show it only at the next turn of the loop, a frame without content.
    next->show();
    // The position was read before the swap. The bar limits the value to its range, so a shorter
    // page can't be scrolled past its end.
    m_scroll->verticalScrollBar()->setValue(scrolled);
}

bool HomeScreen::amountsHidden() const
{
    return ProviderContainer::current().read(hideAmountsProvider);
}

QString HomeScreen::languageCode() const
{
    return appLanguageCode(ProviderContainer::current().read(localizationProvider));
}

// The user whose cached transactions may be read. Without one, callers skip the caches and work
// with today's rows.
std::optional<qint64> HomeScreen::homeUser() const
{
    return HomeRows::homeUser(m_lifecycle->userId(),
                              ProviderContainer::current().read(walletsProvider).wallets);
}

// An absent cache is passed on as nullopt and not as an empty list, so that HomeRows can tell
// "nothing stored" from "stored, but empty".
QList<Transaction> HomeScreen::homeTransactions(const QList<Transaction>& today) const
{
    const std::optional<qint64> user = homeUser();
    std::optional<QList<Transaction>> cached;
    if (user)
        cached = TransactionApiService::recentUserTransactions(*user);
    return HomeRows::recent(today, cached, nowInZone());
}

// Gives the fullest history available at once, without waiting: the whole cache, else the recent
// rows, else an empty list. When the whole cache is missing it also requests it, which makes this
// more than a plain read.
QList<Transaction> HomeScreen::deskHistory()
{
    const std::optional<qint64> user = homeUser();
    std::optional<QList<Transaction>> cached;
    if (user)
        cached = TransactionApiService::cachedUserTransactions(*user);
    // The flag limits this to one request per screen. Each redraw passes here, and until the cache
    // is filled each would otherwise start another download, even after a failure.
    if (user && !cached && !m_historyRequested) {
        m_historyRequested = true;
        // Fills the caches and announces the change, which redraws with the whole history.
        startDetached([](qint64 userId) -> QCoro::Task<void> {
            // The user id is a parameter and not a capture: a coroutine copies its parameters into
            // its frame, while captures would vanish with the temporary lambda at the first wait.
            // A failure is dropped because the recent rows below already stand in.
            try {
                co_await TransactionApiService().getUserTransactions(userId);
            } catch (...) {
            }
        }(*user));
    }
    if (!cached && user)
        cached = TransactionApiService::recentUserTransactions(*user);
    return cached.value_or(QList<Transaction>());
}

// The dashboard's amounts go through here to be masked together; wallet rows and the large balance
// test amountsHidden() themselves.
QString HomeScreen::money(double amount, const QString& currency, bool sign) const
{
    return HomeTexts::deskMoney(amount, currency, sign, amountsHidden());
}

// Picks the page, and the order of the tests decides which one wins. An error replaces the page
// when there are no wallets; with wallets in hand the dashboard is shown and carries the offline
// line. m_content records the choice.
QWidget* HomeScreen::buildDesktopOverview(bool french, bool dark)
{
    const WalletsState& wallets = ProviderContainer::current().read(walletsProvider);
    const bool none = wallets.wallets.isEmpty();
    // Comes before the skeleton, because without a readable session the first load may not finish
    // and the skeleton would stay.
    if (m_lifecycle->isSessionUnreadable() && none) {
        m_content = Content::sessionError;
        return buildLoadErrorState(
            QStringLiteral(
                "Your session couldn't be read. Try again, or sign in again if the problem persists."),
            QStringLiteral("Votre session n'a pas pu être lue. Réessayez, ou reconnectez-vous si le problème "
                           "continue."));
    }
    // Loading shows the skeleton even when wallets are already known; a missing first
    // initialisation does so just when there are none.
    if ((!m_lifecycle->isInitialized() && none) || wallets.isLoading) {
        m_content = Content::skeleton;
        return buildSkeleton();
    }
    if (none && wallets.error) {
        m_content = Content::loadError;
        return buildLoadErrorState(
            QStringLiteral("Check your internet connection and try again. Your data is safe."),
            QStringLiteral(
                "Vérifiez votre connexion internet puis réessayez. Vos données sont en sécurité."));
    }
    // Reached after loading and without an error, so the empty list can be taken as a real answer.
    if (none) {
        m_content = Content::noWallets;
        return buildNoWalletsState();
    }
    m_content = Content::dashboard;
    return buildDashboard(french, dark);
}

QWidget* HomeScreen::buildSkeleton()
{
    auto* page = new QWidget;
    page->setObjectName(QStringLiteral("homeSkeleton"));
    auto* column = new QVBoxLayout(page);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(20);
    auto* row = new QHBoxLayout;
    row->setSpacing(20);
    row->addWidget(new DeskSkeletonChart(170), 7);
    row->addWidget(new DeskSkeletonList(4), 5);
    column->addLayout(row);
    column->addWidget(new DeskSkeletonRows(7, true, true));
    return page;
}

// Note the order: English first, then French. The caller gives just the message; the title and the
// retry are the same for an unreadable session and a failed load.
QWidget* HomeScreen::buildLoadErrorState(const QString& english, const QString& french)
{
    const bool isFrench = languageCode() == u"fr";
    auto* panel = new QWidget;
    panel->setObjectName(QStringLiteral("homeLoadError"));
    auto* column = new QVBoxLayout(panel);
    column->setContentsMargins(24, 80, 24, 24);
    column->setSpacing(12);
    column->addWidget(new StateIcon(QStringLiteral("cloud_off"), {}), 0, Qt::AlignHCenter);
    auto* title = new DeskLabel(zelkText(isFrench, QStringLiteral("couldn_t_load_your_accounts")),
                                DeskTextStyle(20, 700));
    title->setAlignment(Qt::AlignCenter);
    column->addWidget(title);
    auto* message = new DeskLabel(isFrench ? french : english, DeskTextStyle(14, 400, DeskTextTone::muted));
    message->setObjectName(QStringLiteral("homeLoadErrorMessage"));
    message->setWrap(true);
    message->setAlignment(Qt::AlignCenter);
    message->setMaximumWidth(420);
    column->addWidget(message, 0, Qt::AlignHCenter);
    auto* retry = new DeskButton({.label = zelkText(isFrench, QStringLiteral("try_again")),
                                  .icon = QStringLiteral("refresh"),
                                  .onPressed = [this] { startDetached(m_lifecycle->retryLoad()); },
                                  .primary = true});
    retry->setObjectName(QStringLiteral("homeRetry"));
    // The same reload as the button, started without a click once the server can be reached again.
    ServerReachability::whenBackOnline(retry, [this] { startDetached(m_lifecycle->retryLoad()); });
    column->addWidget(retry, 0, Qt::AlignHCenter);
    column->addStretch(1);
    return panel;
}

QWidget* HomeScreen::buildNoWalletsState()
{
    const bool isFrench = languageCode() == u"fr";
    auto* panel = new QWidget;
    panel->setObjectName(QStringLiteral("homeNoWallets"));
    auto* column = new QVBoxLayout(panel);
    column->setContentsMargins(24, 80, 24, 24);
    column->setSpacing(12);
    column->addWidget(new StateIcon(QStringLiteral("account_balance_wallet"), {}), 0, Qt::AlignHCenter);
    auto* title = new DeskLabel(zelkText(isFrench, QStringLiteral("get_started_2")), DeskTextStyle(20, 700));
    title->setAlignment(Qt::AlignCenter);
    column->addWidget(title);
    auto* text =
        new DeskLabel(zelkText(isFrench, QStringLiteral("create_your_first_wallet_to_manage_your_fina")),
                      DeskTextStyle(14, 400, DeskTextTone::muted));
    text->setWrap(true);
    text->setAlignment(Qt::AlignCenter);
    column->addWidget(text);
    auto* actions = new QWidget;
    actions->setMaximumWidth(360);
    auto* buttons = new QVBoxLayout(actions);
    buttons->setContentsMargins(0, 8, 0, 0);
    // Captures nothing and looks the router up on click, so it doesn't depend on this screen.
    auto* setup = new DeskButton({.label = zelkText(isFrench, QStringLiteral("add_my_accounts_2_min")),
                                  .onPressed =
                                      [] {
                                          const auto router =
                                              ProviderContainer::current().read(routerProvider);
                                          forgetPush(router->push(QStringLiteral("/setup")));
                                      },
                                  .primary = true});
    setup->setObjectName(QStringLiteral("homeSetup"));
    buttons->addWidget(setup);
    // The direct way, without the guided setup: addNewWallet() puts the result into the shared
    // wallets, and the redraw that follows replaces this panel.
    auto* manual = new DeskButton({.label = zelkText(isFrench, QStringLiteral("add_an_account_manually")),
                                   .onPressed = [this] { startDetached(addNewWallet()); }});
    manual->setObjectName(QStringLiteral("homeAddWallet"));
    buttons->addWidget(manual);
    column->addWidget(actions, 0, Qt::AlignHCenter);
    column->addStretch(1);
    return panel;
}

QWidget* HomeScreen::buildOfflineLine(bool french)
{
    auto* line = new QWidget;
    line->setObjectName(QStringLiteral("homeOfflineLine"));
    auto* row = new QHBoxLayout(line);
    row->setContentsMargins(0, 0, 0, 12);
    row->setSpacing(6);
    row->addWidget(new DeskGlyph(QStringLiteral("cloud_off"), 14, DeskTextTone::muted));
    // May be empty when no sync time is known; the text helper is given the optional as it is.
    const std::optional<QDateTime> synced = ProviderContainer::current().read(walletsProvider).syncedAt;
    auto* text = new DeskLabel(HomeTexts::offlineLine(synced, nowInZone(), french),
                               DeskTextStyle(12, 400, DeskTextTone::muted));
    text->setObjectName(QStringLiteral("homeOfflineText"));
    row->addWidget(text, 1);
    return line;
}

QWidget* HomeScreen::buildTransactionsError(bool french)
{
    auto* block = new QWidget;
    block->setObjectName(QStringLiteral("homeTransactionsError"));
    auto* column = new QVBoxLayout(block);
    column->setContentsMargins(16, 24, 16, 24);
    column->setSpacing(8);
    column->addWidget(new DeskGlyph(QStringLiteral("cloud_off"), 24, DeskTextTone::muted, 48), 0,
                      Qt::AlignHCenter);
    auto* title =
        new DeskLabel(zelkText(french, QStringLiteral("couldn_t_load_transactions")), DeskTextStyle(15, 600));
    title->setAlignment(Qt::AlignCenter);
    column->addWidget(title);
    auto* text = new DeskLabel(zelkText(french, QStringLiteral("check_your_connection_and_try_again")),
                               DeskTextStyle(13, 400, DeskTextTone::muted));
    text->setAlignment(Qt::AlignCenter);
    column->addWidget(text);
    // Reloads today's transactions alone, unlike the retry of the full error page, since the
    // wallets are already on screen.
    auto* retry =
        new DeskButton({.label = zelkText(french, QStringLiteral("try_again")),
                        .onPressed = [this] { startDetached(m_lifecycle->loadTodayTransactions()); }});
    retry->setObjectName(QStringLiteral("homeTransactionsRetry"));
    ServerReachability::whenBackOnline(retry,
                                       [this] { startDetached(m_lifecycle->loadTodayTransactions()); });
    column->addWidget(retry, 0, Qt::AlignHCenter);
    return block;
}

// With wallet 12 this opens "/transactions?walletId=12"; without an id, the whole list.
void HomeScreen::openTransactions(std::optional<qint64> walletId)
{
    const QString target = walletId ? QStringLiteral("/transactions?walletId=%1").arg(*walletId)
                                    : QStringLiteral("/transactions");
    forgetPush(pushRoute(target));
}

void HomeScreen::openQuickAdd()
{
    startDetached(showQuickAddSheet(this));
}

void HomeScreen::showTransactionDetails(const Transaction& transaction)
{
    // A negative id has no saved counterpart to show, edit or delete yet. The current message is
    // dropped first, so a second tap shows the notice afresh.
    if (transaction.id < 0) {
        m_messages->hideCurrent();
        m_messages->show({.text = zelkText(languageCode() == u"fr", QStringLiteral("saving_just_a_moment")),
                          .displayTime = std::chrono::milliseconds(2000)});
        return;
    }
    // The details page may still be open when this screen is gone, so its callbacks hold a guarded
    // pointer and their own copies of the id and the transaction.
    QPointer<HomeScreen> self(this);
    const qint64 id = transaction.id;
    const std::shared_ptr<HomePages> pages = ProviderContainer::current().read(homePagesProvider);
    startDetached(pages->showTransactionDetails(
        this, transaction, languageCode(),
        [self, id] {
            if (self)
                startDetached(self->deleteTransaction(id));
        },
        [self, transaction] {
            if (self)
                startDetached(self->navigateToEditTransaction(transaction));
        }));
}

// Deletes on the server, then reloads the lists and tells the user. Nothing is removed from the
// page beforehand, so a failure leaves the row where it was.
QCoro::Task<void> HomeScreen::deleteTransaction(qint64 id)
{
    // A second request for an id still being deleted is ignored, which keeps a double click from
    // sending two.
    if (m_deleting.contains(id))
        co_return;
    m_deleting.insert(id);
    const bool french = languageCode() == u"fr";
    const QString language = languageCode();
    // A weak hold on a token owned by the screen. It expires with the screen, and after the wait
    // it is the one thing that can be asked before touching any member.
    const std::weak_ptr<int> alive = m_alive;
    const std::shared_ptr<HomeServices> notices = ProviderContainer::current().read(homeServicesProvider);
    std::exception_ptr failure;
    try {
        co_await TransactionApiService().deleteTransaction(id);
    } catch (...) {
        // Kept for later, so that success and failure both pass through the checks and the
        // clean-up below.
        failure = std::current_exception();
    }
    if (alive.expired())
        co_return;
    // Removed before the mounted test and for both outcomes; left in the set after a failure, the
    // id could not be deleted on a second try.
    m_deleting.remove(id);
    if (!m_lifecycle->isMounted())
        co_return;
    try {
        if (!failure) {
            startDetached(m_lifecycle->loadTodayTransactions());
            startDetached(m_lifecycle->loadWallets());
            // Deleting a transaction changes what has been spent, so the budgets are refreshed
            // along with the lists.
            ProviderContainer::current().read(budgetLiveSyncProvider)->refreshSoon();
            const TextTable& table = TextTables::table(french ? AppLanguage::french : AppLanguage::english);
            notices->showTransactionSuccessNotification(
                french ? QStringLiteral("La transaction a été supprimée avec succès")
                       : QStringLiteral("Transaction deleted successfully"),
                table.value(QStringLiteral("transaction_deleted"), QStringLiteral("Transaction Deleted")));
            co_return;
        }
        notices->showTransactionErrorNotification(
            AppErrorMapper::toUserMessage(failure, language,
                                          {QStringLiteral("Unable to delete transaction. Please try again."),
                                           QStringLiteral("Suppression impossible. Veuillez réessayer.")}),
            QStringLiteral("Error"));
    } catch (...) {
    }
}

// Takes the transaction by value: the coroutine outlives the call, and a reference could point to
// something already gone.
QCoro::Task<void> HomeScreen::navigateToEditTransaction(Transaction transaction)
{
    const std::weak_ptr<int> alive = m_alive;
    const std::shared_ptr<HomePages> pages = ProviderContainer::current().read(homePagesProvider);
    bool saved = false;
    try {
        saved = co_await pages->editTransaction(this, transaction);
    } catch (...) {
    }
    // An exception leaves `saved` false, so it ends here just like a cancelled edit. The token is
    // tested before the lifecycle is used.
    if (!saved || alive.expired())
        co_return;
    startDetached(m_lifecycle->loadTodayTransactions());
    startDetached(m_lifecycle->loadWallets());
}

QCoro::Task<void> HomeScreen::addNewWallet()
{
    const std::weak_ptr<int> alive = m_alive;
    const std::shared_ptr<HomePages> pages = ProviderContainer::current().read(homePagesProvider);
    std::optional<Wallet> created;
    try {
        created = co_await pages->addWallet(this);
    } catch (...) {
    }
    if (!created || alive.expired())
        co_return;
    // The new wallet is added to the shared state directly, without a reload; the listener on that
    // provider then redraws home.
    ProviderContainer::current().notifier(walletsProvider)->addWallet(*created);
}

QCoro::Task<void> HomeScreen::showHomeWidgetsSheet()
{
    // Without a known user there is nobody to keep the choice for, so the sheet doesn't open.
    const std::optional<qint64> userId = m_lifecycle->userId();
    if (!userId)
        co_return;
    const QList<Wallet> wallets =
        HomeRows::orderHomeWallets(ProviderContainer::current().read(walletsProvider).wallets);
    // The sheet calls this builder itself, so the wallets are captured by value: a snapshot in
    // home order, unaffected by changes while it is open.
    std::function<QWidget*()> builder = [wallets, userId] { return new HomeWidgetsSheet(wallets, userId); };
    co_await showZelkSheet<QVariant>(std::move(builder), this);
}
