// The app with its server gone and back, as a person meets it: signed in on
// home, the stand-in stopped, the expense form and the budgets opened, then the
// stand-in started again on the same port; nothing is clicked to recover.
#include "app/main_app.h"
#include "core/config/app_config.h"
#include "core/localization/localization_notifier.h"
#include "core/services/user_cache_keys.h"
#include "features/transactions/providers/transaction_category_providers.h"
#include "features/transactions/screens/add_expense_screen.h"
#include "features/transactions/screens/entry_choice_sheet.h"
#include "features/transactions/screens/entry_selector.h"
#include "features/transactions/screens/expense_form.h"
#include "features/transactions/services/transaction_api_service.h"
#include "features/transactions/services/transaction_category_cache.h"
#include "support/platform_doubles.h"
#include "support/signed_in.h"
#include "support/stand_in_server.h"
#include "ui/navigation/planning_segment_provider.h"
#include "ui/navigation/forget_push.h"
#include "ui/navigation/route_table.h"
#include "ui/navigation/router.h"
#include "ui/navigation/router_provider.h"
#include "ui/navigation/router_view.h"
#include "ui/navigation/selected_bottom_nav_index_provider.h"
#include "ui/theme/motion.h"
#include "ui/widgets/zelk_sheet.h"

#include <QDate>
#include <QJsonArray>
#include <QTest>
#include <gtest/gtest.h>

namespace {
class ServerOffline : public testing::Test {
  protected:
    void SetUp() override
    {
        token = signInToStandIn();
        // The tests compare French texts, such as the accessible name of the offline mark, so the
        // language is fixed before the application starts.
        platform->preferences->values.insert(LocalizationNotifier::kLanguageKey, QStringLiteral("fr"));
        Motion::setReduced(true);
        // These caches are static and outlive a test; lists left by an earlier one would hide what
        // the application does without its server.
        TransactionApiService::clearMemoryCaches();
        ProviderContainer::setCurrent(std::make_shared<ProviderContainer>());
        ProviderContainer::current().overrideWith(
            routerProvider, [](Ref&) { return std::make_shared<Router>(appRoutes(), QStringLiteral("/")); });
    }
    void TearDown() override
    {
        // A test may end with the server stopped, by design or at a failed ASSERT. The server is
        // shared, so it is started again for whichever test comes next.
        if (!server.isRunning())
            server.start();
        // The application goes before the container it was built on, so that its widgets do not
        // outlive the current providers.
        app.reset();
        ProviderContainer::setCurrent(nullptr);
        Motion::setReduced(false);
    }

    void openApp()
    {
        app = std::make_unique<MainApp>();
        app->resize(1280, 820);
        app->show();
        app->activateWindow();
        (void)QTest::qWaitForWindowActive(app.get());
        router = ProviderContainer::current().read(routerProvider);
    }
    // A budget of this month on the server, in the expense category 2.
    void createBudget(const QString& name)
    {
        const QDate today = QDate::currentDate();
        // The period covers the whole current month: the last day is the first plus one month
        // minus one day, so 1 February 2026 gives 1 March and then 28 February.
        const QDate first(today.year(), today.month(), 1);
        const QJsonObject body{{"name", name},
                               {"walletId", "1"},
                               {"walletIds", QJsonArray{1}},
                               {"categoryId", "2"},
                               {"montant", 200000},
                               {"periode", "monthly"},
                               {"dateDebut", first.toString(Qt::ISODate)},
                               {"dateFin", first.addMonths(1).addDays(-1).toString(Qt::ISODate)},
                               {"alertePourcentage", 80}};
        const ServerReply created = server.call("POST", QStringLiteral("/budget"), body, token);
        ASSERT_EQ(created.status, 201) << created.body.toStdString();
    }

    QWidget* offlineMark() const { return app->findChild<QWidget*>(QStringLiteral("toolbarOffline")); }
    // A mark that does not exist and one that is hidden both mean that nothing is shown.
    bool offlineShown() const
    {
        QWidget* mark = offlineMark();
        return mark && mark->isVisible();
    }
    // Waits until the pushed page is the current one and visible, and gives null after 10 seconds
    // without it, so callers assert the result before using it.
    ExpenseForm* openExpenseForm()
    {
        forgetPush(router->push(QStringLiteral("/add-expense")));
        AddExpenseScreen* page = nullptr;
        (void)QTest::qWaitFor(
            [&] {
                page = qobject_cast<AddExpenseScreen*>(app->routerView()->currentPage());
                return page && page->isVisible();
            },
            10000);
        return page ? page->expenseForm() : nullptr;
    }
    // The rows of the category picker, opened as a person opens it.
    int pickerRows(ExpenseForm* form)
    {
        form->categorySelector()->click();
        ZelkSheet* sheet = nullptr;
        (void)QTest::qWaitFor(
            [&] {
                sheet = app->findChild<ZelkSheet*>();
                return sheet && sheet->content() && sheet->content()->isVisible();
            },
            5000);
        auto* panel = sheet ? qobject_cast<EntryChoiceSheet*>(sheet->content()) : nullptr;
        // -1 says that the picker never opened, as distinct from 0 for a picker without rows; both
        // fail the callers' check for at least 2.
        const int rows = panel ? int(panel->rows().size()) : -1;
        // The sheet is closed and its removal awaited, so that a later call cannot find this one
        // and count its rows.
        if (sheet)
            sheet->pop();
        (void)QTest::qWaitFor([&] { return !app->findChild<ZelkSheet*>(); }, 5000);
        return rows;
    }
    // Several widgets may carry the same name, and one of them may be hidden; the first visible
    // one is returned, or null.
    QWidget* visible(const QString& name) const
    {
        for (QWidget* widget : app->findChildren<QWidget*>(name)) {
            if (widget->isVisible())
                return widget;
        }
        return nullptr;
    }

    StandInServer& server = StandInServer::shared();
    // Set as the fixture is constructed, before SetUp runs, so the test platform is already
    // installed when SetUp signs in and writes the language preference.
    std::shared_ptr<TestPlatform> platform = TestPlatform::install();
    QString token;
    std::unique_ptr<MainApp> app;
    std::shared_ptr<Router> router;
};
} // namespace

TEST_F(ServerOffline, TheAppSaysSoKeepsRecordingAndRecoversByItself)
{
    openApp();
    // Home, signed in: the app keeps what it needs for later.
    ASSERT_TRUE(QTest::qWaitFor(
        [] { return TransactionCategoryCache::load(1, QStringLiteral("expense")).has_value(); }, 15000));
    EXPECT_FALSE(offlineShown());

    // Stopped only after the wait above has seen the expense categories of user 1 in the cache:
    // the offline picker further down depends on them.
    server.stop();
    ASSERT_TRUE(QTest::qWaitFor([&] { return offlineShown(); }, 15000)) << "the lost link says so";
    EXPECT_EQ(offlineMark()->accessibleName(), QStringLiteral("Serveur injoignable"));

    ExpenseForm* form = openExpenseForm();
    ASSERT_TRUE(form);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !form->categories().isEmpty(); }, 10000));
    EXPECT_GE(pickerRows(form), 2) << "categories can be picked offline";
    router->go(QStringLiteral("/"));

    // The budgets were never loaded: the page can only say it could not load them.
    openPlanningSection(ProviderContainer::current(), 0);
    ASSERT_TRUE(QTest::qWaitFor([&] { return visible(QStringLiteral("planningLoadError")); }, 15000));
    EXPECT_TRUE(offlineShown());

    server.start();
    // No input is sent after the start, so the list can only come from the application trying
    // again. The empty state is expected because this test creates no budget.
    ASSERT_TRUE(QTest::qWaitFor([&] { return visible(QStringLiteral("budgetsEmpty")); }, 20000))
        << "the budgets reload without a click";
    EXPECT_EQ(visible(QStringLiteral("planningLoadError")), nullptr);
    EXPECT_TRUE(QTest::qWaitFor([&] { return !offlineShown(); }, 5000));
}

TEST_F(ServerOffline, BudgetsSeenBeforeStayShownOffline)
{
    // Created before the application opens, so that the first load of the budgets already finds
    // it.
    createBudget(QStringLiteral("Courses du mois"));
    openApp();
    openPlanningSection(ProviderContainer::current(), 0);
    ASSERT_TRUE(QTest::qWaitFor([&] { return visible(QStringLiteral("budgetName")); }, 15000));
    // Leaves the budgets, by route and by section, so that they are opened anew once the server is
    // gone and not simply left on screen.
    router->go(QStringLiteral("/"));
    ProviderContainer::current().notifier(selectedBottomNavIndexProvider)->set(0);

    server.stop();
    ASSERT_TRUE(QTest::qWaitFor([&] { return offlineShown(); }, 15000));
    openPlanningSection(ProviderContainer::current(), 0);
    // Leaves time for a reload to fail: an error that replaced the kept budget would show by now,
    // where an immediate check could pass too early.
    QTest::qWait(500);
    EXPECT_TRUE(visible(QStringLiteral("budgetName")));
    EXPECT_EQ(visible(QStringLiteral("planningLoadError")), nullptr);
}

TEST_F(ServerOffline, AnEmptyCategoryPickerFillsWhenTheServerIsBack)
{
    openApp();
    ASSERT_TRUE(QTest::qWaitFor(
        [] { return TransactionCategoryCache::load(1, QStringLiteral("expense")).has_value(); }, 15000));
    // The kept lists lost (a cache that did not read is dropped) and none in memory any more.
    platform->preferences->values.remove(UserCacheKeys::forUser(UserCacheKeys::kTransactionCategories, 1));
    // The provider must be gone as well as the stored list. While it exists it may still hold the
    // categories, and the form would then open filled. Both are cleared before the server stops.
    ASSERT_TRUE(QTest::qWaitFor(
        [] { return !ProviderContainer::current().exists(expenseCategoriesProvider); }, 5000));
    server.stop();
    ExpenseForm* form = openExpenseForm();
    ASSERT_TRUE(form);
    ASSERT_TRUE(QTest::qWaitFor([&] { return offlineShown(); }, 15000));
    QTest::qWait(300);
    EXPECT_TRUE(form->categories().isEmpty());

    server.start();
    // The same form pointer is polled throughout, so the categories have to arrive in the form
    // opened offline.
    EXPECT_TRUE(QTest::qWaitFor([&] { return !form->categories().isEmpty(); }, 20000))
        << "the open form gets its categories without being reopened";
    EXPECT_GE(pickerRows(form), 2);
}
