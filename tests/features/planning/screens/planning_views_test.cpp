// The planning tab's desktop views against the stand-in server: the budgets
// view's figures, filter, cards and recount, the goals view's figures and
// archived goals, the subscriptions view's figures and tables, each view's
// failed first load with its retry, the tab's segments and tours, and what
// the views hide without the links to the budget, goals and subscriptions pages.
#include "app/feature_links.h"
#include "core/platform/crash_hooks.h"
#include "core/providers/hide_amounts_notifier.h"
#include "features/ask_zelk/services/ask_zelk_links.h"
#include "features/budget/providers/active_budgets.h"
#include "features/budget/providers/budget_providers.h"
#include "features/budget/screens/budget_detail_screen.h"
#include "features/budget/screens/budget_history_screen.h"
#include "features/budget/screens/create_budget_screen.h"
#include "features/budget/utils/budget_tutorial_keys.h"
#include "features/goals/screens/goal_detail_screen.h"
#include "features/goals/screens/goal_form_screen.h"
#include "features/planning/screens/desktop_budgets_view.h"
#include "features/planning/screens/desktop_goals_view.h"
#include "features/planning/screens/desktop_subscriptions_view.h"
#include "features/planning/screens/planning_screen.h"
#include "features/planning/services/planning_links.h"
#include "features/planning/widgets/planning_kpi_strip.h"
#include "features/subscriptions/providers/subscriptions_providers.h"
#include "features/subscriptions/services/subscription_reminder_service.h"
#include "features/subscriptions/utils/subscriptions_tutorial_keys.h"
#include "features/transactions/services/transaction_api_service.h"
#include "features/tutorial/goals_tutorial_keys.h"
#include "features/tutorial/providers/planning_tutorial_request_provider.h"
#include "features/wallets/providers/wallets_notifier.h"
#include "features/wallets/services/wallet_service.h"
#include "support/budget_samples.h"
#include "support/platform_doubles.h"
#include "support/qt_printers.h"
#include "support/recording_subscription_reminders.h"
#include "support/routed_window.h"
#include "support/run_task.h"
#include "support/signed_in.h"
#include "support/stand_in_server.h"
#include "support/widget_queries.h"
#include "ui/kit/desk_button.h"
#include "ui/kit/desk_empty.h"
#include "ui/kit/desk_label.h"
#include "ui/kit/desk_page.h"
#include "ui/kit/desk_row.h"
#include "ui/kit/desk_segmented.h"
#include "ui/kit/desk_status_pill.h"
#include "ui/navigation/planning_segment_provider.h"
#include "ui/navigation/selected_bottom_nav_index_provider.h"
#include "ui/theme/motion.h"
#include "ui/widgets/zelk_sheet.h"
#include "ui/widgets/zelk_snack_bar.h"

#include <QCoreApplication>
#include <QCoro/QCoroTimer>
#include <QJsonArray>
#include <QJsonDocument>
#include <QLineEdit>
#include <QPointer>
#include <QTest>
#include <gtest/gtest.h>

using namespace std::chrono_literals;

namespace {
// Reads the values from the strip's entries, in order. It gives an empty list while there is no
// strip, so a wait can poll it before the view is drawn.
QStringList kpiValues(const QWidget* root, const QString& name)
{
    QStringList values;
    const auto* strip = root->findChild<PlanningKpiStrip*>(name);
    if (!strip)
        return values;
    for (const PlanningKpi& entry : strip->entries())
        values.append(entry.value);
    return values;
}

// Runs the pending events first, so a redraw already posted is taken into account. Visibility is
// judged relative to `root`, so a page that is itself covered by another still counts its own
// widgets.
template <typename T> QList<T*> visible(const QWidget* root, const QString& name)
{
    QList<T*> found;
    QCoreApplication::processEvents();
    for (T* widget : root->findChildren<T*>(name)) {
        if (widget->isVisibleTo(root))
            found.append(widget);
    }
    return found;
}

// An expense row of user 1 as the history sends it.
QJsonObject expense(qint64 id, qint64 categoryId, const QString& category, const QDate& day, double amount,
                    const QString& devise = QStringLiteral("MGA"))
{
    // Builds the row through the app's own model, then nests the category and the wallet by hand.
    // The currency is written only in the nested wallet; the wallet id follows it, 1 for MGA and 6
    // for any other.
    Transaction t;
    t.id = id;
    t.userId = 1;
    t.typeId = 1;
    t.montant = amount;
    t.dateTransaction = QDateTime(day, QTime(10, 0));
    t.dateCreation = t.dateTransaction;
    t.walletId = devise == u"MGA" ? 1 : 6;
    t.categorieId = categoryId;
    TransactionCategory c;
    c.id = categoryId;
    // The same name in both languages keeps the expected texts independent of the locale.
    c.value = {{QStringLiteral("fr"), category}, {QStringLiteral("en"), category}};
    c.type = QStringLiteral("expense");
    c.status = QStringLiteral("active");
    t.categorie = c;
    QJsonObject json = t.toJson();
    json.insert(QStringLiteral("categorie"), c.toJson());
    json.insert(QStringLiteral("wallet"), QJsonObject{{"id", t.walletId},
                                                      {"type", 1},
                                                      {"name", "W"},
                                                      {"dateCreation", "2025-01-01T00:00:00.000Z"},
                                                      {"userId", 1},
                                                      {"devise", devise},
                                                      {"montant", 0},
                                                      {"status", "active"}});
    return json;
}

// The short wallet nested in a scripted budget. Its currency decides whether the budget enters the
// MGA sums.
QJsonObject wallet(const QString& devise)
{
    return QJsonObject{{"id", devise == u"MGA" ? 4 : 6}, {"name", "Portefeuille"}, {"devise", devise}};
}

// Each test prepares the server's answers, opens a view as a page of a real router, then polls
// what is drawn. Loads and redraws happen in the event loop, so a result is awaited rather than
// read at once.
class PlanningViews : public testing::Test, protected RoutedWindow {
  protected:
    void SetUp() override
    {
        // The expected labels, dates and plurals are French, hence the default locale set for each
        // test.
        Motion::setReduced(true);
        QLocale::setDefault(QLocale(QLocale::French));
        token = signInToStandIn();
        // These caches are static and outlive a test, so they are cleared before and after:
        // expenses loaded by one test must not answer the next.
        TransactionApiService::clearMemoryCaches();
        ProviderContainer::setCurrent(std::make_shared<ProviderContainer>());
        // The views open the budget, goal and subscription pages through the app's links.
        FeatureLinks::install(ProviderContainer::current());
        // A recorder takes the place of the subscription reminders' notifications.
        SubscriptionReminderNotifications::install(reminders);
        ASSERT_TRUE(showRouter());
    }
    void TearDown() override
    {
        // The window and its pages go first, while the container they use is still current.
        window.reset();
        ProviderContainer::setCurrent(nullptr);
        TransactionApiService::clearMemoryCaches();
        SubscriptionReminderNotifications::install(nullptr);
        // The server is shared by the whole run, so the answers and data of this test must not
        // reach the next one.
        server.reset();
        Motion::setReduced(false);
    }

    // Shows `build`'s widget as the router's page; held weakly, so that a
    // page gone from under the test fails it instead of being read freed.
    template <typename T> QPointer<T> open(std::function<T*()> build)
    {
        // The holder is shared because the router keeps the builder and calls it in its own time;
        // both the builder and this function must reach the same pointer.
        auto shown = std::make_shared<QPointer<T>>();
        PageBuilder builder = [shown, build](const RouteMatch&, Router&) -> QWidget* {
            return *shown = build();
        };
        // The push is not awaited here. The page's task is passed as a parameter, so it lives in
        // the coroutine's frame; a lambda capture would be gone once the lambda object is
        // destroyed.
        startDetached([](QCoro::Task<QVariant> page) -> QCoro::Task<void> {
            co_await std::move(page);
        }(router->pushPage(QStringLiteral("planning"), std::move(builder))));
        // A fatal assertion can't be used in a function that returns a value, so a timeout is only
        // recorded here.
        EXPECT_TRUE(waitFor([&] { return *shown && (*shown)->isVisible(); }));
        return *shown;
    }
    // The budgets view once everything it loads is drawn: its three cards come
    // with the statuses, its upcoming budget with the budget list, each
    // answer drawing the view again.
    QPointer<DesktopBudgetsView> openBudgets()
    {
        const auto budgets = open<DesktopBudgetsView>([] { return new DesktopBudgetsView; });
        // A failure is recorded without stopping the caller, which is why tests check `HasFailure`
        // before they use the cards.
        EXPECT_TRUE(waitFor([&] {
            return visible<QWidget>(budgets, QStringLiteral("budgetCard")).size() == 3 &&
                   visible<QWidget>(budgets, QStringLiteral("upcomingCard")).size() == 1;
        }));
        return budgets;
    }
    // Clicks the first `name` shown under `root` once there is one; a view
    // drawn again replaces its cards, so they are read and clicked at once.
    void clickShown(QWidget* root, const QString& name)
    {
        QWidget* shown = nullptr;
        // The fatal assertion ends this helper before the click when nothing was found, so `shown`
        // is never null below.
        ASSERT_TRUE(waitFor([&] {
            const QList<QWidget*> found = visible<QWidget>(root, name);
            shown = found.isEmpty() ? nullptr : found.first();
            return shown != nullptr;
        })) << name.toStdString();
        click(shown);
    }
    // From now on `path` answers `body`, in place of what it was scripted to answer.
    void serve(const QString& path, const QJsonArray& body, int times = 100)
    {
        // With a count of 100, later reloads get the same answer too. `replace` lets a test change
        // the data midway, as when budgets are emptied after a first view.
        server.script({{"method", "GET"},
                       {"path", path},
                       {"status", 200},
                       {"times", times},
                       {"replace", true},
                       {"body", QString::fromUtf8(QJsonDocument(body).toJson(QJsonDocument::Compact))}});
    }
    // Fails once by default, so the first load meets the error and the retry goes past it.
    void fail(const QString& method, const QString& path, int times = 1)
    {
        server.script({{"method", method},
                       {"path", path},
                       {"status", 500},
                       {"times", times},
                       {"body", R"({"statusCode":500,"message":"Internal server error"})"}});
    }
    // Goes through the server's own route instead of a scripted answer, so the goal is stored and
    // later allocations or changes apply to it.
    qint64 createGoal(const QString& name, double target, const QString& devise)
    {
        const ServerReply reply = server.call("POST", QStringLiteral("/goals"),
                                              {{"name", name},
                                               {"icon", "car"},
                                               {"kind", "purchase"},
                                               {"targetAmount", target},
                                               {"devise", devise}},
                                              token);
        EXPECT_EQ(reply.status, 201) << reply.body.toStdString();
        return reply.json()[QStringLiteral("id")].toInteger();
    }
    // Counts from the test clock, which keeps the age of a payment fixed whatever the real date
    // is.
    QDate day(int offset) const { return platform->clock->current.date().addDays(offset); }

    // Three current budgets (two in MGA, one in EUR; one over, one in warning)
    // and one that starts next week.
    void serveBudgets()
    {
        using namespace BudgetSamples;
        // The figures agree with the statuses below: 70 % of 100 000 leaves 30 000, 120 % of 50
        // 000 is 10 000 over, and 90 % of 200 leaves 20.
        const QJsonObject courses =
            budget({{"id", 1}, {"name", "Courses"}, {"montant", 100000}, {"wallet", wallet("MGA")}});
        const QJsonObject sorties =
            budget({{"id", 2}, {"name", "Sorties"}, {"montant", 50000}, {"wallet", wallet("MGA")}});
        const QJsonObject voyage =
            budget({{"id", 3}, {"name", "Voyage"}, {"montant", 200}, {"wallet", wallet("EUR")}});
        const QJsonObject later = budget({{"id", 4},
                                          {"name", "Vacances"},
                                          {"montant", 300000},
                                          {"wallet", wallet("MGA")},
                                          {"dateDebut", "2026-03-21T00:00:00.000Z"},
                                          {"dateFin", "2026-04-20T00:00:00.000Z"}});
        // Only the current budgets have a status. The upcoming one comes through the plain list
        // alone, so the two answers feed different cards.
        serve(
            QStringLiteral("/budget/status"),
            {status(courses, {{"pourcentageUtilise", 70}, {"montantRestant", 30000}, {"montantPrevu", 5000}}),
             status(sorties, {{"pourcentageUtilise", 120},
                              {"montantRestant", -10000},
                              {"estEnAlerte", true},
                              {"estDepasse", true},
                              {"montantPrevu", 0}}),
             status(voyage, {{"pourcentageUtilise", 90},
                             {"montantRestant", 20},
                             {"estEnAlerte", true},
                             {"montantPrevu", 0}})});
        serve(QStringLiteral("/budget"), {courses, sorties, voyage, later});
    }

    std::shared_ptr<TestPlatform> platform = TestPlatform::install();
    std::shared_ptr<RecordingSubscriptionReminders> reminders =
        std::make_shared<RecordingSubscriptionReminders>();
    const StandInServer& server = StandInServer::shared();
    QString token;
};
} // namespace

TEST_F(PlanningViews, BudgetsShowTheFiguresCardsAndUpcomingBudgets)
{
    serveBudgets();
    const auto budgets = openBudgets();
    ASSERT_FALSE(HasFailure());

    // The month comes from the test clock, and the upcoming budget is not counted.
    EXPECT_EQ(budgets->page()->subtitleLabel()->text(), QStringLiteral("Mars 2026 · 3 budgets"));
    // The EUR budget stays out of the sums; the counts take every budget.
    EXPECT_EQ(kpiValues(budgets, BudgetTutorialKeys::summary),
              QStringList({"150 000 MGA", "130 000 MGA", "20 000 MGA", "1 dépassé · 1 en alerte"}));
    const auto* strip = budgets->findChild<PlanningKpiStrip*>(BudgetTutorialKeys::summary);
    EXPECT_EQ(strip->entries()[0].label, QStringLiteral("Budgets mensuels"));
    // 130 000 / 150 000 is 86.67 %, rounded to 87.
    EXPECT_EQ(strip->entries()[1].hint, QStringLiteral("87 % du total"));

    // Most used first: the over budget leads with its excess as a positive amount.
    const QList<QWidget*> cards = visible<QWidget>(budgets, QStringLiteral("budgetCard"));
    // The order follows 120 %, 90 % and 70 %. Indexing is allowed because `openBudgets` has waited
    // for the three cards.
    EXPECT_EQ(cards[0]->findChild<DeskLabel*>(QStringLiteral("budgetName"))->text(),
              QStringLiteral("Sorties"));
    EXPECT_TRUE(shows(cards[0], QStringLiteral("Dépassé de")));
    EXPECT_EQ(cards[0]->findChild<DeskLabel*>(QStringLiteral("budgetLeft"))->text(),
              QStringLiteral("10 000 MGA"));
    EXPECT_EQ(cards[0]->findChild<DeskLabel*>(QStringLiteral("budgetPercent"))->text(),
              QStringLiteral("120 %"));
    EXPECT_EQ(cards[0]->findChild<DeskStatusPill*>()->label(), QStringLiteral("Dépassé"));
    // The test clock stands at 14 March, and 17 days lead to the 31st.
    EXPECT_EQ(cards[0]->findChild<DeskLabel*>(QStringLiteral("budgetPeriod"))->text(),
              QStringLiteral("Mensuel · encore 17 j"));
    // The last card is Courses, the least used: 100 000 less the 30 000 left gives the 70 000
    // spent.
    EXPECT_EQ(cards[2]->findChild<DeskLabel*>(QStringLiteral("budgetUsed"))->text(),
              QStringLiteral("70 000 MGA / 100 000 MGA · 5 000 MGA Prévu"));

    const QList<QWidget*> upcoming = visible<QWidget>(budgets, QStringLiteral("upcomingCard"));
    ASSERT_EQ(upcoming.size(), 1);
    EXPECT_TRUE(shows(upcoming[0], QStringLiteral("Du 21 mars au 20 avril")));
    EXPECT_TRUE(shows(upcoming[0], QStringLiteral("300 000 MGA")));

    // Hidden amounts: bullets and the currency; counts stay.
    runTask(ProviderContainer::current().notifier(hideAmountsProvider)->set(true));
    // The setting is stored first and the view redraws afterwards, so the strip is read again at
    // each poll.
    ASSERT_TRUE(waitFor([&] {
        return kpiValues(budgets, BudgetTutorialKeys::summary) ==
               QStringList({"•••• MGA", "•••• MGA", "•••• MGA", "1 dépassé · 1 en alerte"});
    }));

    // A card opens the budget's page.
    clickShown(budgets, QStringLiteral("budgetCard"));
    // The page is pushed by the router, so its arrival is awaited rather than checked right after
    // the click.
    EXPECT_TRUE(waitFor([&] { return qobject_cast<BudgetDetailScreen*>(view->currentPage()) != nullptr; }));
}

TEST(BudgetsCount, TakesThePluralOfEachLanguage)
{
    struct Case {
        QLocale::Language language;
        int count;
        const char* text;
    };
    // Zero is where the two languages differ: French takes the singular for it, English the
    // plural.
    const Case cases[] = {
        {QLocale::French, 0, "0 budget"},  {QLocale::French, 1, "1 budget"},
        {QLocale::French, 2, "2 budgets"}, {QLocale::English, 0, "0 budgets"},
        {QLocale::English, 1, "1 budget"}, {QLocale::English, 2, "2 budgets"},
    };
    // A default-built `QLocale` is a copy of the current default, kept to put back at the end so
    // the loop's languages don't reach other tests.
    const QLocale before;
    for (const Case& c : cases) {
        // The count text takes its language from the default locale, so this has to be set before
        // each call.
        QLocale::setDefault(QLocale(c.language));
        EXPECT_EQ(DesktopBudgetsView::countText(c.count), QString::fromUtf8(c.text));
    }
    QLocale::setDefault(before);
}

TEST_F(PlanningViews, BudgetFilterNarrowsTheCardsAndSaysWhenNoneMatch)
{
    serveBudgets();
    const auto budgets = openBudgets();
    ASSERT_FALSE(HasFailure());
    // Reads the cards afresh in the order shown, so one comparison covers both which budgets
    // remain and how they are sorted.
    const auto names = [&] {
        QStringList out;
        for (QWidget* card : visible<QWidget>(budgets, QStringLiteral("budgetCard")))
            out.append(card->findChild<DeskLabel*>(QStringLiteral("budgetName"))->text());
        return out;
    };
    const auto choose = [&](int index) {
        // Looked up for each choice, because a redraw of the view may have replaced the filter.
        auto* filter = budgets->findChild<DeskSegmented*>(BudgetTutorialKeys::filter);
        ASSERT_NE(filter, nullptr);
        // The segments are areas of one widget, so the click has to aim at the middle of the right
        // one.
        QTest::mouseClick(filter, Qt::LeftButton, {}, filter->segmentRect(index).center());
    };
    const struct {
        int index;
        // Sorties is both in warning and over, yet belongs to segment 3 and not to 2. Segment 0
        // comes last, which shows that the cards return after a narrower choice.
        QStringList names;
    } cases[] = {{2, {"Voyage"}}, {3, {"Sorties"}}, {1, {"Courses"}}, {0, {"Sorties", "Voyage", "Courses"}}};
    for (const auto& c : cases) {
        choose(c.index);
        EXPECT_TRUE(waitFor([&] { return names() == c.names; }))
            << c.index << " " << names().join(',').toStdString();
    }

    // No budget in warning: the panel shows under the still visible filter.
    using namespace BudgetSamples;
    // The only budget left is at 10 %, neither over nor in warning.
    serve(QStringLiteral("/budget/status"), {status(budget({{"id", 1}, {"name", "Courses"}}),
                                                    {{"pourcentageUtilise", 10}, {"montantRestant", 900}})});
    ProviderContainer::current().invalidate(activeBudgetsProvider);
    // The reload must be drawn before the filter is used: the three earlier budgets include one in
    // warning, which would fill segment 2. The last case left the filter on all, so Courses shows.
    ASSERT_TRUE(waitFor([&] { return names() == QStringList{"Courses"}; }));
    choose(2);
    EXPECT_TRUE(waitFor(
        [&] { return visible<DeskEmpty>(budgets, QStringLiteral("budgetsFilterEmpty")).size() == 1; }));
    // If the filter went away with the cards, the user could not leave the empty choice.
    EXPECT_EQ(visible<DeskSegmented>(budgets, BudgetTutorialKeys::filter).size(), 1);
}

TEST_F(PlanningViews, BudgetRecountSaysUpdatedOnlyWhenItSucceeded)
{
    serveBudgets();
    const auto budgets = openBudgets();
    ASSERT_FALSE(HasFailure());
    auto* refresh = budgets->findChild<DeskButton*>(BudgetTutorialKeys::refresh);

    // The answer is held back for 300 ms so that the recount is still running when the second
    // click comes.
    server.script({{"method", "POST"},
                   {"path", "/budget/update-tracking"},
                   {"status", 500},
                   {"delayMs", 300},
                   {"body", R"({"statusCode":500,"message":"Internal server error"})"}});
    click(refresh);
    // The state must change during the click itself, as it is what makes the next click harmless.
    EXPECT_TRUE(budgets->isRefreshing());
    click(refresh); // ignored while the first one runs
    ASSERT_TRUE(waitFor([&] { return !budgets->isRefreshing(); }));
    // The exact failure text is left open: it must exist, differ from the success text and have
    // the error tone.
    EXPECT_FALSE(snack().isEmpty());
    EXPECT_NE(snack(), QStringLiteral("Budgets mis à jour"));
    EXPECT_EQ(ZelkSnackBar::current(window.get())->tone(), ZelkSnackBar::Tone::Error);

    // This recount no longer meets the failure, and it also shows that the button works again
    // after one.
    click(refresh);
    ASSERT_TRUE(waitFor([&] { return snack() == QStringLiteral("Budgets mis à jour"); }));
}

TEST_F(PlanningViews, BudgetsFirstLoadFailureShowsAnErrorWithRetry)
{
    // Set before the view opens, because opening it starts the load.
    fail("GET", QStringLiteral("/budget/status"));
    const auto budgets = open<DesktopBudgetsView>([] { return new DesktopBudgetsView; });
    ASSERT_TRUE(waitFor(
        [&] { return visible<DeskEmpty>(budgets, QStringLiteral("planningLoadError")).size() == 1; }));
    // A failed load must not read as an account without budgets.
    EXPECT_TRUE(visible<DeskEmpty>(budgets, QStringLiteral("budgetsEmpty")).isEmpty());

    // The data has to be in place before the retry is clicked, since the click starts the new
    // load.
    serveBudgets();
    click(budgets->findChild<DeskButton*>(QStringLiteral("planningRetry")));
    EXPECT_TRUE(waitFor([&] { return visible<QWidget>(budgets, QStringLiteral("budgetCard")).size() == 3; }));
}

TEST_F(PlanningViews, TheBudgetFormOpensFromEachOfItsOpeners)
{
    serveBudgets();
    const auto budgets = openBudgets();
    ASSERT_FALSE(HasFailure());
    // The form in its sheet, which is then closed: "new", or the name of the budget it edits.
    const auto formOpened = [&]() -> QString {
        CreateBudgetScreen* form = nullptr;
        // A text is returned instead of a failure, so the caller's comparison names the opener
        // that brought no form.
        if (!waitFor([&] { return (form = sheet<CreateBudgetScreen>()) != nullptr; }))
            return QStringLiteral("<none>");
        // Read before the sheet closes, while the form still exists.
        const QString shown = form->isEditing() ? form->nameInput()->text() : QStringLiteral("new");
        // The form doesn't know its sheet, so the sheet is found among its ancestors. Its closing
        // is then awaited, or the next opener could be credited with this same form.
        for (QWidget* w = form; w; w = w->parentWidget())
            if (auto* holder = qobject_cast<ZelkSheet*>(w))
                holder->pop();
        (void)waitFor([&] { return sheet<CreateBudgetScreen>() == nullptr; });
        return shown;
    };
    // Found once shown: the view may be drawing its cards again.
    const auto cardOf = [&](const QString& name, const QString& kind) -> QWidget* {
        QWidget* found = nullptr;
        (void)waitFor([&] {
            // Searches the cards of one kind by a text they show, because their order and their
            // widgets may change with each redraw.
            for (QWidget* card : visible<QWidget>(budgets, kind))
                if (shows(card, name))
                    found = card;
            return found != nullptr;
        });
        return found;
    };

    click(budgets->findChild<DeskButton*>(BudgetTutorialKeys::create));
    EXPECT_EQ(formOpened(), QStringLiteral("new")) << "the page's new-budget action";
    click(cardOf(QStringLiteral("Vacances"), QStringLiteral("upcomingCard")));
    EXPECT_EQ(formOpened(), QStringLiteral("Vacances")) << "an upcoming budget's card";
    // The link is a function that may be empty, so it is checked before the call.
    // `FeatureLinks::install` in the setup has filled it.
    ASSERT_TRUE(AskZelkLinks::current().createBudget);
    AskZelkLinks::current().createBudget(budgets);
    EXPECT_EQ(formOpened(), QStringLiteral("new")) << "the assistant's quick reply";

    click(cardOf(QStringLiteral("Courses"), QStringLiteral("budgetCard")));
    BudgetDetailScreen* detail = nullptr;
    // The edit button belongs to the budget's page, so this page must be current before the button
    // is looked for.
    ASSERT_TRUE(waitFor(
        [&] { return (detail = qobject_cast<BudgetDetailScreen*>(view->currentPage())) != nullptr; }));
    click(detail->findChild<QWidget*>(QStringLiteral("editBudgetButton")));
    EXPECT_EQ(formOpened(), QStringLiteral("Courses")) << "the budget's page";

    // Both answers are emptied: current budgets come from the status and upcoming ones from the
    // list, and either would keep the empty page from showing.
    serve(QStringLiteral("/budget/status"), {});
    serve(QStringLiteral("/budget"), {});
    // The container still holds the lists of the first view. Without this, the new view could show
    // them instead of asking the server again.
    ProviderContainer::current().invalidate(activeBudgetsProvider);
    ProviderContainer::current().invalidate(budgetsProvider);
    const auto empty = open<DesktopBudgetsView>([] { return new DesktopBudgetsView; });
    QWidget* first = nullptr;
    // Awaited on the new view alone, as the first view lies below it in the router.
    ASSERT_TRUE(waitFor([&] {
        const QList<QWidget*> found = visible<QWidget>(empty, QStringLiteral("createFirstBudget"));
        first = found.isEmpty() ? nullptr : found.first();
        return first != nullptr;
    }));
    click(first);
    EXPECT_EQ(formOpened(), QStringLiteral("new")) << "the empty page's button";
}

// A new account whose everyday wallets are all in euros: its budget reads in
// euros on every page that shows it, whether the server nests the budget's
// wallet or leaves it out, and a new budget or goal starts in euros.
TEST_F(PlanningViews, ABudgetInEurosReadsInEurosOnEveryPage)
{
    // The fixture's user already has wallets in MGA, so a separate account is needed for one that
    // holds only euros.
    const QJsonObject account = server.call("POST", QStringLiteral("/__test/users")).json().object();
    const QString own = account[QStringLiteral("token")].toString();
    const qint64 user = account[QStringLiteral("id")].toInteger();
    // Replaces the stored session, so the app's own requests are made as the new user. The test's
    // direct calls pass the token themselves.
    storeSession(own, QString::number(user));
    // The ids are collected in order of creation; the spending and the budget below refer to them
    // by position.
    QList<qint64> wallets;
    for (const char* name : {"Compte courant", "Carte"}) {
        const ServerReply made =
            server.call("POST", QStringLiteral("/wallet"),
                        {{"type", 1}, {"name", name}, {"devise", "EUR"}, {"montant", 5000}}, own);
        ASSERT_EQ(made.status, 201) << made.body.toStdString();
        wallets.append(made.json()[QStringLiteral("id")].toInteger());
    }
    const QString now = QDateTime::currentDateTimeUtc().toString(Qt::ISODateWithMs);
    // One expense in each wallet: 1 500 + 800.50 = 2 300.50, which is 1 800.50 more than the
    // budget of 500. A sum over one wallet alone would give another figure.
    for (const auto& [wallet, amount] : {std::pair(wallets[0], 1500.0), std::pair(wallets[1], 800.5)}) {
        const ServerReply spent = server.call("POST", QStringLiteral("/transaction"),
                                              {{"userId", user},
                                               {"typeId", 1},
                                               {"montant", amount},
                                               {"dateTransaction", now},
                                               {"walletId", wallet},
                                               {"categorieId", 1}},
                                              own);
        ASSERT_EQ(spent.status, 201) << spent.body.toStdString();
    }
    // The budget and the expenses are dated from the system clock, unlike the scripted budgets
    // with their fixed dates in 2026.
    const QDate today = QDate::currentDate();
    const QDate first(today.year(), today.month(), 1);
    // The end is the day before the first of the next month, which suits months of any length: 1
    // February 2026 gives 1 March, then 28 February. Both wallets are listed, so both expenses
    // count.
    const ServerReply made = server.call("POST", QStringLiteral("/budget"),
                                         {{"name", "Courses"},
                                          {"walletId", QString::number(wallets[0])},
                                          {"walletIds", QJsonArray{wallets[0], wallets[1]}},
                                          {"categoryId", "1"},
                                          {"montant", 500},
                                          {"periode", "monthly"},
                                          {"dateDebut", first.toString(Qt::ISODate)},
                                          {"dateFin", first.addMonths(1).addDays(-1).toString(Qt::ISODate)},
                                          {"alertePourcentage", 80}},
                                         own);
    ASSERT_EQ(made.status, 201) << made.body.toStdString();
    auto& container = ProviderContainer::current();

    const QString over = QStringLiteral("1 800.50 EUR");
    // Joins all the label texts of a page, so a single search can show that MGA appears nowhere on
    // it.
    const auto allIn = [](const QWidget* root) { return labelTexts(root).join(u'|'); };
    // Walks through the budgets view, the budget's page and the history. It opens a new view at
    // each call, so it can run once for each form of the server's answer.
    const auto budgetsShowEuros = [&] {
        const auto budgets = open<DesktopBudgetsView>([] { return new DesktopBudgetsView; });
        EXPECT_TRUE(
            waitFor([&] { return visible<QWidget>(budgets, QStringLiteral("budgetCard")).size() == 1; }));
        // `value(0)` gives null on an empty list, where an index would be out of range; the
        // assertion then stops the walk.
        QWidget* card = visible<QWidget>(budgets, QStringLiteral("budgetCard")).value(0);
        ASSERT_NE(card, nullptr);
        // The card shows the excess without a sign, whereas the strip below puts a minus sign
        // before the same amount.
        EXPECT_EQ(card->findChild<DeskLabel*>(QStringLiteral("budgetLeft"))->text(), over);
        EXPECT_EQ(card->findChild<DeskLabel*>(QStringLiteral("budgetUsed"))->text(),
                  QStringLiteral("2 300.50 EUR / 500 EUR"));
        // Only the three amounts are compared; the fourth entry holds the counts and has no
        // currency.
        EXPECT_EQ(kpiValues(budgets, BudgetTutorialKeys::summary).mid(0, 3),
                  QStringList({"500 EUR", "2 300.50 EUR", QStringLiteral("−") + over}));
        EXPECT_FALSE(allIn(budgets).contains(QStringLiteral("MGA"))) << allIn(budgets).toStdString();

        clickShown(budgets, QStringLiteral("budgetCard"));
        BudgetDetailScreen* detail = nullptr;
        ASSERT_TRUE(waitFor(
            [&] { return (detail = qobject_cast<BudgetDetailScreen*>(view->currentPage())) != nullptr; }));
        // This page writes the cents with a comma. The search starts after the thousands, so it
        // doesn't depend on the character that separates them.
        EXPECT_TRUE(waitFor([&] { return allIn(detail).contains(QStringLiteral("800,50 EUR")); }))
            << allIn(detail).toStdString();
        EXPECT_FALSE(allIn(detail).contains(QStringLiteral("MGA"))) << allIn(detail).toStdString();

        // The history is opened through its link, from wherever the router stands.
        PlanningLinks::current().openBudgetHistory();
        BudgetHistoryScreen* history = nullptr;
        ASSERT_TRUE(waitFor(
            [&] { return (history = qobject_cast<BudgetHistoryScreen*>(view->currentPage())) != nullptr; }));
        // The amount is awaited before MGA is searched for: a page still loading would show
        // neither and pass for the wrong reason.
        EXPECT_TRUE(waitFor([&] { return allIn(history).contains(QStringLiteral("500 EUR")); }))
            << allIn(history).toStdString();
        EXPECT_FALSE(allIn(history).contains(QStringLiteral("MGA"))) << allIn(history).toStdString();
    };
    {
        SCOPED_TRACE("the server nests the budget's wallet; no wallet is held yet");
        // The wallets are not yet in the container, so the currency can only come from the
        // server's answer.
        budgetsShowEuros();
    }
    {
        SCOPED_TRACE("an answer without the budget's wallet, which the wallets held tell");
        // Fills the wallets before the budgets are loaded again, as they are now the only source
        // of the currency.
        container.notifier(walletsProvider)->setWallets(runTask(WalletService().getUserWallets(user)));
        // Starts from the budget as the server returned it at creation and sets only its wallet to
        // null, so the other fields stay true to the server.
        QJsonObject budget = made.json().object();
        budget[QStringLiteral("wallet")] = QJsonValue::Null;
        // The status is asked of the server before the route is scripted, so its sums are real;
        // only the budget inside it is swapped for the one without a wallet.
        const QJsonObject status =
            server.call("GET", QStringLiteral("/budget/status"), {}, own).json().array().first().toObject();
        QJsonObject bare = status;
        bare[QStringLiteral("budget")] = budget;
        serve(QStringLiteral("/budget/status"), {bare});
        serve(QStringLiteral("/budget"), {budget});
        // All three are dropped, since the first walk has filled them with answers that still nest
        // the wallet.
        container.invalidate(activeBudgetsProvider);
        container.invalidate(budgetsProvider);
        container.invalidate(budgetHistoryProvider);
        budgetsShowEuros();
    }
}

// A new budget or goal starts in the currency that the user's everyday
// wallets share; when they hold several, or none, in MGA.
TEST_F(PlanningViews, ANewBudgetOrGoalStartsInTheCurrencyOfTheEverydayWallets)
{
    // Makes a wallet with just the fields that matter here: currency, active status and whether it
    // is a savings one.
    const auto wallet = [](qint64 id, const char* devise, bool savings = false) {
        Wallet w;
        w.id = id;
        w.name = QStringLiteral("W%1").arg(id);
        w.devise = QString::fromLatin1(devise);
        w.status = QStringLiteral("active");
        w.isEpargne = savings;
        return w;
    };
    // In the first case the MGA wallet is a savings one, so it doesn't break the agreement of the
    // two in euros. In the second, two everyday currencies leave no common one and MGA is used.
    const struct {
        const char* what;
        QList<Wallet> wallets;
        QString currency;
    } cases[] = {
        {"all in euros, savings aside", {wallet(1, "EUR"), wallet(2, "EUR"), wallet(3, "MGA", true)}, "EUR"},
        {"euros and dollars", {wallet(1, "EUR"), wallet(2, "USD")}, "MGA"},
        {"no wallet", {}, "MGA"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Set before the forms are built, because their starting currency is read right after
        // construction.
        ProviderContainer::current().notifier(walletsProvider)->setWallets(c.wallets);
        // The forms need no window or router here; they are built and read directly, then
        // destroyed at the end of each round.
        CreateBudgetScreen budget(std::nullopt);
        EXPECT_EQ(budget.currencyText(), c.currency);
        GoalFormScreen goal(std::nullopt);
        EXPECT_EQ(goal.currency(), c.currency);
        // A starting currency missing from the choices could not be picked again once changed.
        EXPECT_TRUE(goal.currencyChoices().contains(c.currency));
    }
}

TEST_F(PlanningViews, GoalsShowTheOpenGoalsFiguresAndArchivedGoalsOnRequest)
{
    // Three goals, one for each rule: MGA with money set aside, EUR, and one to be archived.
    const qint64 car = createGoal(QStringLiteral("Voiture"), 1000000, QStringLiteral("MGA"));
    createGoal(QStringLiteral("Voyage"), 500, QStringLiteral("EUR"));
    const qint64 old = createGoal(QStringLiteral("Ancien"), 300000, QStringLiteral("MGA"));
    // The money set aside comes from an allocation on the server, which is why the goal's id was
    // kept.
    ASSERT_EQ(server
                  .call("POST", QStringLiteral("/goals/%1/allocations").arg(car),
                        {{"walletId", 3}, {"amount", 250000}}, token)
                  .status,
              201);
    // Archived before the view opens, so its first load already holds the goal in that state.
    ASSERT_EQ(
        server.call("PATCH", QStringLiteral("/goals/%1").arg(old), {{"status", "archived"}}, token).status,
        200);

    const auto goals = open<DesktopGoalsView>([] { return new DesktopGoalsView; });
    // Two cards: the archived goal is loaded but stays hidden until asked for.
    ASSERT_TRUE(waitFor([&] { return visible<QWidget>(goals, QStringLiteral("goalCard")).size() == 2; }));
    EXPECT_EQ(goals->page()->subtitleLabel()->text(), QStringLiteral("2 en cours · 0 atteint"));
    // The EUR goal stays out of the sums; its card keeps its currency.
    EXPECT_EQ(kpiValues(goals, GoalsTutorialKeys::header),
              QStringList({"250 000 MGA", "1 000 000 MGA", "750 000 MGA", "25 %"}));
    EXPECT_TRUE(shows(goals, QStringLiteral("0 EUR / 500 EUR")));

    EXPECT_TRUE(shows(goals, QStringLiteral("Archivés (1)")));
    auto* toggle = goals->findChild<DeskButton*>(QStringLiteral("archivedToggle"));
    ASSERT_NE(toggle, nullptr);
    EXPECT_EQ(toggle->label(), QStringLiteral("Afficher"));
    click(toggle);
    ASSERT_TRUE(waitFor([&] { return visible<QWidget>(goals, QStringLiteral("goalCard")).size() == 3; }));
    // The button is looked up again rather than read through `toggle`, as the redraw may have
    // replaced it.
    EXPECT_EQ(goals->findChild<DeskButton*>(QStringLiteral("archivedToggle"))->label(),
              QStringLiteral("Masquer"));

    clickShown(goals, QStringLiteral("goalCard"));
    EXPECT_TRUE(waitFor([&] { return qobject_cast<GoalDetailScreen*>(view->currentPage()) != nullptr; }));
}

TEST_F(PlanningViews, OneGoalReadsTheSamePercentOnItsCardAndInTheOverallProgress)
{
    const qint64 car = createGoal(QStringLiteral("Voiture"), 1000000, QStringLiteral("MGA"));
    ASSERT_EQ(server
                  .call("POST", QStringLiteral("/goals/%1/allocations").arg(car),
                        {{"walletId", 3}, {"amount", 125000}}, token)
                  .status,
              201);
    // Opened after the allocation, so the first load already has the final amount.
    const auto goals = open<DesktopGoalsView>([] { return new DesktopGoalsView; });
    ASSERT_TRUE(waitFor([&] { return visible<QWidget>(goals, QStringLiteral("goalCard")).size() == 1; }));
    // 12.5 %: both read it rounded down.
    EXPECT_EQ(kpiValues(goals, GoalsTutorialKeys::header).value(3), QStringLiteral("12 %"));
    auto* percent = goals->findChild<DeskLabel*>(QStringLiteral("goalPercent"));
    ASSERT_NE(percent, nullptr);
    EXPECT_EQ(percent->text(), QStringLiteral("12 %"));
}

// Money beyond a target counts in what is set aside, never in the progress: one
// goal reads the same percent overall as on its card.
TEST_F(PlanningViews, MoreSetAsideThanTargetedReadsAHundredPercentOverallAsOnTheCard)
{
    const qint64 car = createGoal(QStringLiteral("Voiture"), 1000000, QStringLiteral("MGA"));
    // The allocation is made while the target is still 1 000 000, then the target is lowered below
    // it to reach the case under test.
    ASSERT_EQ(server
                  .call("POST", QStringLiteral("/goals/%1/allocations").arg(car),
                        {{"walletId", 3}, {"amount", 250000}}, token)
                  .status,
              201);
    ASSERT_EQ(
        server.call("PATCH", QStringLiteral("/goals/%1").arg(car), {{"targetAmount", 200000}}, token).status,
        200);
    const auto goals = open<DesktopGoalsView>([] { return new DesktopGoalsView; });
    ASSERT_TRUE(waitFor([&] { return visible<QWidget>(goals, QStringLiteral("goalCard")).size() == 1; }));
    // 250 000 over 200 000 would be 125 %, and the rest would be −50 000. The progress stops at
    // 100 % and the rest at 0, while the amount set aside stays whole.
    EXPECT_EQ(kpiValues(goals, GoalsTutorialKeys::header),
              QStringList({"250 000 MGA", "200 000 MGA", "0 MGA", "100 %"}));
    auto* percent = goals->findChild<DeskLabel*>(QStringLiteral("goalPercent"));
    ASSERT_NE(percent, nullptr);
    EXPECT_EQ(percent->text(), QStringLiteral("100 %"));
}

TEST_F(PlanningViews, GoalsWithOnlyArchivedOnesReadZeroAndADash)
{
    const qint64 old = createGoal(QStringLiteral("Ancien"), 300000, QStringLiteral("MGA"));
    ASSERT_EQ(
        server.call("PATCH", QStringLiteral("/goals/%1").arg(old), {{"status", "archived"}}, token).status,
        200);
    const auto goals = open<DesktopGoalsView>([] { return new DesktopGoalsView; });
    // Waits for the strip, because this view has no visible card to wait for.
    ASSERT_TRUE(
        waitFor([&] { return goals->findChild<PlanningKpiStrip*>(GoalsTutorialKeys::header) != nullptr; }));
    // With no open goal the target is 0 and no percentage can be worked out, hence the dash.
    EXPECT_EQ(kpiValues(goals, GoalsTutorialKeys::header), QStringList({"0 MGA", "0 MGA", "0 MGA", "—"}));
    EXPECT_TRUE(visible<QWidget>(goals, QStringLiteral("goalCard")).isEmpty());
    // The heading of the open goals must not stand over an empty list.
    EXPECT_FALSE(shows(goals, QStringLiteral("En cours")));
}

TEST_F(PlanningViews, GoalsFirstLoadFailureShowsAnErrorWithRetry)
{
    // Only the next request for the goals fails, so the goal created below can still be read on
    // retry.
    fail("GET", QStringLiteral("/goals"));
    const auto goals = open<DesktopGoalsView>([] { return new DesktopGoalsView; });
    ASSERT_TRUE(
        waitFor([&] { return visible<DeskEmpty>(goals, QStringLiteral("planningLoadError")).size() == 1; }));
    // The error and the empty state must not show together: nothing is known yet about the user's
    // goals.
    EXPECT_TRUE(visible<DeskEmpty>(goals, QStringLiteral("goalsEmpty")).isEmpty());

    // Gives the retry one goal to find, so its success can be told from an empty answer.
    createGoal(QStringLiteral("Voiture"), 1000000, QStringLiteral("MGA"));
    click(goals->findChild<DeskButton*>(QStringLiteral("planningRetry")));
    EXPECT_TRUE(waitFor([&] { return visible<QWidget>(goals, QStringLiteral("goalCard")).size() == 1; }));
}

TEST_F(PlanningViews, SubscriptionsShowCostsSoonestFirstAndStoppedOnesApart)
{
    // Weekly 3 000 MGA due today, yearly 120 000 MGA due tomorrow, 10 EUR a
    // month three days late, and one that stopped months ago. Paid this year
    // counts the MGA payments of this calendar year: the three weekly ones.
    serve(QStringLiteral("/transaction/user/1"),
          {expense(1, 7, QStringLiteral("Abonnements"), day(-21), 3000),
           expense(2, 7, QStringLiteral("Abonnements"), day(-14), 3000),
           expense(3, 7, QStringLiteral("Abonnements"), day(-7), 3000),
           expense(4, 8, QStringLiteral("Streaming"), QDate(2024, 3, 15), 120000),
           expense(5, 8, QStringLiteral("Streaming"), QDate(2025, 3, 15), 120000),
           expense(6, 9, QStringLiteral("Cloud"), QDate(2026, 1, 11), 10, QStringLiteral("EUR")),
           expense(7, 9, QStringLiteral("Cloud"), QDate(2026, 2, 11), 10, QStringLiteral("EUR")),
           expense(8, 10, QStringLiteral("Hosting"), QDate(2025, 6, 1), 5000),
           expense(9, 10, QStringLiteral("Hosting"), QDate(2025, 7, 1), 5000),
           expense(10, 10, QStringLiteral("Hosting"), QDate(2025, 8, 1), 5000)});
    const auto subscriptions = open<DesktopSubscriptionsView>([] { return new DesktopSubscriptionsView; });
    // Four rows in all: three running subscriptions and the stopped one. On a timeout, the labels
    // of the view are printed.
    ASSERT_TRUE(waitFor([&] {
        return visible<DeskRow>(subscriptions, QStringLiteral("subscriptionRow")).size() == 4;
    })) << labelTexts(subscriptions).join(" | ").toStdString();

    // The stopped subscription is not among those followed.
    EXPECT_EQ(subscriptions->page()->subtitleLabel()->text(),
              QStringLiteral("Repérés automatiquement dans vos dépenses · 3 suivis"));
    // A month costs 3 000 × 52 / 12 = 13 000 plus 120 000 / 12 = 10 000; twelve of them make 276
    // 000. The EUR one stays out of the sums but can still be the next one due. Both yearly
    // payments fall before 2026, so they don't count as paid this year.
    EXPECT_EQ(kpiValues(subscriptions, SubscriptionsTutorialKeys::header),
              QStringList({"23 000 MGA", "276 000 MGA", "9 000 MGA", "Cloud"}));

    // Searches within one table only, since rows of both tables bear the same name.
    const auto rowNames = [&](const QString& table) {
        QStringList names;
        for (DeskRow* row : subscriptions->findChild<QWidget*>(table)->findChildren<DeskRow*>(
                 QStringLiteral("subscriptionRow")))
            names.append(row->findChild<DeskLabel*>(QStringLiteral("subscriptionName"))->text());
        return names;
    };
    // Ordered by due date: with today at 14 March, Cloud was due on the 11th, Abonnements is due
    // today and Streaming on the 15th.
    EXPECT_EQ(rowNames(SubscriptionsTutorialKeys::sections),
              QStringList({"Cloud", "Abonnements", "Streaming"}));
    // Hosting was paid monthly up to August 2025, so it has missed many payments by March 2026.
    EXPECT_EQ(rowNames(QStringLiteral("stoppedSubscriptions")), QStringList{"Hosting"});
    QWidget* running = subscriptions->findChild<QWidget*>(SubscriptionsTutorialKeys::sections);
    EXPECT_TRUE(shows(running, QStringLiteral("10 EUR")));
    EXPECT_TRUE(shows(running, QStringLiteral("3 paiements")));
    EXPECT_TRUE(shows(running, QStringLiteral("Hebdomadaire")));
    QStringList pills;
    for (const DeskStatusPill* pill : running->findChildren<DeskStatusPill*>())
        pills.append(pill->label());
    // The pills follow the order of the rows, so each state is matched to its subscription.
    EXPECT_EQ(pills, QStringList({"En retard", "Aujourd'hui", "À venir"}));

    clickShown(subscriptions, QStringLiteral("subscriptionRow"));
    // The current page may be the view itself or a widget that holds it, so both are ruled out
    // before the change of page is accepted.
    EXPECT_TRUE(waitFor([&] {
        return view->currentPage() != subscriptions->parentWidget() && view->currentPage() != subscriptions;
    }));
}

TEST_F(PlanningViews, SubscriptionsFirstLoadFailureShowsAnErrorWithRetry)
{
    fail("GET", QStringLiteral("/transaction/user/1"), 1);
    const auto subscriptions = open<DesktopSubscriptionsView>([] { return new DesktopSubscriptionsView; });
    ASSERT_TRUE(waitFor(
        [&] { return visible<DeskEmpty>(subscriptions, QStringLiteral("planningLoadError")).size() == 1; }));
    // An account whose expenses could not be read must not be told that it has no subscriptions.
    EXPECT_TRUE(visible<DeskEmpty>(subscriptions, QStringLiteral("subscriptionsEmpty")).isEmpty());

    // Two payments of the same amount a week apart are enough to be recognised as one
    // subscription, which gives the single row awaited below.
    serve(QStringLiteral("/transaction/user/1"),
          {expense(1, 7, QStringLiteral("Abonnements"), day(-21), 3000),
           expense(2, 7, QStringLiteral("Abonnements"), day(-14), 3000)});
    click(subscriptions->findChild<DeskButton*>(QStringLiteral("planningRetry")));
    EXPECT_TRUE(waitFor(
        [&] { return visible<DeskRow>(subscriptions, QStringLiteral("subscriptionRow")).size() == 1; }));
}

TEST_F(PlanningViews, SubscriptionsLeadToTheSubscriptionsScreenFromTheHeaderAndTheEmptyState)
{
    // Without any expense nothing can be recognised, which brings the empty state.
    serve(QStringLiteral("/transaction/user/1"), {});
    const auto subscriptions = open<DesktopSubscriptionsView>([] { return new DesktopSubscriptionsView; });
    ASSERT_TRUE(waitFor(
        [&] { return visible<DeskEmpty>(subscriptions, QStringLiteral("subscriptionsEmpty")).size() == 1; }));
    // The two buttons share one object name, so the count is what proves that both places offer
    // the link.
    const QList<DeskButton*> links = visible<DeskButton>(subscriptions, QStringLiteral("mySubscriptions"));
    ASSERT_EQ(links.size(), 2) << "one in the header, one in the empty state";
    for (DeskButton* link : links)
        EXPECT_EQ(link->label(), QStringLiteral("Mes abonnements"));
    click(links.last());
    // The address of the router is checked here, not the type of the page.
    EXPECT_TRUE(waitFor([&] { return router->location() == QStringLiteral("/subscriptions"); }));
}

TEST_F(PlanningViews, TheTabShowsTheSegmentsViewAndPlaysItsToursOncePerArrival)
{
    serveBudgets();
    auto& container = ProviderContainer::current();
    // The slot is selected before the tab is built, as the tours belong to the arrival on the tab.
    container.notifier(selectedBottomNavIndexProvider)->set(3);
    QStringList tours;
    bool leaveDuringPlanningTour = false;
    // Stands in for the tours: it notes the id, then lasts 30 ms so that a sequence can be
    // observed while it runs. With the flag set, it moves to slot 0 before the planning tour ends,
    // as a user leaving the tab would.
    const auto player = [&](QWidget*, QString id) -> QCoro::Task<void> {
        tours.append(id);
        co_await QCoro::sleepFor(30ms);
        if (leaveDuringPlanningTour && id == u"planning")
            ProviderContainer::current().notifier(selectedBottomNavIndexProvider)->set(0);
    };
    const auto tab = open<PlanningScreen>([&] {
        auto* screen = new PlanningScreen;
        // The player is set before the tab is shown, or the first sequence would run with the real
        // tours.
        screen->setTourPlayer(player);
        return screen;
    });
    // Two ids are already there while the second tour runs, so the end of the sequence is awaited
    // too.
    ASSERT_TRUE(waitFor([&] { return tours.size() == 2 && !tab->toursRunning(); }));
    EXPECT_EQ(tours, QStringList({"planning", "budget"}));
    EXPECT_NE(qobject_cast<DesktopBudgetsView*>(tab->view()), nullptr);

    // The filter starts again after another segment was shown.
    qobject_cast<DesktopBudgetsView*>(tab->view())->setFilter(PlanningFigures::BudgetFilter::alert);
    tours.clear();
    openPlanningSection(container, 1);
    // The view is replaced during the call, so it is read without a wait.
    EXPECT_NE(qobject_cast<DesktopGoalsView*>(tab->view()), nullptr);
    container.notifier(planningTutorialRequestProvider)->set(1); // dropped: a sequence runs
    ASSERT_TRUE(waitFor([&] { return !tab->toursRunning(); }));
    // Just one pair of ids: a request kept for later would have added more.
    EXPECT_EQ(tours, QStringList({"planning", "goals"}));

    tours.clear();
    openPlanningSection(container, 1); // the same segment: nothing
    // There is no event to wait for when nothing should happen, so a fixed time is given for a
    // wrong tour to start.
    QTest::qWait(100);
    EXPECT_TRUE(tours.isEmpty());
    EXPECT_NE(qobject_cast<DesktopGoalsView*>(tab->view()), nullptr);

    openPlanningSection(container, 7); // any other value shows budgets
    auto* budgets = qobject_cast<DesktopBudgetsView*>(tab->view());
    ASSERT_NE(budgets, nullptr);
    // The filter was set to the warnings earlier; it reads all again because a new budgets view
    // was made.
    EXPECT_EQ(budgets->filter(), PlanningFigures::BudgetFilter::all);
    ASSERT_TRUE(waitFor([&] { return tours.size() == 2 && !tab->toursRunning(); }));
    EXPECT_EQ(tours, QStringList({"planning", "budget"}));

    openPlanningSection(container, 2);
    EXPECT_NE(qobject_cast<DesktopSubscriptionsView*>(tab->view()), nullptr);
    ASSERT_TRUE(waitFor([&] { return !tab->toursRunning(); }));

    // A replay asked from the help center; leaving the tab during the planning tour skips the section tour.
    tours.clear();
    leaveDuringPlanningTour = true;
    // Asks for the section already shown, which alone would start nothing: the request is what
    // plays the tours here.
    container.notifier(planningTutorialRequestProvider)->set(2);
    ASSERT_TRUE(waitFor([&] { return !tours.isEmpty() && !tab->toursRunning(); }));
    // Leaves time for a section tour that wrongly starts after the tab was left.
    QTest::qWait(100);
    EXPECT_EQ(tours, QStringList{"planning"});

    // Coming back to the slot plays them again.
    leaveDuringPlanningTour = false;
    tours.clear();
    // Only the slot changes; the section is still the subscriptions one, which decides the second
    // tour.
    container.notifier(selectedBottomNavIndexProvider)->set(3);
    ASSERT_TRUE(waitFor([&] { return tours.size() == 2 && !tab->toursRunning(); }));
    EXPECT_EQ(tours, QStringList({"planning", "subscriptions"}));
}

TEST_F(PlanningViews, WithoutTheirLinksTheViewsOfferNothingTheyCannotOpen)
{
    // Emptied after the setup has installed the links and before any view is built, as the views
    // decide on their buttons from them.
    PlanningLinks::current() = {};
    serveBudgets();
    const auto budgets = openBudgets();
    ASSERT_FALSE(HasFailure());
    // History and creation each need a link, so their buttons are absent. The recount works inside
    // the view, so its button stays.
    EXPECT_EQ(budgets->findChild<DeskButton*>(BudgetTutorialKeys::history), nullptr);
    EXPECT_EQ(budgets->findChild<DeskButton*>(BudgetTutorialKeys::create), nullptr);
    EXPECT_NE(budgets->findChild<DeskButton*>(BudgetTutorialKeys::refresh), nullptr);
    // Kept to compare after the clicks: with no link behind them, the cards must leave the router
    // on the same page.
    QWidget* const page = view->currentPage();
    clickShown(budgets, QStringLiteral("budgetCard"));
    clickShown(budgets, QStringLiteral("upcomingCard"));
    // A page could open a little after the click, so some time passes before the check.
    QTest::qWait(100);
    EXPECT_EQ(view->currentPage(), page);

    createGoal(QStringLiteral("Voiture"), 1000000, QStringLiteral("MGA"));
    const auto goals = open<DesktopGoalsView>([] { return new DesktopGoalsView; });
    ASSERT_TRUE(waitFor([&] { return visible<QWidget>(goals, QStringLiteral("goalCard")).size() == 1; }));
    // The goals view follows the same rule: no button to add a goal, but the goal itself is still
    // shown.
    EXPECT_EQ(goals->findChild<DeskButton*>(GoalsTutorialKeys::addButton), nullptr);
    EXPECT_TRUE(shows(goals, QStringLiteral("Voiture")));
    clickShown(goals, QStringLiteral("goalCard"));
    QTest::qWait(100);
    // The goal's card was clicked too, and its page must not have opened.
    EXPECT_EQ(qobject_cast<GoalDetailScreen*>(view->currentPage()), nullptr);
}
