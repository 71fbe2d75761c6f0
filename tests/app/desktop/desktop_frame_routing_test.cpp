/*
 * Runs a real router, its view and the desktop frame together in a shown window and checks what
 * each navigation gives: the frame's layout, the way a page is presented, the slot and the
 * sidebar's selection. A shared fixture builds these parts in a fixed order; the tests then move
 * by router calls, shortcuts or mouse clicks and read the result back from the frame, the view and
 * the providers. Motion is reduced unless a test looks at a transition, and such a test waits for
 * the "pageMotion" widget to go. The plain tests near the middle check the sidebar's and toolbar's
 * own rules without a router.
 */
#include "app/desktop/desktop_frame.h"
#include "app/desktop/desktop_sheet.h"
#include "app/desktop/sidebar.h"
#include "app/desktop/sidebar_item.h"
#include "app/desktop/toolbar.h"
#include "app/splash/splash_services.h"
#include "core/localization/localization_notifier.h"
#include "core/network/server_reachability.h"
#include "core/platform/crash_hooks.h"
#include "core/services/auth_storage_service.h"
#include "features/guided_setup/screens/guided_setup_screen.h"
#include "features/home/widgets/quick_add_sheet.h"
#include "features/transactions/screens/add_expense_screen.h"
#include "features/transactions/screens/desktop_transactions_screen.h"
#include "features/transactions/screens/entry_amount_field.h"
#include "features/transactions/screens/expense_form.h"
#include "features/transactions/screens/transaction_search_screen.h"
#include "features/tutorial/desk_tutorial_keys.h"
#include "support/keyboard_probe.h"
#include "support/platform_doubles.h"
#include "support/run_task.h"
#include "support/signed_in.h"
#include "ui/kit/desk_label.h"
#include "ui/kit/glass_route.h"
#include "ui/kit/page_motion.h"
#include "ui/navigation/planning_segment_provider.h"
#include "ui/navigation/router_provider.h"
#include "ui/navigation/router_view.h"
#include "ui/navigation/selected_bottom_nav_index_provider.h"
#include "ui/theme/motion.h"
#include "ui/widgets/confirm_dialog.h"
#include "ui/widgets/dialog_button.h"
#include "ui/widgets/dialog_layer.h"
#include "ui/widgets/zelk_sheet.h"

#include <QApplication>
#include <QLineEdit>
#include <QSignalSpy>
#include <QTest>
#include <gtest/gtest.h>

namespace {
// Keeps the start-up chain on the splash: its version check finds no server,
// and the connection dialog that would follow stays closed.
class SilentSplashServices : public SplashServices {
  public:
    // The callback is dropped without being called, so nothing that waits behind the dialog goes
    // on.
    void showConnectionRequired(QWidget*, std::function<void()>) override {}
};

// The root view's arrangement: the router's pages inside the frame, in a shown window.
class RoutedFrame : public testing::Test {
  protected:
    // The order matters: the platform doubles come first, then the container with its override,
    // and only then the router, the view and the frame that read from them.
    void SetUp() override
    {
        platform = TestPlatform::install();
        // The splash stays until a test navigates, however slowly the window shows.
        platform->preferences->values.insert(LocalizationNotifier::kLanguageKey, QStringLiteral("fr"));
        // Set before the router exists, so that the splash's first request already goes to this
        // address.
        pointAt(QStringLiteral("http://127.0.0.1:1"));
        // A container for each test, so that the slot, the planning segment and the router of one
        // test do not reach the next.
        ProviderContainer::setCurrent(std::make_shared<ProviderContainer>());
        // The override has to be in place before the router is read and its first page built;
        // otherwise the splash would pick up the real services.
        ProviderContainer::current().overrideWith(
            splashServicesProvider,
            [](Ref&) -> std::shared_ptr<SplashServices> { return std::make_shared<SilentSplashServices>(); });
        // With motion reduced, the short waits in go and push are enough. The switch is not part
        // of the container, which is why TearDown sets it back.
        Motion::setReduced(true);
        router = ProviderContainer::current().read(routerProvider);
        view = new RouterView(router);
        frame = std::make_unique<DesktopFrame>(view);
        frame->resize(1280, 820);
        frame->show();
        frame->activateWindow();
        // Focus and shortcuts depend on an active window. A fatal failure here makes the test
        // framework skip the test's body, while TearDown still runs.
        ASSERT_TRUE(QTest::qWaitForWindowActive(frame.get()));
    }
    void TearDown() override
    {
        // The frame goes while its container is still current, so that widgets being destroyed can
        // still reach their providers.
        frame.reset();
        ProviderContainer::setCurrent(nullptr);
        Motion::setReduced(false);
    }
    // Navigates, then runs the event loop briefly, so that work posted by the navigation is done
    // before the caller checks anything.
    void go(const QString& location)
    {
        router->go(location);
        QTest::qWait(1);
    }
    // Does not wait for the push to complete: the test has to go on while the pushed page is open.
    void push(const QString& location)
    {
        startDetachedPush(location);
        QTest::qWait(1);
    }
    void startDetachedPush(const QString& location)
    {
        // The router and the location are parameters, not captures: a coroutine keeps copies of
        // its parameters, while the captures would die with this temporary lambda at the end of
        // the statement.
        startDetached([](std::shared_ptr<Router> r, QString l) -> QCoro::Task<void> {
            co_await r->push(std::move(l));
        }(router, location));
    }
    // Read afresh at each call, so a test sees the slot as it is after its last step.
    int slot() { return ProviderContainer::current().read(selectedBottomNavIndexProvider); }
    // Sends Ctrl and the key to the frame itself, whichever widget has the focus. Tests in which
    // the focus matters use KeyboardProbe instead.
    void press(Qt::Key key)
    {
        QTest::keyClick(frame.get(), key, Qt::ControlModifier);
        QTest::qWait(1);
    }
    // Needs a frame in its main layout: there is no sidebar to search during start-up.
    SidebarItem* item(const QString& name) { return frame->sidebar()->findChild<SidebarItem*>(name); }

    std::shared_ptr<TestPlatform> platform;
    std::shared_ptr<Router> router;
    // Belongs to the frame once SetUp has handed it over, so it must not be used or deleted after
    // the frame is reset.
    RouterView* view = nullptr;
    std::unique_ptr<DesktopFrame> frame;
};
} // namespace

TEST_F(RoutedFrame, FollowsTheRouterFromSplashToHome)
{
    // Nothing has navigated yet, so this is the layout of the router's first location, the splash.
    EXPECT_EQ(frame->mode(), DesktopFrame::Mode::Startup);
    go(QStringLiteral("/auth"));
    EXPECT_EQ(frame->mode(), DesktopFrame::Mode::Entry);
    go(QStringLiteral("/"));
    EXPECT_EQ(frame->mode(), DesktopFrame::Mode::Main);
    // The greeting belongs to the home slot; the sidebar test below sees it go when slot 3 is
    // chosen.
    EXPECT_TRUE(frame->toolbar()->state().showGreeting);
}

TEST_F(RoutedFrame, PushedPagesAreSidePanelsOrFullPagesByRouteName)
{
    go(QStringLiteral("/"));
    push(QStringLiteral("/search"));
    // A side panel is a DesktopSheet, so the cast gives null for a page presented in another way.
    auto* panel = qobject_cast<DesktopSheet*>(view->currentPresentation());
    ASSERT_NE(panel, nullptr);
    EXPECT_EQ(panel->columnWidth(), 900);
    EXPECT_EQ(frame->path(), QStringLiteral("/search"));

    // Pushed while the search is still open: the current presentation is the topmost one, and each
    // route brings its own column width, 900 for the search and 760 for the goals.
    push(QStringLiteral("/goals"));
    panel = qobject_cast<DesktopSheet*>(view->currentPresentation());
    ASSERT_NE(panel, nullptr);
    EXPECT_EQ(panel->columnWidth(), 760);

    // A full page is told by its object name. The wallet comes from the query, so walletId=4 gives
    // 4.
    push(QStringLiteral("/transactions?walletId=4"));
    EXPECT_EQ(view->currentPresentation()->objectName(), QStringLiteral("desktopFullPage"));
    EXPECT_EQ(frame->walletId(), 4);

    // Going, unlike pushing, leaves none of the three pushed pages on top: the entry screen is
    // neither a side panel nor a full page.
    go(QStringLiteral("/auth"));
    EXPECT_EQ(qobject_cast<DesktopSheet*>(view->currentPresentation()), nullptr);
    EXPECT_NE(view->currentPresentation()->objectName(), QStringLiteral("desktopFullPage"));
}

TEST_F(RoutedFrame, TheSetupRouteIsShownAsGlassFirstOverTheHalosThenOverThePageBelow)
{
    // Reached with go, the setup has no page under it, so its backdrop counts as the first route.
    go(QStringLiteral("/setup"));
    auto* glass = qobject_cast<GlassRoute*>(view->currentPresentation());
    ASSERT_NE(glass, nullptr);
    EXPECT_NE(qobject_cast<GuidedSetupScreen*>(glass->page()), nullptr);
    EXPECT_TRUE(glass->backdrop()->isFirstRoute());
    // The setup is not an entry screen to the frame: it gets the main layout.
    EXPECT_EQ(frame->mode(), DesktopFrame::Mode::Main);

    go(QStringLiteral("/"));
    // The same route pushed over home must give the other backdrop, so the choice depends on what
    // lies below and not on the route.
    push(QStringLiteral("/setup"));
    glass = qobject_cast<GlassRoute*>(view->currentPresentation());
    ASSERT_NE(glass, nullptr);
    EXPECT_FALSE(glass->backdrop()->isFirstRoute()) << "home shows through, blurred";
}

TEST_F(RoutedFrame, ShortcutsChangeTheSlotOrOpenTheRightRoute)
{
    // A stored user, so that the profile slot stays put (without one it sends to sign-in).
    runTask(AuthStorageService().saveUserSession(QStringLiteral("ada@zelk.test"), QStringLiteral("Ada"), 7));
    go(QStringLiteral("/"));
    push(QStringLiteral("/search"));
    // The digit is not the slot: Ctrl+1 gives slot 0, Ctrl+2 gives 1, Ctrl+3 gives 3 and Ctrl+4
    // gives 4. Slot 2 is reserved for adding and is passed over.
    press(Qt::Key_3);
    EXPECT_EQ(slot(), 3);
    EXPECT_EQ(router->pages().size(), 1); // the pushed page went first
    EXPECT_EQ(frame->path(), QStringLiteral("/"));

    press(Qt::Key_2);
    EXPECT_EQ(slot(), 1);
    press(Qt::Key_4);
    EXPECT_EQ(slot(), 4);
    press(Qt::Key_1);
    EXPECT_EQ(slot(), 0);

    // Unlike the digits, Ctrl+F changes the location: it opens the search over the page shown.
    press(Qt::Key_F);
    EXPECT_EQ(frame->path(), QStringLiteral("/search"));

    // Ctrl+N opens the chooser over the page shown, which stays.
    QSignalSpy quickAdd(frame.get(), &DesktopFrame::quickAddRequested);
    press(Qt::Key_N);
    EXPECT_EQ(quickAdd.size(), 1);
    EXPECT_EQ(frame->path(), QStringLiteral("/search"));

    // From another location, a slot shortcut goes back home first.
    go(QStringLiteral("/analytics"));
    press(Qt::Key_3);
    EXPECT_EQ(frame->path(), QStringLiteral("/"));
}

// Ctrl+N, Entrée, then the amount: the chosen form has the keys typed next,
// its entrance included (the page is hidden while it moves in).
TEST_F(RoutedFrame, TheFormChosenFromTheKeyboardTakesTheAmountTypedNext)
{
    // The entrance has to play for real here, since the focus could be lost during it.
    Motion::setReduced(false);
    go(QStringLiteral("/"));
    press(Qt::Key_N);
    // The chooser opens in its own time, so the test polls for it for up to five seconds instead
    // of relying on one fixed wait.
    ASSERT_TRUE(QTest::qWaitFor(
        [&] {
            const auto* chooser = frame->findChild<QuickAddSheet*>();
            return chooser && chooser->isVisible();
        },
        5000));
    // Enter goes to whatever has the focus, so this also checks that the chooser starts on the
    // entry that leads to the expense form.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    AddExpenseScreen* form = nullptr;
    ASSERT_TRUE(QTest::qWaitFor(
        [&] { return (form = qobject_cast<AddExpenseScreen*>(view->currentPage())) != nullptr; }, 5000));
    // The chooser's exit and the page's entrance end.
    ASSERT_TRUE(QTest::qWaitFor(
        [&] {
            return !frame->findChild<QuickAddSheet*>() &&
                   !frame->findChild<QWidget*>(QStringLiteral("pageMotion"));
        },
        5000));
    // The digits are sent to the focused widget and not to the field by name. If the entrance left
    // the focus elsewhere, they would go there and the checks below would fail.
    ASSERT_NE(QApplication::focusWidget(), nullptr);
    QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("1234"));
    EXPECT_EQ(form->expenseForm()->amountField()->field(), QApplication::focusWidget());
    // The field may group the digits, as in "1 234". Both the plain space and U+202F, the narrow
    // no-break space, are removed before comparing.
    EXPECT_EQ(form->expenseForm()->amountField()->text().remove(QChar(' ')).remove(QChar(0x202F)), "1234");
}

// Ctrl+F then a search typed at once: the keys typed while the page moves in
// (hidden behind its snapshot) reach its field, none the sidebar.
TEST_F(RoutedFrame, ASearchTypedRightAfterCtrlFKeepsEveryKey)
{
    Motion::setReduced(false);
    go(QStringLiteral("/"));
    KeyboardProbe keys(frame.get());
    keys.press(Qt::Key_F, Qt::ControlModifier);
    // Without a running entrance the typing below would prove nothing about keys sent during it.
    ASSERT_NE(frame->findChild<QWidget*>(QStringLiteral("pageMotion")), nullptr) << "the page is moving in";
    // Backspace follows the text so that an editing key is tested as well as letters: "loyer" less
    // one letter leaves "loye", which holds only if the keys arrive in the order they were typed.
    keys.type(QStringLiteral("loyer"));
    keys.press(Qt::Key_Backspace);
    ASSERT_TRUE(
        QTest::qWaitFor([&] { return !frame->findChild<QWidget*>(QStringLiteral("pageMotion")); }, 5000));
    auto* search = qobject_cast<TransactionSearchScreen*>(view->currentPage());
    ASSERT_NE(search, nullptr);
    EXPECT_EQ(search->searchField()->text(), QStringLiteral("loye"));
    EXPECT_TRUE(search->searchField()->hasFocus());
    // The entrance is over, so this key takes the normal way to the field and must land after the
    // earlier ones: "loye" and "r" give "loyer".
    keys.type(QStringLiteral("r"));
    EXPECT_EQ(search->searchField()->text(), QStringLiteral("loyer"));
}

// A pushed page that closes plays its entrance backwards over the page under
// it, which shows at once; the motion goes when it has played.
TEST_F(RoutedFrame, APageThatClosesPlaysItsEntranceBackwards)
{
    Motion::setReduced(false);
    go(QStringLiteral("/"));
    push(QStringLiteral("/search"));
    // The page's own entrance has to end first, or the lookup after the pop could find that motion
    // instead of the closing one.
    ASSERT_TRUE(
        QTest::qWaitFor([&] { return !frame->findChild<QWidget*>(QStringLiteral("pageMotion")); }, 5000));
    // Kept only to compare addresses. The page may be deleted after the pop, so this pointer must
    // not be followed.
    QWidget* search = view->currentPresentation();
    router->pop();
    auto* closing = frame->findChild<PageMotion*>(QStringLiteral("pageMotion"));
    ASSERT_NE(closing, nullptr) << "the closing page moves out";
    EXPECT_NE(view->currentPresentation(), search);
    EXPECT_TRUE(view->currentPresentation()->isVisible()) << "the page under it shows at once";
    // Progress is read twice, 60 ms apart. A motion played backwards goes down, so the second
    // value has to be lower than the first.
    const qreal start = closing->progress();
    QTest::qWait(60);
    // The motion goes away when it has played, so its presence is checked again before the pointer
    // is used.
    ASSERT_TRUE(frame->findChild<PageMotion*>(QStringLiteral("pageMotion")));
    EXPECT_LT(closing->progress(), start) << "played backwards";
    EXPECT_TRUE(
        QTest::qWaitFor([&] { return !frame->findChild<QWidget*>(QStringLiteral("pageMotion")); }, 5000));
}

TEST_F(RoutedFrame, ShortcutsDoNothingOnEntryScreensAndDuringStartUp)
{
    // The router is still on the splash here. Slot 0 is the starting value, so a shortcut that got
    // through would show as 3.
    press(Qt::Key_3);
    EXPECT_EQ(slot(), 0);
    EXPECT_EQ(frame->path(), QStringLiteral("/splash"));
    go(QStringLiteral("/auth"));
    // One slot key and the search key, since the first would change the slot and the second the
    // location.
    press(Qt::Key_4);
    press(Qt::Key_F);
    EXPECT_EQ(slot(), 0);
    EXPECT_EQ(frame->path(), QStringLiteral("/auth"));
}

TEST_F(RoutedFrame, SidebarSelectionFollowsTheSlotAndTheLocation)
{
    go(QStringLiteral("/"));
    EXPECT_TRUE(item(DeskTutorialKeys::navHome)->isSelected());

    // Slot 3 holds two areas, and the segment tells them apart: 0 is Budgets and 1 is Goals. The
    // segment is set first, so the slot opens directly on Goals.
    ProviderContainer::current().notifier(planningSegmentProvider)->set(1);
    ProviderContainer::current().notifier(selectedBottomNavIndexProvider)->set(3);
    // Checked without a wait: the sidebar and the toolbar follow the providers at once.
    EXPECT_FALSE(item(DeskTutorialKeys::navHome)->isSelected());
    EXPECT_TRUE(item(DeskTutorialKeys::navGoals)->isSelected());
    EXPECT_FALSE(item(DeskTutorialKeys::navBudgets)->isSelected());
    EXPECT_FALSE(frame->toolbar()->state().showGreeting);

    // The sidebar's entries navigate through the frame.
    QTest::mouseClick(item(DeskTutorialKeys::navBudgets), Qt::LeftButton);
    // The slot was already 3, so going from Goals to Budgets shows as the segment changing from 1
    // to 0.
    EXPECT_EQ(ProviderContainer::current().read(planningSegmentProvider), 0);
    EXPECT_TRUE(item(DeskTutorialKeys::navBudgets)->isSelected());

    QTest::mouseClick(item(DeskTutorialKeys::navTransactions), Qt::LeftButton);
    QTest::qWait(1);
    // The location wins over the slot: slot 3 would select Budgets, but Transactions is what the
    // frame shows.
    EXPECT_EQ(frame->path(), QStringLiteral("/transactions"));
    EXPECT_TRUE(item(DeskTutorialKeys::navTransactions)->isSelected());
    EXPECT_FALSE(item(DeskTutorialKeys::navBudgets)->isSelected());

    QTest::mouseClick(item(DeskTutorialKeys::navHelp), Qt::LeftButton);
    QTest::qWait(1);
    // Checked by route name, because the path cannot tell that the help is open.
    EXPECT_EQ(router->topRouteName(), QStringLiteral("settings-page"));
    EXPECT_EQ(view->currentPresentation()->objectName(), QStringLiteral("desktopFullPage"));
    // The help center has no location: Help is selected, not the area under it.
    EXPECT_TRUE(item(DeskTutorialKeys::navHelp)->isSelected());
    EXPECT_FALSE(item(DeskTutorialKeys::navBudgets)->isSelected());

    // A "show me" leaves for the area it shows, and the way back selects Help again.
    QTest::mouseClick(item(DeskTutorialKeys::navBudgets), Qt::LeftButton);
    QTest::qWait(1);
    EXPECT_FALSE(item(DeskTutorialKeys::navHelp)->isSelected());
    EXPECT_TRUE(item(DeskTutorialKeys::navBudgets)->isSelected());
    QTest::mouseClick(item(DeskTutorialKeys::navHelp), Qt::LeftButton);
    QTest::qWait(1);
    EXPECT_TRUE(item(DeskTutorialKeys::navHelp)->isSelected());
    EXPECT_FALSE(item(DeskTutorialKeys::navBudgets)->isSelected());
}

TEST(SidebarSelection, RulesOfTheEntries)
{
    using E = Sidebar::Entry;
    // The rules are a function of this state alone, so no sidebar is built. The same state is
    // changed step by step, and each check depends on the changes before it.
    SidebarState s;
    s.path = QStringLiteral("/transactions");
    s.walletId = 7;
    // On one path the wallet id decides: with 7 set, only wallet 7's entry is selected, and
    // neither wallet 8's nor Transactions. Once the id is removed, Transactions takes over.
    EXPECT_TRUE(Sidebar::isSelected(E::Wallet, s, 7));
    EXPECT_FALSE(Sidebar::isSelected(E::Wallet, s, 8));
    EXPECT_FALSE(Sidebar::isSelected(E::Transactions, s));
    s.walletId.reset();
    EXPECT_TRUE(Sidebar::isSelected(E::Transactions, s));
    s.path = QStringLiteral("/");
    s.slot = 3;
    s.segment = 1;
    // On the home path the slot and then the segment decide: slot 3 with segment 1 is Goals.
    EXPECT_TRUE(Sidebar::isSelected(E::Goals, s));
    EXPECT_FALSE(Sidebar::isSelected(E::Budgets, s));
    EXPECT_FALSE(Sidebar::isSelected(E::Home, s));
    s.slot = 2; // the reserved add slot shows home
    EXPECT_TRUE(Sidebar::isSelected(E::Home, s));
    EXPECT_FALSE(Sidebar::isSelected(E::Help, s));
    // Help comes before the other rules: the slot is still 2, which selected Home a moment ago,
    // yet Home is now off.
    s.helpShown = true;
    EXPECT_TRUE(Sidebar::isSelected(E::Help, s));
    EXPECT_FALSE(Sidebar::isSelected(E::Home, s));
}

TEST(SidebarSelection, WalletEntriesOnlyWithShownWallets)
{
    Sidebar sidebar;
    sidebar.show();
    auto* wallets = sidebar.findChild<QWidget*>(QStringLiteral("sidebarWallets"));
    ASSERT_NE(wallets, nullptr);
    // A sidebar that has been given no wallets keeps the section hidden instead of showing it
    // empty.
    EXPECT_FALSE(wallets->isVisible());
    SidebarState s;
    // The balance arrives as finished text, and the item shows it unchanged on its right.
    s.wallets = {{7, QStringLiteral("MVola"), {}, QStringLiteral("48 500 Ar")}};
    sidebar.setState(s);
    EXPECT_TRUE(wallets->isVisible());
    // The object name carries the wallet's id, which is how one wallet's entry is found among
    // several.
    auto* wallet = sidebar.findChild<SidebarItem*>(QStringLiteral("sidebarWallet-7"));
    ASSERT_NE(wallet, nullptr);
    EXPECT_EQ(wallet->rightText(), QStringLiteral("48 500 Ar"));
    QSignalSpy open(&sidebar, &Sidebar::openPage);
    QTest::mouseClick(wallet, Qt::LeftButton);
    ASSERT_EQ(open.size(), 1);
    // The click only announces a location with the wallet's id in its query; opening it is left to
    // whoever listens to the signal.
    EXPECT_EQ(open.first().first().toString(), QStringLiteral("/transactions?walletId=7"));
    // Emptying the list must hide the section again, so the visibility is worked out at each new
    // state and not only at the first.
    s.wallets.clear();
    sidebar.setState(s);
    EXPECT_FALSE(wallets->isVisible());
}

TEST(ToolbarTexts, GreetingByHourAndName)
{
    // The hours lie on the limits: 11 is still morning, 12 is afternoon and 18 is evening. French
    // has only the evening limit, so 17 gives "Bonjour" and 18 gives "Bonsoir".
    EXPECT_EQ(Toolbar::greeting(11, false), QStringLiteral("Good morning"));
    EXPECT_EQ(Toolbar::greeting(12, false), QStringLiteral("Good afternoon"));
    EXPECT_EQ(Toolbar::greeting(18, false), QStringLiteral("Good evening"));
    EXPECT_EQ(Toolbar::greeting(17, true), QStringLiteral("Bonjour"));
    EXPECT_EQ(Toolbar::greeting(18, true), QStringLiteral("Bonsoir"));
    // The name is trimmed before use. One made only of spaces counts as no name, so the comma goes
    // with it.
    EXPECT_EQ(Toolbar::greetingLine(9, true, QStringLiteral("  Hery ")), QStringLiteral("Bonjour, Hery"));
    EXPECT_EQ(Toolbar::greetingLine(9, true, QStringLiteral("   ")), QStringLiteral("Bonjour"));
    // The French line starts with a capital but keeps the month in lower case, and puts the day
    // before the month; English has the month first.
    EXPECT_EQ(Toolbar::dateLine(QDate(2026, 3, 14), true), QStringLiteral("Samedi 14 mars"));
    EXPECT_EQ(Toolbar::dateLine(QDate(2026, 3, 14), false), QStringLiteral("Saturday, March 14"));
}

TEST(ToolbarOfflineMark, ShownInTheUsersLanguageOnlyWhileTheServerCannotBeReached)
{
    const auto platform = TestPlatform::install();
    // A server of its own: the other tests here leave theirs unreachable.
    const QUrl server(QStringLiteral("http://127.0.0.1:3/wallet/user/1"));
    pointAt(QStringLiteral("http://127.0.0.1:3"));
    Toolbar toolbar;
    toolbar.resize(1280, Toolbar::kHeight);
    toolbar.show();
    auto* mark = toolbar.findChild<QWidget*>(QStringLiteral("toolbarOffline"));
    ASSERT_TRUE(mark);
    // No request has been reported for this server yet, and that does not count as unreachable.
    EXPECT_FALSE(mark->isVisible());

    // The report carries the full address of a request, while the application points at the bare
    // server; the mark has to show all the same.
    ServerReachability::instance().unreachable(server);
    EXPECT_TRUE(mark->isVisible());
    // The toolbar has been given no state yet, and it speaks French until one says otherwise.
    EXPECT_EQ(mark->accessibleName(), QStringLiteral("Serveur injoignable"));
    ToolbarState english;
    english.french = false;
    // The mark is already shown, so a change of language has to rewrite its texts in place.
    toolbar.setState(english);
    EXPECT_EQ(mark->accessibleName(), QStringLiteral("Server unreachable"));
    EXPECT_TRUE(mark->toolTip().startsWith(QStringLiteral("The Zelk server is not answering.")));

    // The tracker is shared by the whole process, so ending on an answer also leaves this server
    // marked as reachable.
    ServerReachability::instance().answered(server);
    EXPECT_FALSE(mark->isVisible());
}

// The slot and search shortcuts close the sheets and dialogs open over the
// pages first, whatever has the focus; Ctrl+N leaves them.
TEST_F(RoutedFrame, ShortcutsCloseEveryOpenSheetAndDialogBeforeActing)
{
    runTask(AuthStorageService().saveUserSession(QStringLiteral("ada@zelk.test"), QStringLiteral("Ada"), 7));
    go(QStringLiteral("/"));
    push(QStringLiteral("/search"));
    KeyboardProbe keys(frame.get());
    // The line edit is the sheet's content, and the dialog is opened from it, so there are two
    // layers over the search page when the shortcut comes.
    auto* note = new QLineEdit;
    QPointer<ZelkSheet> sheet = ZelkSheet::open(note, view->currentPage());
    QPointer<DialogLayer> dialog = DialogLayer::open(new QLineEdit, note);
    ASSERT_TRUE(keys.waitFocusInside(dialog));
    keys.press(Qt::Key_3, Qt::ControlModifier);
    EXPECT_TRUE(ModalLayer::openOn(ModalLayer::hostFor(view)).isEmpty());
    // A closed layer may already be deleted, which turns its guarded pointer null, or may still be
    // on its way out. Both count as closed.
    EXPECT_TRUE(!sheet || sheet->isClosing());
    EXPECT_TRUE(!dialog || dialog->isClosing());
    EXPECT_EQ(slot(), 3);
    // The search page has gone with its layers, so only home is left.
    EXPECT_EQ(router->pages().size(), 1);

    // This time the sheet lies over home, and the shortcut opens a page: the sheet must be closed
    // so that it does not stay over the search.
    ZelkSheet::open(new QLineEdit, view->currentPage());
    keys.press(Qt::Key_F, Qt::ControlModifier);
    EXPECT_TRUE(ModalLayer::openOn(ModalLayer::hostFor(view)).isEmpty());
    EXPECT_EQ(frame->path(), QStringLiteral("/search"));
}

// Ctrl+F opens the search with the focus in its field; Escape first clears
// what it holds, then closes it.
TEST_F(RoutedFrame, TheSearchOverlayTakesTheTypingAndEscapeClearsItThenClosesIt)
{
    go(QStringLiteral("/"));
    KeyboardProbe keys(frame.get());
    keys.press(Qt::Key_F, Qt::ControlModifier);
    TransactionSearchScreen* search = nullptr;
    ASSERT_TRUE(QTest::qWaitFor(
        [&] { return (search = qobject_cast<TransactionSearchScreen*>(view->currentPage())) != nullptr; },
        5000));
    ASSERT_TRUE(keys.waitFocusOn(search->searchField()));
    keys.type(QStringLiteral("taxi"));
    EXPECT_EQ(search->searchField()->text(), QStringLiteral("taxi"));
    EXPECT_EQ(keys.walkTabs(search).report(), "");
    // The walk through the tab stops may leave the focus elsewhere, and Escape clears the text
    // only from the field.
    search->searchField()->setFocus(Qt::TabFocusReason);
    ASSERT_TRUE(keys.waitFocusOn(search->searchField()));
    // "taxi" is in the field, so this Escape only empties it; the path and the focus stay. The
    // next one finds the field empty and closes the search.
    keys.press(Qt::Key_Escape);
    EXPECT_EQ(search->searchField()->text(), QString());
    EXPECT_EQ(frame->path(), QStringLiteral("/search"));
    EXPECT_TRUE(search->searchField()->hasFocus());
    keys.press(Qt::Key_Escape);
    ASSERT_TRUE(QTest::qWaitFor([&] { return frame->path() == QStringLiteral("/"); }, 5000));
    EXPECT_EQ(router->pages().size(), 1);

    // The history's search does the same.
    push(QStringLiteral("/transactions"));
    DesktopTransactionsScreen* history = nullptr;
    ASSERT_TRUE(QTest::qWaitFor(
        [&] { return (history = qobject_cast<DesktopTransactionsScreen*>(view->currentPage())) != nullptr; },
        5000));
    // Given by hand here, whereas Ctrl+F put the focus in the overlay's field by itself.
    history->searchField()->setFocus(Qt::TabFocusReason);
    ASSERT_TRUE(keys.waitFocusOn(history->searchField()));
    keys.type(QStringLiteral("loyer"));
    keys.press(Qt::Key_Escape);
    EXPECT_EQ(history->searchField()->text(), QString());
    EXPECT_EQ(frame->path(), QStringLiteral("/transactions"));
    keys.press(Qt::Key_Escape);
    ASSERT_TRUE(QTest::qWaitFor([&] { return frame->path() == QStringLiteral("/"); }, 5000));
}

// An expense typed into its form is not thrown away by the frame's navigation
// without a word: every way out through the frame asks first. "Keep editing"
// (what Enter gives) returns to the form as it was; "Leave" goes on. A form
// with nothing typed leaves at once, and Escape stays a chosen cancel.
TEST_F(RoutedFrame, LeavingAFormThatHoldsTypedInputThroughTheFrameAsksFirst)
{
    runTask(AuthStorageService().saveUserSession(QStringLiteral("ada@zelk.test"), QStringLiteral("Ada"), 7));
    go(QStringLiteral("/"));
    KeyboardProbe keys(frame.get());
    // Gives null when the page or its focus does not come in time, because a fatal check cannot be
    // used in a lambda that returns a value; the callers assert on the result. Waiting for the
    // focus makes sure that the keys typed next reach the amount.
    const auto openExpense = [&]() -> ExpenseForm* {
        push(QStringLiteral("/add-expense"));
        AddExpenseScreen* page = nullptr;
        if (!QTest::qWaitFor(
                [&] { return (page = qobject_cast<AddExpenseScreen*>(view->currentPage())) != nullptr; },
                5000) ||
            !keys.waitFocusOn(page->expenseForm()->amountField()->field()))
            return nullptr;
        return page->expenseForm();
    };
    // Searches the open layers at each call and gives null when the question is not among them, so
    // no pointer to a closed dialog is kept between steps.
    const auto question = [&]() -> ConfirmDialog* {
        for (ModalLayer* layer : ModalLayer::openOn(ModalLayer::hostFor(view))) {
            if (auto* dialog = qobject_cast<ConfirmDialog*>(layer->panel());
                dialog && dialog->objectName() == QStringLiteral("leaveQuestion"))
                return dialog;
        }
        return nullptr;
    };
    // Null when another page is on top. Comparing the result with the form opened first shows that
    // it is the same form and not one built again.
    const auto shownForm = [&]() -> ExpenseForm* {
        auto* page = qobject_cast<AddExpenseScreen*>(view->currentPage());
        return page ? page->expenseForm() : nullptr;
    };
    const auto amount = [](ExpenseForm* form) {
        return form->amountField()->text().remove(QChar(' ')).remove(QChar(0x202F));
    };

    ASSERT_NE(openExpense(), nullptr);
    keys.press(Qt::Key_F, Qt::ControlModifier);
    EXPECT_EQ(question(), nullptr) << "nothing typed: no question";
    EXPECT_EQ(frame->path(), QStringLiteral("/search"));

    // Leaves the search, so the next form is opened over home with slot 0, the state that the loop
    // compares with.
    go(QStringLiteral("/"));
    ExpenseForm* form = openExpense();
    ASSERT_NE(form, nullptr);
    keys.type(QStringLiteral("4500"));
    struct WayOut {
        const char* name;
        std::function<void()> take;
    };
    // The actions capture the test's locals by reference, so the list must not outlive this test's
    // body.
    const std::vector<WayOut> waysOut{
        {"Ctrl+F", [&] { keys.press(Qt::Key_F, Qt::ControlModifier); }},
        {"Ctrl+1", [&] { keys.press(Qt::Key_1, Qt::ControlModifier); }},
        {"Ctrl+2", [&] { keys.press(Qt::Key_2, Qt::ControlModifier); }},
        {"Ctrl+3", [&] { keys.press(Qt::Key_3, Qt::ControlModifier); }},
        {"Ctrl+4", [&] { keys.press(Qt::Key_4, Qt::ControlModifier); }},
        {"sidebar", [&] { QTest::mouseClick(item(DeskTutorialKeys::navTransactions), Qt::LeftButton); }},
        {"sidebar's help", [&] { QTest::mouseClick(item(DeskTutorialKeys::navHelp), Qt::LeftButton); }},
        {"toolbar's search",
         [&] {
             QTest::mouseClick(frame->toolbar()->findChild<QAbstractButton*>(DeskTutorialKeys::toolbarSearch),
                               Qt::LeftButton);
         }},
    };
    // Each round relies on the one before having put everything back: the same form, path, amount
    // and slot.
    for (const WayOut& way : waysOut) {
        SCOPED_TRACE(way.name);
        way.take();
        ASSERT_TRUE(QTest::qWaitFor([&] { return question() != nullptr; }, 5000));
        EXPECT_EQ(question()->titleLabel()->text(), QStringLiteral("Quitter sans enregistrer ?"));
        EXPECT_EQ(question()->messageLabel()->text(), QStringLiteral("Ce que vous avez saisi sera perdu."));
        EXPECT_EQ(question()->cancelButton()->text(), QStringLiteral("Continuer la saisie"));
        EXPECT_EQ(question()->confirmButton()->text(), QStringLiteral("Quitter"));
        // A second request while the question shows asks nothing more.
        keys.press(Qt::Key_3, Qt::ControlModifier);
        EXPECT_EQ(ModalLayer::openOn(ModalLayer::hostFor(view)).size(), 1);
        // The focus starts on the button that keeps the form, so an Enter pressed by habit loses
        // nothing.
        EXPECT_TRUE(keys.waitFocusOn(question()->cancelButton())) << KeyboardProbe::focusName();
        keys.press(Qt::Key_Return);
        ASSERT_TRUE(QTest::qWaitFor([&] { return question() == nullptr; }, 5000));
        EXPECT_EQ(shownForm(), form);
        EXPECT_EQ(frame->path(), QStringLiteral("/add-expense"));
        EXPECT_EQ(amount(form), QStringLiteral("4500"));
        // Both the way out and the extra Ctrl+3 were held back, so neither may have changed the
        // slot behind the question.
        EXPECT_EQ(slot(), 0);
    }
    // The keys go on where they were.
    ASSERT_TRUE(keys.waitFocusOn(form->amountField()->field()));
    // The focus and the caret are back at the end of the amount, so "4500" and "0" give "45000".
    keys.type(QStringLiteral("0"));
    EXPECT_EQ(amount(form), QStringLiteral("45000"));

    keys.press(Qt::Key_3, Qt::ControlModifier);
    ASSERT_TRUE(QTest::qWaitFor([&] { return question() != nullptr; }, 5000));
    // Agreeing carries out the request that was waiting: the form goes and the Ctrl+3 asked for
    // earlier selects slot 3.
    QTest::mouseClick(question()->confirmButton(), Qt::LeftButton);
    ASSERT_TRUE(QTest::qWaitFor([&] { return frame->path() == QStringLiteral("/") && slot() == 3; }, 5000));
    EXPECT_EQ(router->pages().size(), 1);

    // Escape closes a form that holds input without a question.
    form = openExpense();
    ASSERT_NE(form, nullptr);
    keys.type(QStringLiteral("12"));
    keys.press(Qt::Key_Escape);
    ASSERT_TRUE(QTest::qWaitFor([&] { return frame->path() == QStringLiteral("/"); }, 5000));
    EXPECT_EQ(question(), nullptr);
}
