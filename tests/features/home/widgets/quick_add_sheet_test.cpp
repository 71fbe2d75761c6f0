// The quick-add chooser over a routed page, with the goals of the stand-in
// server: each choice opens its entry page or the goal flow.
#include "core/platform/crash_hooks.h"
#include "core/providers/provider_container.h"
#include "features/goals/providers/goals_providers.h"
#include "features/home/services/home_pages.h"
#include "features/home/widgets/goal_picker_sheet.h"
#include "features/home/widgets/quick_add_sheet.h"
#include "support/keyboard_probe.h"
#include "support/layer_host.h"
#include "support/qt_printers.h"
#include "support/run_task.h"
#include "support/signed_in.h"
#include "support/stand_in_server.h"
#include "ui/navigation/router.h"
#include "ui/navigation/router_provider.h"
#include "ui/navigation/router_view.h"
#include "ui/theme/motion.h"
#include "ui/widgets/floating_message_bar.h"

#include <QApplication>
#include <QTest>
#include <gtest/gtest.h>

namespace {
class RecordingPages : public HomePages {
  public:
    QCoro::Task<std::optional<Goal>> reserveForGoal(QWidget*, Goal goal) override
    {
        reserved << goal.name;
        co_return reserves ? std::optional<Goal>(goal) : std::nullopt;
    }
    QStringList reserved;
    bool reserves = true;
};

class QuickAdd : public testing::Test {
  protected:
    void SetUp() override
    {
        token = signInToStandIn();
        container = std::make_shared<ProviderContainer>();
        container->overrideWith(homePagesProvider,
                                [this](Ref&) -> std::shared_ptr<HomePages> { return pages; });
        ProviderContainer::setCurrent(container);
        router = container->read(routerProvider);
        router->go(QStringLiteral("/wallets"));
        view = std::make_unique<RouterView>(router, &host.window);
        view->resize(host.window.size());
        view->show();
    }
    void TearDown() override
    {
        FloatingMessageBar::hideAll(&host.window);
        view.reset();
        server.reset();
        ProviderContainer::setCurrent(std::make_shared<ProviderContainer>());
    }
    QuickAddSheet* open()
    {
        // The pointer away from the rows, so that no row takes the highlight when the sheet appears.
        QTest::mouseMove(&host.window, QPoint(2, 2));
        startDetached(showQuickAddSheet(view.get()));
        QuickAddSheet* sheet = nullptr;
        EXPECT_TRUE(QTest::qWaitFor([&] { return (sheet = host.window.findChild<QuickAddSheet*>()); }, 5000));
        QTest::qWait(20);
        return sheet;
    }
    bool closed() const { return host.window.findChild<QuickAddSheet*>() == nullptr; }
    void goal(const QString& name, std::optional<QString> deadline = std::nullopt)
    {
        QJsonObject body{{"name", name},
                         {"icon", "flag"},
                         {"kind", "savings"},
                         {"targetAmount", 100000},
                         {"devise", "MGA"}};
        if (deadline)
            body.insert("deadline", *deadline);
        EXPECT_EQ(server.call("POST", QStringLiteral("/goals"), body, token).status, 201);
    }

    LayerHost host;
    StandInServer& server = StandInServer::shared();
    QString token;
    std::shared_ptr<RecordingPages> pages = std::make_shared<RecordingPages>();
    std::shared_ptr<ProviderContainer> container;
    std::shared_ptr<Router> router;
    std::unique_ptr<RouterView> view;
};
} // namespace

TEST_F(QuickAdd, KeysAndClicksOpenTheChosenEntryPage)
{
    const struct {
        const char* name;
        std::function<void(QuickAddSheet*)> act;
        const char* location;
    } cases[] = {
        {"Enter at once", [](QuickAddSheet* s) { QTest::keyClick(s, Qt::Key_Return); }, "/add-expense"},
        {"digit 3", [](QuickAddSheet* s) { QTest::keyClick(s, Qt::Key_3); }, "/add-transfer"},
        {"down, down, keypad Enter",
         [](QuickAddSheet* s) {
             QTest::keyClick(s, Qt::Key_Down);
             QTest::keyClick(s, Qt::Key_Down);
             QTest::keyClick(s, Qt::Key_Down);
             QTest::keyClick(s, Qt::Key_Up);
             QTest::keyClick(s, Qt::Key_Enter, Qt::KeypadModifier);
         },
         "/add-transfer"},
        {"mouse over the income row, then Enter",
         [](QuickAddSheet* s) {
             QTest::mouseMove(s->row(1));
             QTest::keyClick(s, Qt::Key_Return);
         },
         "/add-income"},
        {"click on the income row", [](QuickAddSheet* s) { QTest::mouseClick(s->row(1), Qt::LeftButton); },
         "/add-income"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        router->go(QStringLiteral("/wallets"));
        QuickAddSheet* sheet = open();
        ASSERT_NE(sheet, nullptr);
        c.act(sheet);
        EXPECT_TRUE(
            QTest::qWaitFor([&] { return router->location() == QString::fromLatin1(c.location); }, 5000))
            << router->location().toStdString();
        EXPECT_TRUE(QTest::qWaitFor([&] { return closed(); }, 5000));
    }
}

TEST_F(QuickAdd, TheKeyboardReachesTheChooserAsSoonAsItOpens)
{
    // Keys go where the focus is, as a user's do: with and without the entrance animation.
    const auto press = [](Qt::Key key) {
        QWidget* focused = QApplication::focusWidget();
        ASSERT_NE(focused, nullptr);
        QTest::keyClick(focused, key);
    };
    for (const bool reduced : {true, false}) {
        SCOPED_TRACE(reduced ? "reduced motion" : "animated");
        Motion::setReduced(reduced);
        router->go(QStringLiteral("/wallets"));
        QuickAddSheet* sheet = open();
        ASSERT_NE(sheet, nullptr);
        press(Qt::Key_Down);
        EXPECT_EQ(sheet->highlighted(), 1);
        press(Qt::Key_Return);
        EXPECT_TRUE(
            QTest::qWaitFor([&] { return router->location() == QStringLiteral("/add-income"); }, 5000));
        EXPECT_TRUE(QTest::qWaitFor([&] { return closed(); }, 5000));
    }
    Motion::setReduced(true);
}

// The rows themselves take the focus (never the sheet around them): the first
// on opening, the next with the arrows or the pointer, and Enter opens the one
// that has it.
TEST_F(QuickAdd, TheFocusOpensOnTheFirstRowAndEnterOpensTheRowThatHasIt)
{
    host.window.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&host.window));
    KeyboardProbe keys(&host.window);
    QuickAddSheet* sheet = open();
    ASSERT_NE(sheet, nullptr);
    ASSERT_TRUE(keys.waitFocusOn(sheet->row(0))) << KeyboardProbe::focusName();
    const KeyboardProbe::Walk walk = keys.walkTabs(sheet);
    EXPECT_EQ(walk.report(), "");
    EXPECT_EQ(walk.stops, (QList<QWidget*>{sheet->row(1), sheet->row(2), sheet->row(3)})) << walk.path();

    ASSERT_TRUE(keys.waitFocusOn(sheet->row(0))) << KeyboardProbe::focusName();
    const struct {
        Qt::Key key;
        int row;
    } moves[] = {{Qt::Key_Down, 1}, {Qt::Key_End, 3}, {Qt::Key_Up, 2}, {Qt::Key_Home, 0}};
    for (const auto& move : moves) {
        keys.press(move.key);
        EXPECT_EQ(KeyboardProbe::focus(), sheet->row(move.row)) << KeyboardProbe::focusName();
        EXPECT_EQ(sheet->highlighted(), move.row);
        EXPECT_TRUE(DeskFocusRing::shows(sheet->row(move.row)));
    }
    // The pointer highlights a row: Enter opens that one, not the one the keys left.
    QTest::mouseMove(sheet->row(2));
    ASSERT_TRUE(keys.waitFocusOn(sheet->row(2))) << KeyboardProbe::focusName();
    keys.press(Qt::Key_Return);
    EXPECT_TRUE(QTest::qWaitFor([&] { return router->location() == QStringLiteral("/add-transfer"); }, 5000))
        << router->location().toStdString();
    EXPECT_TRUE(QTest::qWaitFor([&] { return closed(); }, 5000));
}

TEST_F(QuickAdd, ArrowsWrapAndOtherKeysDoNothing)
{
    QuickAddSheet* sheet = open();
    ASSERT_NE(sheet, nullptr);
    QTest::keyClick(sheet, Qt::Key_Up);
    EXPECT_EQ(sheet->highlighted(), 3);
    QTest::keyClick(sheet, Qt::Key_Down);
    EXPECT_EQ(sheet->highlighted(), 0);
    QTest::keyClick(sheet, Qt::Key_2, Qt::KeypadModifier);
    QTest::keyClick(sheet, Qt::Key_A);
    QCoreApplication::processEvents();
    EXPECT_FALSE(closed());
    QTest::keyClick(sheet, Qt::Key_Escape);
    EXPECT_TRUE(QTest::qWaitFor([&] { return closed(); }, 5000));
    QTest::qWait(100);
    EXPECT_EQ(router->location(), QStringLiteral("/wallets"));
}

TEST_F(QuickAdd, WithoutAnActiveGoalTheGoalRowLeadsToTheGoalsPage)
{
    QuickAddSheet* sheet = open();
    ASSERT_NE(sheet, nullptr);
    ASSERT_TRUE(QTest::qWaitFor([&] { return container->read(goalsProvider).hasLoaded; }, 5000));
    EXPECT_EQ(sheet->goalSubtitle(), QStringLiteral("Créer un objectif pour mettre de côté"));
    QTest::keyClick(sheet, Qt::Key_4);
    EXPECT_TRUE(QTest::qWaitFor([&] { return router->location() == QStringLiteral("/goals"); }, 5000));
    EXPECT_TRUE(pages->reserved.isEmpty());
}

TEST_F(QuickAdd, OneGoalOpensItsAllocationAtOnceAndSeveralAreOfferedInOrder)
{
    goal(QStringLiteral("Moto"));
    // The wallets page below reads the goals too, possibly from the previous case's cache.
    runTask(container->notifier(goalsProvider)->refresh());
    QuickAddSheet* sheet = open();
    ASSERT_TRUE(QTest::qWaitFor([&] { return container->read(goalsProvider).hasLoaded; }, 5000));
    EXPECT_EQ(sheet->goalSubtitle(), QStringLiteral("Mettre de côté sans déplacer l'argent"));
    QTest::keyClick(sheet, Qt::Key_4);
    ASSERT_TRUE(QTest::qWaitFor([&] { return pages->reserved == QStringList{"Moto"}; }, 5000));
    ASSERT_TRUE(QTest::qWaitFor([&] { return FloatingMessageBar::current(view.get()) != nullptr; }, 5000));
    EXPECT_EQ(FloatingMessageBar::current(view.get())->text(),
              QStringLiteral("Argent réservé pour « Moto »."));

    goal(QStringLiteral("Voyage"), QStringLiteral("2026-12-01"));
    runTask(container->notifier(goalsProvider)->refresh());
    FloatingMessageBar::hideAll(&host.window);
    pages->reserves = false;
    sheet = open();
    QTest::keyClick(sheet, Qt::Key_4);
    GoalPickerSheet* picker = nullptr;
    ASSERT_TRUE(QTest::qWaitFor([&] { return (picker = host.window.findChild<GoalPickerSheet*>()); }, 5000));
    ASSERT_EQ(picker->cards().size(), 2);
    // The goal with a deadline first.
    QTest::mouseClick(picker->cards().at(0), Qt::LeftButton);
    ASSERT_TRUE(QTest::qWaitFor([&] { return pages->reserved.size() == 2; }, 5000));
    EXPECT_EQ(pages->reserved.last(), QStringLiteral("Voyage"));
    QTest::qWait(100);
    EXPECT_EQ(FloatingMessageBar::current(view.get()), nullptr); // nothing reserved, nothing said
}

TEST(GoalPicker, DetailLineMasksAmountsButKeepsTheProgress)
{
    Goal goal;
    goal.devise = QStringLiteral("MGA");
    goal.allocated = 25000;
    goal.targetAmount = 100000;
    const struct {
        double progress;
        const char* percent;
    } cases[] = {{1.2, "100 %"}, {0.999, "99 %"}, {0.25, "25 %"}};
    for (const auto& c : cases) {
        goal.progress = c.progress;
        EXPECT_EQ(GoalPickerSheet::detailLine(goal, false),
                  QStringLiteral("25 000 MGA / 100 000 MGA · ") + QString::fromUtf8(c.percent));
        EXPECT_EQ(GoalPickerSheet::detailLine(goal, true),
                  QStringLiteral("•••••• / •••••• · ") + QString::fromUtf8(c.percent));
    }
}
