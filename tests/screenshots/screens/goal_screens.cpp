// Savings goals: the list, a goal's page, the goal form at two steps, the
// allocation sheet, the home strip and the planning tab's goals view, with goals
// held by the stand-in server.
#include "core/config/app_config.h"
#include "core/platform/crash_hooks.h"
#include "features/goals/providers/goals_providers.h"
#include "features/goals/screens/goal_detail_screen.h"
#include "features/goals/screens/goal_form_screen.h"
#include "features/goals/screens/goals_screen.h"
#include "features/goals/widgets/goal_allocation_sheet.h"
#include "features/goals/widgets/goal_amount_field.h"
#include "features/goals/widgets/goal_widgets.h"
#include "features/goals/widgets/home_goals_strip.h"
#include "features/planning/screens/desktop_goals_view.h"
#include "screenshots/screenshot_app.h"
#include "screenshots/screenshot_registry.h"
#include "support/run_task.h"
#include "support/signed_in.h"
#include "support/stand_in_server.h"
#include "ui/kit/desktop_backdrop.h"
#include "ui/widgets/zelk_sheet.h"

#include <QJsonArray>
#include <QLineEdit>
#include <QPointer>
#include <QTest>
#include <QTimer>
#include <QVBoxLayout>
#include <gtest/gtest.h>

namespace {
// Keeps the analyses of the shown goal loaded while a screenshot is taken.
std::vector<std::shared_ptr<Subscription>>& holds()
{
    // Function-local static, so the subscriptions outlive the seeding call that made them and last
    // until the next seedGoals empties the list.
    static std::vector<std::shared_ptr<Subscription>> kept;
    return kept;
}

// Posts a goal and returns the id from the reply. An id that is absent or not a number comes back
// as 0, and the calls that follow would then address goal 0.
qint64 create(const StandInServer& server, const QString& token, QJsonObject body)
{
    return server.call("POST", QStringLiteral("/goals"), body, token)
        .json()[QStringLiteral("id")]
        .toInteger();
}

// Reserves an amount of one wallet for a goal. The reply is not looked at here, so a refused
// allocation only shows up later, in the checks or the picture.
void allocate(const StandInServer& server, const QString& token, qint64 goal, int wallet, double amount)
{
    server.call("POST", QStringLiteral("/goals/%1/allocations").arg(goal),
                {{"walletId", wallet}, {"amount", amount}}, token);
}

// Signs user 1 in against the stand-in server with four goals; gives the id of the one with most to show.
qint64 seedGoals()
{
    // Lets go of the subscriptions left by an earlier screenshot before the server and the sign-in
    // are set up again, so that they do not mix with those of the new goals.
    holds().clear();
    const StandInServer& server = StandInServer::shared();
    const QString token = signInToStandIn();
    // The goal with most to show: a deadline, a note and several allocations. 300 000 + 50 000 +
    // 50 000 gives 400 000 of 2 500 000, or 16 %.
    const qint64 moto = create(server, token,
                               {{"name", "Moto"},
                                {"icon", "moto"},
                                {"kind", "purchase"},
                                {"targetAmount", 2500000},
                                {"devise", "MGA"},
                                {"deadline", "2027-09-01"},
                                {"note", "Une 125 cm³ d'occasion, pour aller au travail."}});
    allocate(server, token, moto, 3, 300000);
    // Wallet 1 gives twice on purpose. That makes three movements from only two wallets, and the
    // goal-detail check expects two allocation rows, not three.
    allocate(server, token, moto, 1, 50000);
    allocate(server, token, moto, 1, 50000);
    const qint64 trip = create(server, token,
                               {{"name", "Voyage à Nosy Be"},
                                {"icon", "beach"},
                                {"kind", "project"},
                                {"targetAmount", 400000},
                                {"devise", "MGA"}});
    // 150 000 of 400 000, or 37.5 %. Wallet 3 now has 450 000 reserved in all, counting the 300
    // 000 for the first goal.
    allocate(server, token, trip, 3, 150000);
    // Its id is not kept because nothing is allocated to it: this is the goal that stays at zero.
    create(server, token,
           {{"name", "Fonds d'urgence"},
            {"icon", "emergency"},
            {"kind", "emergency"},
            {"targetAmount", 3000000},
            {"devise", "MGA"}});
    const qint64 bike = create(server, token,
                               {{"name", "Vélo"},
                                {"icon", "sport"},
                                {"kind", "other"},
                                {"targetAmount", 400},
                                {"devise", "EUR"},
                                {"deadline", "2027-03-01"}});
    // The euro goal gets a wallet in its own currency, created here, so its id is known only from
    // the reply. Of its 800 EUR, 120 are reserved below: 30 % of the 400 EUR target.
    const int euros =
        server
            .call("POST", QStringLiteral("/wallet"),
                  {{"type", 3}, {"name", "Compte EUR"}, {"devise", "EUR"}, {"montant", 800}}, token)
            .json()[QStringLiteral("id")]
            .toInt();
    allocate(server, token, bike, euros, 120);

    ProviderContainer& container = ProviderContainer::current();
    // The goals were posted straight to the server, past the application's providers, so the list
    // has to be refreshed before a screen or a byId lookup can find them.
    runTask(container.notifier(goalsProvider)->refresh());
    // Generic because the providers differ in type. It subscribes first and waits afterwards, so
    // the provider has a listener during the whole load; the listener itself does nothing. A load
    // still running after 5 seconds fails the check but does not stop the seeding.
    const auto keep = [&](auto provider) {
        holds().push_back(
            std::make_shared<Subscription>(container.listen(provider, [](const auto&, const auto&) {})));
        EXPECT_TRUE(QTest::qWaitFor([&] { return !container.read(provider).isLoading(); }, 5000));
    };
    keep(goalPlanProvider(moto));
    keep(goalMovementsProvider(moto));
    keep(goalPlanProvider(bike));
    keep(walletAvailabilityProvider);
    return moto;
}

// Only the first ZelkSheet among the open layers counts: if its content is not a T the result is
// null, even if another sheet further on would match.
template <typename T> T* sheetOn(QWidget* root)
{
    for (ModalLayer* layer : ModalLayer::openOn(root)) {
        if (auto* sheet = qobject_cast<ZelkSheet*>(layer))
            return qobject_cast<T*>(sheet->content());
    }
    return nullptr;
}

// Opens the goal form in a sheet over the goals list and fills it as far as the step needs: name
// and icon for a step below 4, everything for the summary.
QWidget* formAt(int step)
{
    seedGoals();
    QWidget* app = ScreenshotApp::at(QStringLiteral("/goals"));
    // Runs at the next turn of the event loop, after this function has returned the application.
    // With app as the context object, the call is dropped if app is destroyed first.
    QTimer::singleShot(0, app, [app, step] {
        auto* form = new GoalFormScreen;
        ZelkSheet::open(form, app, {.maxWidth = 620, .maxHeight = 9999});
        form->pickKind(GoalKind::Purchase);
        form->goTo(1);
        form->nameField()->setText(QStringLiteral("Moniteur 32 pouces"));
        form->pickIcon(QStringLiteral("computer"));
        // Earlier steps stop here, with no target, deadline or wallet filled in.
        if (step < 4) {
            form->goTo(step);
            return;
        }
        form->targetField()->setAmountText(QStringLiteral("900 000"));
        form->setDeadline(QDate(2027, 3, 14));
        // The wallet is chosen before the move to step 4, where the reservation chip is used. The
        // summary check relies on both: wallet 3, and 50 000 in the first amount field.
        form->chooseFirstWallet(3);
        form->goTo(4);
        form->useFirstReservationChip();
    });
    return app;
}
} // namespace

ZELK_SCREENSHOT(
    QStringLiteral("goals-list"),
    [](const ScreenshotVariant&) {
        // Seeding comes before the application opens, so the list starts from goals that are
        // already loaded.
        seedGoals();
        return ScreenshotApp::at(QStringLiteral("/goals"));
    },
    [](QWidget* app, const ScreenshotVariant&) {
        // Four is the number of goals seedGoals creates; a goal added there changes this check and
        // the counts of the strip and planning checks.
        EXPECT_TRUE(QTest::qWaitFor([&] { return app->findChildren<GoalCard*>().size() == 4; }, 5000));
    });

ZELK_SCREENSHOT(
    QStringLiteral("goal-detail"),
    [](const ScreenshotVariant&) {
        const qint64 id = seedGoals();
        return ScreenshotApp::at(QStringLiteral("/goals/%1").arg(id));
    },
    [](QWidget* app, const ScreenshotVariant&) {
        // ASSERT_NE leaves the lambda on failure, so the lookups below never go through a null
        // pointer.
        auto* detail = app->findChild<GoalDetailScreen*>();
        ASSERT_NE(detail, nullptr);
        EXPECT_NE(detail->findChild<QWidget*>(QStringLiteral("goalMovementsCard")), nullptr);
        EXPECT_EQ(detail->findChildren<QWidget*>(QStringLiteral("allocationRow")).size(), 2);
    });

ZELK_SCREENSHOT(
    QStringLiteral("goal-form-name"), [](const ScreenshotVariant&) { return formAt(1); },
    [](QWidget* app, const ScreenshotVariant&) {
        auto* form = sheetOn<GoalFormScreen>(app);
        ASSERT_NE(form, nullptr);
        EXPECT_EQ(form->step(), 1);
        EXPECT_EQ(form->effectiveIconKey(), QStringLiteral("computer"));
    });

ZELK_SCREENSHOT(
    QStringLiteral("goal-form-summary"), [](const ScreenshotVariant&) { return formAt(4); },
    [](QWidget* app, const ScreenshotVariant&) {
        auto* form = sheetOn<GoalFormScreen>(app);
        ASSERT_NE(form, nullptr);
        EXPECT_EQ(form->step(), 4);
        EXPECT_EQ(form->firstWalletId(), 3);
        EXPECT_EQ(form->firstAmountField()->text(), QStringLiteral("50 000"));
    });

ZELK_SCREENSHOT(
    QStringLiteral("goal-allocation-sheet"),
    [](const ScreenshotVariant&) {
        const qint64 id = seedGoals();
        QWidget* app = ScreenshotApp::at(QStringLiteral("/goals/%1").arg(id));
        // Two deferred steps: the sheet opens once the event loop runs, and the chip is used one
        // turn later, when the sheet is already open. Each timer is tied to the object it works
        // on.
        QTimer::singleShot(0, app, [app, id] {
            const std::optional<Goal> goal = ProviderContainer::current().read(goalsProvider).byId(id);
            // If the goal is not in the provider no sheet opens, and the check then fails on its
            // null sheet.
            if (!goal)
                return;
            auto* sheet = new GoalAllocationSheet(*goal, false, std::nullopt);
            ZelkSheet::open(sheet, app, {.maxWidth = 520});
            QTimer::singleShot(0, sheet, [sheet] { sheet->useChip(QStringLiteral("25 %")); });
        });
        return app;
    },
    [](QWidget* app, const ScreenshotVariant&) {
        auto* sheet = sheetOn<GoalAllocationSheet>(app);
        ASSERT_NE(sheet, nullptr);
        // Counts the wallets the sheet offers, not those already used: the goal draws on only two.
        EXPECT_EQ(sheet->shownWalletIds().size(), 3);
    });

ZELK_SCREENSHOT(
    QStringLiteral("home-goals-strip"),
    [](const ScreenshotVariant&) -> QWidget* {
        seedGoals();
        // The strips stand on a bare backdrop instead of a routed page, one for each value of the
        // flag, so that a single picture shows both. The layout gives them root as parent, which
        // then owns them.
        auto* root = new DesktopBackdrop;
        auto* column = new QVBoxLayout(root);
        column->setContentsMargins(24, 40, 24, 24);
        column->setSpacing(24);
        column->addWidget(new HomeGoalsStrip(false));
        column->addWidget(new HomeGoalsStrip(true));
        // Takes up the spare height, so the strips stay at the top.
        column->addStretch(1);
        return root;
    },
    [](QWidget* root, const ScreenshotVariant&) {
        const QList<HomeGoalsStrip*> strips = root->findChildren<HomeGoalsStrip*>();
        ASSERT_EQ(strips.size(), 2);
        // Only the first strip, built with false, has its names counted.
        EXPECT_EQ(strips.first()->cardNames().size(), 4);
    });

ZELK_SCREENSHOT(
    QStringLiteral("planning-goals"),
    [](const ScreenshotVariant&) -> QWidget* {
        seedGoals();
        return ScreenshotApp::inFrame(new DesktopGoalsView, QStringLiteral("/planning"));
    },
    [](QWidget* root, const ScreenshotVariant&) {
        // There is no wait here, so the view must have built its cards from the seeded goals by
        // the time the check runs.
        EXPECT_EQ(root->findChildren<QWidget*>(QStringLiteral("goalCard")).size(), 4);
    });
