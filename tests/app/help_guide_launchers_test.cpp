// The help guides' "show me" buttons as the application joins them, from the
// help center over the main view against the stand-in server: a guide that
// pushes a route, one that opens a form in a sheet, and one that shows a
// slot of the main navigation; each closes the help center and plays the
// tour of what it opened.
#include "app/feature_links.h"
#include "app/router/main_navigation_screen.h"
#include "core/localization/localization_notifier.h"
#include "features/budget/screens/create_budget_screen.h"
#include "features/transactions/screens/add_expense_screen.h"
#include "features/tutorial/screens/help_center_screen.h"
#include "features/tutorial/screens/help_guide_screen.h"
#include "features/tutorial/services/tutorial_service.h"
#include "features/tutorial/widgets/help_guide_row.h"
#include "features/tutorial/widgets/tutorial_overlay.h"
#include "support/platform_doubles.h"
#include "support/qt_printers.h"
#include "support/routed_window.h"
#include "support/signed_in.h"
#include "ui/navigation/forget_push.h"
#include "ui/navigation/route_table.h"
#include "ui/navigation/selected_bottom_nav_index_provider.h"
#include "ui/theme/motion.h"

#include <QLocale>
#include <QPushButton>
#include <QTest>
#include <gtest/gtest.h>

namespace {
class HelpGuideLaunchers : public testing::Test, protected RoutedWindow {
  protected:
    void SetUp() override
    {
        Motion::setReduced(true);
        QLocale::setDefault(QLocale(QLocale::French));
        signInToStandIn();
        platform->preferences->values.insert(LocalizationNotifier::kLanguageKey, QStringLiteral("fr"));
        ProviderContainer::setCurrent(std::make_shared<ProviderContainer>());
        FeatureLinks::install(ProviderContainer::current());
        ProviderContainer::current().overrideWith(
            routerProvider, [](Ref&) { return std::make_shared<Router>(appRoutes(), QStringLiteral("/")); });
        TutorialService::instance().setShowDelay(std::chrono::milliseconds(10));
        // Only the guides' replays play: the main view's first tour stays out of the way.
        TutorialService::instance().setEnabled(false);
        ASSERT_TRUE(showRouter());
        // The splash opens first and hands over to the main view, where the
        // user opens the help center.
        ASSERT_TRUE(
            QTest::qWaitFor([&] { return qobject_cast<MainNavigationScreen*>(page()) != nullptr; }, 10000));
    }
    void TearDown() override
    {
        window.reset();
        ProviderContainer::setCurrent(nullptr);
        Motion::setReduced(false);
    }

    // The help center pushed over the main view, then the guide's show-me button clicked.
    void showMe(const QString& guideId)
    {
        forgetPush(
            router->pushPage(QStringLiteral("settings-page"),
                             [](const RouteMatch&, Router&) -> QWidget* { return new HelpCenterScreen; }));
        HelpCenterScreen* help = nullptr;
        ASSERT_TRUE(QTest::qWaitFor(
            [&] { return (help = qobject_cast<HelpCenterScreen*>(page())) != nullptr; }, 5000));
        auto* row = help->findChild<HelpGuideRow*>(QStringLiteral("helpGuideRow_") + guideId);
        ASSERT_NE(row, nullptr);
        row->click();
        ASSERT_NE(help->guidePage(), nullptr);
        ASSERT_NE(help->guidePage()->showMeButton(), nullptr);
        help->guidePage()->showMeButton()->click();
    }
    // The tour on screen once it shows and has lit its first step, or none.
    TutorialOverlay* shownTour()
    {
        TutorialOverlay* overlay = nullptr;
        const bool lit = QTest::qWaitFor(
            [&] {
                const QList<ModalLayer*> layers = ModalLayer::openOn(window.get());
                overlay = layers.isEmpty() ? nullptr : qobject_cast<TutorialOverlay*>(layers.last());
                return overlay != nullptr && !overlay->isMoving();
            },
            10000);
        return lit ? overlay : nullptr;
    }
    // Whether a tour shows; it is then closed.
    bool tourPlays()
    {
        TutorialOverlay* overlay = shownTour();
        if (overlay)
            QTest::keyClick(overlay, Qt::Key_Escape);
        return overlay != nullptr;
    }

    std::shared_ptr<TestPlatform> platform = TestPlatform::install();
};
} // namespace

TEST_F(HelpGuideLaunchers, ARouteGuidePushesItsPageOverTheMainViewAndPlaysItsTour)
{
    ASSERT_NO_FATAL_FAILURE(showMe(QStringLiteral("add_expense")));
    ASSERT_TRUE(QTest::qWaitFor([&] { return qobject_cast<AddExpenseScreen*>(page()) != nullptr; }, 5000));
    EXPECT_EQ(router->pages().size(), 2) << "the help center has closed";
    EXPECT_EQ(router->location(), QStringLiteral("/add-expense"));
    EXPECT_TRUE(tourPlays());
}

TEST_F(HelpGuideLaunchers, AFormGuideOpensTheFormInASheetOverTheMainViewAndPlaysItsTour)
{
    ASSERT_NO_FATAL_FAILURE(showMe(QStringLiteral("budget_create")));
    ASSERT_TRUE(QTest::qWaitFor([&] { return sheet<CreateBudgetScreen>() != nullptr; }, 5000));
    EXPECT_LE(sheet<CreateBudgetScreen>()->width(), 620);
    EXPECT_EQ(router->pages().size(), 1) << "the help center has closed";
    // The wizard's controls carry the names its tour looks for: each step lights its control.
    TutorialOverlay* tour = shownTour();
    ASSERT_NE(tour, nullptr);
    QStringList unlit;
    for (int i = 0; i < tour->stepCount(); ++i) {
        ASSERT_TRUE(QTest::qWaitFor([&] { return !tour->isMoving() && tour->index() == i; }, 5000));
        if (!tour->step().target.isEmpty() && !tour->spotlight())
            unlit.append(tour->step().target);
        if (i + 1 < tour->stepCount())
            tour->next();
    }
    EXPECT_EQ(unlit, QStringList());
    EXPECT_EQ(tour->step().target, QStringLiteral("tuto-create-budget-next"));
    QTest::keyClick(tour, Qt::Key_Escape);
}

TEST_F(HelpGuideLaunchers, ATabGuideShowsItsSlotAndPlaysItsTour)
{
    ASSERT_NO_FATAL_FAILURE(showMe(QStringLiteral("preferences")));
    ASSERT_TRUE(QTest::qWaitFor([&] { return router->pages().size() == 1; }, 5000))
        << "the help center has closed";
    EXPECT_EQ(ProviderContainer::current().read(selectedBottomNavIndexProvider), 4);
    EXPECT_TRUE(tourPlays());
}
