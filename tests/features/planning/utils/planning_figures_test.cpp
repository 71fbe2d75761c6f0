/*
 * Checks the sums, filters and orderings behind the planning views, and how their amounts are
 * written. Two small builders make budget statuses and subscriptions from a few values, and the
 * tests pass lists of them to the functions and compare the results with figures worked out by
 * hand. Amounts in different currencies are not added together: MGA is taken when the list holds
 * it, otherwise another currency of the list. The tests share no state and use fixed dates, so
 * neither their order nor today's date matters.
 */
#include "features/planning/utils/planning_figures.h"
#include "features/planning/widgets/planning_money.h"

#include <gtest/gtest.h>

using namespace PlanningFigures;

namespace {
// The alert and over flags are taken as given, not worked out from the amounts: a budget with a
// negative `left` is still not over unless the caller says so.
BudgetStatus status(qint64 id, double montant, double left, const QString& devise,
                    BudgetPeriode periode = BudgetPeriode::monthly, bool alert = false, bool over = false)
{
    BudgetStatus s;
    s.budget.id = id;
    s.budget.montant = montant;
    s.budget.periode = periode;
    s.budget.walletId = 1;
    // With no currency the wallet stays unset and the budget carries only walletId 1, which is how
    // a budget sent without its wallet looks.
    if (!devise.isEmpty())
        s.budget.wallet = Budget::Wallet{.id = 1, .name = QStringLiteral("w"), .devise = devise};
    s.montantRestant = left;
    // A zero amount gives 0 % instead of a division by zero. A negative remainder goes above 100:
    // 100 with -20 left is 120 %.
    s.pourcentageUtilise = montant > 0 ? (montant - left) / montant * 100 : 0;
    s.estEnAlerte = alert;
    s.estDepasse = over;
    return s;
}

DetectedSubscription subscription(SubscriptionCycle cycle, double estimate, const QString& devise,
                                  int daysUntil, double spentThisYear = 0)
{
    DetectedSubscription s;
    s.cycle = cycle;
    s.estimate = estimate;
    s.devise = devise;
    s.daysUntil = daysUntil;
    s.spentThisYear = spentThisYear;
    // The key comes from daysUntil alone, so entries of one list need different days to have
    // different keys.
    s.key = QStringLiteral("k%1").arg(daysUntil);
    return s;
}
} // namespace

TEST(PlanningMoney, SignsZeroAndHiddenAmounts)
{
    // A hidden amount loses its minus sign too, so the mask does not tell that the value is
    // negative.
    EXPECT_EQ(planningMoney(QStringLiteral("MGA"), -2500, true), QStringLiteral("•••• MGA"));
    EXPECT_EQ(planningMoney(QStringLiteral("MGA"), -2500, false), QStringLiteral("−2 500 MGA"));
    // Negative zero compares equal to zero but carries a sign bit, which must not show up as a
    // minus.
    EXPECT_EQ(planningMoney(QStringLiteral("MGA"), -0.0, false), QStringLiteral("0 MGA"));
    EXPECT_EQ(planningMoney(QStringLiteral("MGA"), 12000, false), QStringLiteral("12 000 MGA"));
    // Decimals depend on the currency: EUR shows two, MGA none.
    EXPECT_EQ(planningMoney(QStringLiteral("EUR"), 12.5, false), QStringLiteral("12.50 EUR"));
}

TEST(PlanningFigures, BudgetSumsKeepOneCurrencyAndPreferMonthlyBudgets)
{
    // MGA and EUR: only MGA counts; the counts of over and warning budgets count all.
    const BudgetFigures mixed =
        budgetFigures({status(1, 1000, 300, QStringLiteral("EUR"), BudgetPeriode::monthly, true),
                       status(2, 50000, -10000, QStringLiteral("MGA"), BudgetPeriode::monthly, true, true),
                       status(3, 20000, 5000, QString())},
                      {});
    EXPECT_EQ(mixed.currency, QStringLiteral("MGA"));
    EXPECT_TRUE(mixed.monthly);
    // 50 000 + 20 000: the budget without a wallet, with no wallet list to look in, counts as MGA.
    EXPECT_DOUBLE_EQ(mixed.total, 70000);
    // Spent is amount less remainder, so overspending adds to it: (50 000 + 10 000) + (20 000 - 5
    // 000) = 75 000.
    EXPECT_DOUBLE_EQ(mixed.spent, 75000);
    EXPECT_EQ(mixed.over, 1);
    // Budget 2 has both flags and counts as over only; the one warning is the EUR budget.
    EXPECT_EQ(mixed.warning, 1);

    // Only EUR, monthly and yearly: the monthly EUR ones.
    const BudgetFigures euros =
        budgetFigures({status(1, 400, 100, QStringLiteral("EUR"), BudgetPeriode::yearly),
                       status(2, 100, 40, QStringLiteral("EUR")), status(3, 50, 50, QStringLiteral("USD"))},
                      {});
    EXPECT_EQ(euros.currency, QStringLiteral("EUR"));
    // Of the three only budget 2 is both EUR and monthly: 100 in total, 100 - 40 = 60 spent.
    EXPECT_DOUBLE_EQ(euros.total, 100);
    EXPECT_DOUBLE_EQ(euros.spent, 60);

    // No monthly budget: all of them, and the label says so.
    const BudgetFigures yearly =
        budgetFigures({status(1, 400, 100, QStringLiteral("EUR"), BudgetPeriode::yearly)}, {});
    EXPECT_FALSE(yearly.monthly);
    EXPECT_DOUBLE_EQ(yearly.total, 400);

    // A budget sent without its wallet counts in its wallets' currency.
    Wallet held;
    // Must equal the walletId that status() sets, since the currency is found through it.
    held.id = 1;
    held.devise = QStringLiteral("EUR");
    const BudgetFigures bare = budgetFigures({status(1, 500, -1800.5, QString())}, {held});
    EXPECT_EQ(bare.currency, QStringLiteral("EUR"));
    // 500 + 1 800.5: the remainder is negative, so more was spent than the budget holds.
    EXPECT_DOUBLE_EQ(bare.spent, 2300.5);
}

TEST(PlanningFigures, FiltersSortByUseAndSeparateWarningFromOver)
{
    const QList<BudgetStatus> all{
        status(1, 100, 80, QStringLiteral("MGA")),
        status(2, 100, 10, QStringLiteral("MGA"), BudgetPeriode::monthly, true),
        status(3, 100, -20, QStringLiteral("MGA"), BudgetPeriode::monthly, true, true)};
    const auto ids = [](const QList<BudgetStatus>& list) {
        QList<qint64> out;
        for (const BudgetStatus& s : list)
            out.append(s.budget.id);
        return out;
    };
    // The use is 20 %, 90 % and 120 % for budgets 1, 2 and 3, and the highest comes first.
    EXPECT_EQ(ids(filteredBudgets(all, BudgetFilter::all)), (QList<qint64>{3, 2, 1}));
    EXPECT_EQ(ids(filteredBudgets(all, BudgetFilter::onTrack)), QList<qint64>{1});
    // Budget 3 has the alert flag as well, but being over keeps it out of this filter.
    EXPECT_EQ(ids(filteredBudgets(all, BudgetFilter::alert)), QList<qint64>{2});
    EXPECT_EQ(ids(filteredBudgets(all, BudgetFilter::over)), QList<qint64>{3});
}

TEST(PlanningFigures, DaysLeftCountTruncatedDaysPlusOne)
{
    // In UTC, so a clock change cannot alter the hours between the two times.
    const QDateTime now(QDate(2026, 3, 14), QTime(10, 0), Qt::UTC);
    struct Case {
        qint64 hours;
        std::optional<qint64> days;
    };
    // 36 h is one whole day, plus one gives 2. Truncation goes towards zero, so an end 2 h ago
    // still gives 0 + 1 = 1, while 30 h ago gives -1 + 1 = 0 and no value.
    for (const Case& c : {Case{36, 2}, Case{2, 1}, Case{-2, 1}, Case{-30, std::nullopt}, Case{24 * 10, 11}})
        EXPECT_EQ(budgetDaysLeft(now.addSecs(c.hours * 3600), now), c.days) << c.hours;
}

TEST(PlanningFigures, UpcomingBudgetsStartLaterAndHaveNoStatus)
{
    const QDateTime now(QDate(2026, 3, 14), QTime(10, 0));
    const auto budget = [](qint64 id, QDateTime start, QDateTime end) {
        Budget b;
        b.id = id;
        b.dateDebut = start;
        b.dateFin = end;
        return b;
    };
    const QList<Budget> budgets{
        budget(1, now.addDays(9), now.addDays(30)), budget(2, now.addDays(2), now.addDays(20)),
        budget(3, now.addDays(-2), now.addDays(20)), budget(4, now.addDays(5), now.addDays(9))};
    // Budget 3 has already begun and budget 4 has a status, so both drop out although 4 starts
    // later than now.
    const QList<Budget> upcoming = upcomingBudgets(budgets, {status(4, 1, 1, QStringLiteral("MGA"))}, now);
    ASSERT_EQ(upcoming.size(), 2);
    // Ordered by start, in 2 days and then in 9, not by place in the list.
    EXPECT_EQ(upcoming[0].id, 2);
    EXPECT_EQ(upcoming[1].id, 1);
}

TEST(PlanningFigures, GoalSumsCountTheSummaryCurrencyOnly)
{
    const auto goal = [](const QString& devise, double target, double allocated) {
        Goal g;
        g.devise = devise;
        g.targetAmount = target;
        g.allocated = allocated;
        return g;
    };
    const GoalFigures mixed =
        goalFigures({goal(QStringLiteral("EUR"), 100, 50), goal(QStringLiteral("MGA"), 1000, 400)});
    // MGA is chosen although the EUR goal comes first.
    EXPECT_EQ(mixed.currency, QStringLiteral("MGA"));
    EXPECT_DOUBLE_EQ(mixed.target, 1000);
    EXPECT_DOUBLE_EQ(mixed.setAside, 400);
    const GoalFigures euros =
        goalFigures({goal(QStringLiteral("EUR"), 100, 50), goal(QStringLiteral("USD"), 9, 9)});
    EXPECT_EQ(euros.currency, QStringLiteral("EUR"));
    EXPECT_DOUBLE_EQ(euros.setAside, 50);
    // An empty list still needs a currency to print its zero with.
    EXPECT_EQ(goalFigures({}).currency, QStringLiteral("MGA"));
}

TEST(PlanningFigures, SubscriptionCostsUseMonthlyFactorsAndTheSoonestComesFirst)
{
    const QList<DetectedSubscription> running = runningSubscriptions(
        {subscription(SubscriptionCycle::yearly, 120000, QStringLiteral("MGA"), 1, 120000),
         subscription(SubscriptionCycle::monthly, 10, QStringLiteral("EUR"), 0),
         subscription(SubscriptionCycle::weekly, 3000, QStringLiteral("MGA"), -3, 9000)});
    // A date already passed sorts before today's and tomorrow's.
    EXPECT_EQ(running[0].daysUntil, -3);
    EXPECT_EQ(running[1].daysUntil, 0);
    EXPECT_EQ(running[2].daysUntil, 1);
    const SubscriptionFigures figures = subscriptionFigures(running);
    EXPECT_EQ(figures.currency, QStringLiteral("MGA"));
    // Yearly 120 000 / 12 = 10 000 and weekly 3 000 × 52 / 12 = 13 000; the EUR one is left out.
    // The weekly factor is not exact in binary, hence the tolerance.
    EXPECT_NEAR(figures.monthly, 23000, 1e-6);
    EXPECT_EQ(planningMoney(figures.currency, figures.monthly * 12, false), QStringLiteral("276 000 MGA"));
    // What was really paid, 120 000 + 9 000, not an estimate spread over the months.
    EXPECT_DOUBLE_EQ(figures.paidThisYear, 129000);
}
