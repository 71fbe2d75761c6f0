// The budget screens: the wizard's first and second steps, a budget's detail
// with its transactions, the history of every budget, and the planning tab's
// budgets view over budgets served by the stand-in server.
#include "core/config/app_config.h"
#include "features/budget/providers/budget_providers.h"
#include "features/budget/providers/budget_transactions_provider.h"
#include "features/budget/screens/budget_detail_screen.h"
#include "features/budget/screens/budget_history_screen.h"
#include "features/budget/screens/create_budget_screen.h"
#include "features/planning/screens/desktop_budgets_view.h"
#include "features/transactions/providers/transaction_category_providers.h"
#include "features/wallets/providers/wallets_notifier.h"
#include "screenshots/screenshot_app.h"
#include "screenshots/screenshot_registry.h"
#include "support/budget_samples.h"
#include "support/platform_doubles.h"
#include "support/stand_in_server.h"
#include "ui/kit/desktop_backdrop.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QSlider>
#include <QTest>
#include <QVBoxLayout>
#include <gtest/gtest.h>

namespace {
QString tr2(const ScreenshotVariant& v, const char* french, const char* english)
{
    // The source texts are UTF-8 literals with accents, so they must not go through a Latin-1
    // conversion.
    return QString::fromUtf8(v.french ? french : english);
}

Wallet wallet(qint64 id, const char* name, double montant)
{
    Wallet w;
    w.id = id;
    w.userId = 1;
    w.name = QString::fromUtf8(name);
    w.devise = QStringLiteral("MGA");
    w.montant = montant;
    w.status = QStringLiteral("active");
    return w;
}

TransactionCategory category(qint64 id, const char* fr, const char* en)
{
    TransactionCategory c;
    c.id = id;
    c.type = QStringLiteral("expense");
    // Both languages are stored, and the screen picks the one to show, unlike the names passed
    // through tr2, which are settled here.
    c.value = {{QStringLiteral("fr"), QString::fromUtf8(fr)}, {QStringLiteral("en"), QString::fromUtf8(en)}};
    return c;
}

// Home's wallets, the expense categories and one budget's transactions, without a server.
void sampleState()
{
    auto& c = ProviderContainer::current();
    // Wallets are set straight in the notifier, while categories and transactions are replaced at
    // their providers. Call this before creating a screen, so that its first read already finds
    // the samples.
    c.notifier(walletsProvider)
        ->setWallets(
            {wallet(1, "Espèces", 150000), wallet(2, "MVola", 42500), wallet(3, "Banque BOA", 1250000)});
    c.overrideWith(expenseCategoriesProvider, [](Ref&) -> QCoro::Task<QList<TransactionCategory>> {
        co_return QList<TransactionCategory>{category(1, "Alimentation", "Food"),
                                             category(2, "Transport", "Transport"),
                                             category(4, "Santé", "Health")};
    });
    // The override applies to budget 9 only. sampleBudget sets no id of its own and relies on the
    // one BudgetSamples gives.
    c.overrideWith(budgetTransactionsProvider(9), [](Ref&) -> QCoro::Task<BudgetTransactions> {
        // The total is the sum of the three rows below: 42000 + 6500 + 20000 = 68500. Keep them in
        // step.
        QJsonObject body{{"total", 68500}};
        QJsonArray rows;
        rows.append(BudgetSamples::expense(31, "Marché d'Analakely", 42000, "2026-03-14T07:30:00.000Z"));
        rows.append(BudgetSamples::expense(30, "Boulangerie", 6500, "2026-03-13T06:10:00.000Z"));
        rows.append(BudgetSamples::expense(29, "Supermarché", 20000, "2026-03-11T15:45:00.000Z"));
        body.insert("transactions", rows);
        co_return BudgetTransactions::fromJson(body);
    });
}

QCoro::Task<QList<BudgetStatus>> readyHistory(QJsonArray list)
{
    // The list is taken by value, so the coroutine's frame owns its copy whatever happens to the
    // caller's.
    QList<BudgetStatus> statuses;
    for (const QJsonValue& item : list)
        statuses.append(BudgetStatus::fromJson(item.toObject()));
    co_return statuses;
}

QWidget* onBackdrop(QWidget* screen)
{
    auto* root = new DesktopBackdrop;
    auto* column = new QVBoxLayout(root);
    // The 24 pixels at the top keep the screen off the upper edge; the other sides are flush.
    column->setContentsMargins(0, 24, 0, 0);
    column->addWidget(screen);
    return root;
}

// Signs user 1 in against the stand-in server, which answers the budget lists
// with three current budgets (one over, one in warning) and one starting later.
void serveBudgets(const ScreenshotVariant& v)
{
    const StandInServer& server = StandInServer::shared();
    // The server is shared with other cases, so it is reset before anything is scripted on it.
    server.reset();
    AppConfig config;
    config.set(QStringLiteral("API_URL"), server.baseUrl());
    // The address takes effect only once the configuration is made current, which has to happen
    // before a screen sends its first request.
    AppConfig::setCurrent(config);
    if (auto* storage = dynamic_cast<MemorySecureStorage*>(Platform::current().secureStorage.get())) {
        // Token and user id are written directly into the storage double, so user 1 counts as
        // signed in without a sign-in request.
        storage->values.insert(QStringLiteral("access_token"), server.tokenFor(1));
        storage->values.insert(QStringLiteral("user_id"), QStringLiteral("1"));
    }
    // Scripts a fixed answer to a GET on one path. The count of 100 leaves room for the view to
    // ask again and get the same list.
    const auto serve = [&](const char* path, const QJsonArray& body) {
        server.script({{"method", "GET"},
                       {"path", path},
                       {"status", 200},
                       {"times", 100},
                       {"replace", true},
                       {"body", QString::fromUtf8(QJsonDocument(body).toJson(QJsonDocument::Compact))}});
    };
    // Builds one budget in the variant's language. The category reuses the budget's id, which
    // keeps the categories distinct.
    const auto budget = [&](int id, const char* fr, const char* en, double montant, const char* categoryEn,
                            const QJsonObject& changes = {}) {
        QJsonObject fields{
            {"id", id},
            {"name", tr2(v, fr, en)},
            {"montant", montant},
            {"category",
             QJsonObject{{"id", id}, {"value", QJsonObject{{"en", categoryEn}}}, {"type", "expense"}}}};
        // insert replaces a key that is already there, so changes win over the defaults above.
        for (auto it = changes.begin(); it != changes.end(); ++it)
            fields.insert(it.key(), it.value());
        return BudgetSamples::budget(fields);
    };
    const QJsonObject groceries = budget(1, "Courses", "Groceries", 250000, "Groceries");
    const QJsonObject outings = budget(2, "Sorties", "Going out", 80000, "Entertainment");
    const QJsonObject transport = budget(3, "Transport", "Transport", 120000, "Transport");
    // The period starts in April, after the fake clock's day in March, so this budget is the
    // upcoming one.
    const QJsonObject holidays =
        budget(4, "Vacances", "Holidays", 600000, "Travel",
               {{"dateDebut", "2026-04-01T00:00:00.000Z"}, {"dateFin", "2026-04-30T00:00:00.000Z"}});
    using BudgetSamples::status;
    // The figures agree with the amounts above. Groceries: 64 % of 250000 is 160000, leaving
    // 90000. Going out: 118 % of 80000 is 94400, hence -14400. Transport: 91 % of 120000 is
    // 109200, leaving 10800. The over-budget one carries both flags, the one in warning only the
    // alert.
    serve(
        "/budget/status",
        {status(groceries, {{"pourcentageUtilise", 64}, {"montantRestant", 90000}, {"montantPrevu", 15000}}),
         status(outings, {{"pourcentageUtilise", 118},
                          {"montantRestant", -14400},
                          {"estEnAlerte", true},
                          {"estDepasse", true},
                          {"montantPrevu", 0}}),
         status(transport, {{"pourcentageUtilise", 91},
                            {"montantRestant", 10800},
                            {"estEnAlerte", true},
                            {"montantPrevu", 0}})});
    // The plain list has all four budgets, while the status list leaves out the holidays. That
    // difference gives three budget cards and one upcoming card.
    serve("/budget", {groceries, outings, transport, holidays});
}

Budget sampleBudget(const ScreenshotVariant& v)
{
    // Wallets 1 and 2 and category 1 must exist among the samples of sampleState, or the wizard
    // could not restore them when it edits this budget.
    return Budget::fromJson(BudgetSamples::budget(
        {{"name", tr2(v, "Courses du mois", "Monthly groceries")},
         {"montant", 250000},
         {"walletIds", QJsonArray{1, 2}},
         {"walletId", 1},
         {"categoryId", 1},
         {"alertePercentage", 85},
         {"category", QJsonObject{{"id", 1},
                                  {"value", QJsonObject{{"fr", "Alimentation"}, {"en", "Food"}}},
                                  {"type", "expense"}}}}));
}
} // namespace

ZELK_SCREENSHOT(
    QStringLiteral("budget-wizard-amount"),
    [](const ScreenshotVariant& v) -> QWidget* {
        sampleState();
        return onBackdrop(new CreateBudgetScreen(sampleBudget(v)));
    },
    [](QWidget* root, const ScreenshotVariant&) {
        auto* wizard = root->findChild<CreateBudgetScreen*>();
        ASSERT_NE(wizard, nullptr);
        EXPECT_EQ(wizard->bodyState(), 2);
        // The pill counts from one while currentStep counts from zero, so step 0 reads "1 / 3".
        EXPECT_EQ(wizard->stepPill(), QStringLiteral("1 / 3"));
        for (const char* name : {"walletChip", "categoryChip"}) {
            QWidget* chip = wizard->findChild<QWidget*>(QString::fromUtf8(name));
            ASSERT_NE(chip, nullptr) << name;
            // isVisibleTo asks whether the chip would show if the wizard did, so the answer does
            // not depend on the window being on screen.
            EXPECT_TRUE(chip->isVisibleTo(wizard)) << name;
        }
    });

ZELK_SCREENSHOT(
    QStringLiteral("budget-wizard-period"),
    [](const ScreenshotVariant& v) -> QWidget* {
        sampleState();
        auto* wizard = new CreateBudgetScreen(sampleBudget(v));
        // Once the edited budget's wallets and category are restored.
        if (QTest::qWaitFor([wizard] { return wizard->canProceed(); }, 5000))
            wizard->nextStep();
        // Card 3 is the choice of custom dates, as the check on customDates confirms. It belongs
        // to the second step, so nextStep comes first.
        wizard->choosePeriodCard(3);
        return onBackdrop(wizard);
    },
    [](QWidget* root, const ScreenshotVariant&) {
        auto* wizard = root->findChild<CreateBudgetScreen*>();
        ASSERT_NE(wizard, nullptr);
        EXPECT_EQ(wizard->currentStep(), 1);
        EXPECT_TRUE(wizard->customDates());
    });

ZELK_SCREENSHOT(
    QStringLiteral("budget-wizard-alert"),
    [](const ScreenshotVariant& v) -> QWidget* {
        sampleState();
        auto* wizard = new CreateBudgetScreen(sampleBudget(v));
        // Two steps forward lead from step 0 to step 2. If the wizard never becomes ready it stays
        // where it is, and the check on currentStep reports it.
        if (QTest::qWaitFor([wizard] { return wizard->canProceed(); }, 5000)) {
            wizard->nextStep();
            wizard->nextStep();
        }
        return onBackdrop(wizard);
    },
    [](QWidget* root, const ScreenshotVariant&) {
        auto* wizard = root->findChild<CreateBudgetScreen*>();
        ASSERT_NE(wizard, nullptr);
        EXPECT_EQ(wizard->currentStep(), 2);
        auto* slider = root->findChild<QSlider*>(QStringLiteral("alertSlider"));
        ASSERT_NE(slider, nullptr);
        EXPECT_TRUE(slider->isVisible());
    });

ZELK_SCREENSHOT(
    QStringLiteral("budget-detail"),
    [](const ScreenshotVariant& v) -> QWidget* {
        sampleState();
        BudgetStatus status = BudgetStatus::fromJson(BudgetSamples::status(BudgetSamples::budget(), {}));
        // The sample status is only a starting point: its budget and figures are replaced so that
        // they agree. 82.4 % of 250000 is 206000, leaving 44000, and since 82.4 is below the alert
        // threshold of 85 the alert flag is off.
        status.budget = sampleBudget(v);
        status.pourcentageUtilise = 82.4;
        status.montantRestant = 44000;
        status.montantPrevu = 15000;
        status.nombrePrevus = 1;
        status.estEnAlerte = false;
        return onBackdrop(new BudgetDetailScreen(status));
    },
    [](QWidget* root, const ScreenshotVariant& v) {
        auto* detail = root->findChild<BudgetDetailScreen*>();
        ASSERT_NE(detail, nullptr);
        EXPECT_EQ(detail->caption(), tr2(v, "Reste", "Left"));
        EXPECT_TRUE(detail->isWide());
    });

ZELK_SCREENSHOT(QStringLiteral("budget-history"), [](const ScreenshotVariant& v) -> QWidget* {
    sampleState();
    // Each budget is 200000, so one percent is 2000 and the remainder follows from the percentage:
    // 64 leaves 72000, and 132 gives -64000, an overspent budget.
    const auto entry = [&](int id, const char* fr, const char* en, const char* start, const char* end,
                           double percent, const char* categoryEn) {
        return BudgetSamples::status(
            BudgetSamples::budget(
                {{"id", id},
                 {"name", tr2(v, fr, en)},
                 {"dateDebut", start},
                 {"dateFin", end},
                 {"montant", 200000},
                 {"category",
                  QJsonObject{{"id", id}, {"value", QJsonObject{{"en", categoryEn}}}, {"type", "expense"}}}}),
            {{"pourcentageUtilise", percent}, {"montantRestant", 200000 - percent * 2000}});
    };
    // Two budgets of March and two of February, so the history spans two periods, with one of the
    // four past its limit.
    const QJsonArray list{
        entry(1, "Courses", "Groceries", "2026-03-01T00:00:00.000Z", "2026-03-31T00:00:00.000Z", 64,
              "Groceries"),
        entry(2, "Transport", "Transport", "2026-03-01T00:00:00.000Z", "2026-03-31T00:00:00.000Z", 95,
              "Transport"),
        entry(3, "Sorties", "Going out", "2026-02-01T00:00:00.000Z", "2026-02-28T00:00:00.000Z", 132,
              "Entertainment"),
        entry(4, "Santé", "Health", "2026-02-01T00:00:00.000Z", "2026-02-28T00:00:00.000Z", 41, "Health")};
    // The lambda keeps its own copy of the list and hands a copy to readyHistory on each call, so
    // the provider can be read again after this builder has returned.
    ProviderContainer::current().overrideWith(budgetHistoryProvider,
                                              [list](Ref&) { return readyHistory(list); });
    return onBackdrop(new BudgetHistoryScreen);
});

ZELK_SCREENSHOT(
    QStringLiteral("planning-budgets"),
    [](const ScreenshotVariant& v) -> QWidget* {
        serveBudgets(v);
        auto* view = new DesktopBudgetsView;
        // Waits for the three cards of the status list before framing the view, so the picture is
        // not taken while it is loading.
        EXPECT_TRUE(QTest::qWaitFor(
            [view] { return view->findChildren<QWidget*>(QStringLiteral("budgetCard")).size() == 3; }, 5000));
        return ScreenshotApp::inFrame(view, QStringLiteral("/planning"));
    },
    [](QWidget* root, const ScreenshotVariant&) {
        EXPECT_EQ(root->findChildren<QWidget*>(QStringLiteral("budgetCard")).size(), 3);
        // The builder waited only for the budget cards, so the upcoming one gets its own wait
        // here.
        EXPECT_TRUE(QTest::qWaitFor(
            [&] { return root->findChildren<QWidget*>(QStringLiteral("upcomingCard")).size() == 1; }, 5000));
    });
