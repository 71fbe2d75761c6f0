/*
 * Checks the local counting of a new expense: given status figures, category, date, wallet and
 * amount, the function returns a list in the same order in which the covering budgets have less
 * left and fresh percentage and alert flags. Nothing is fetched; samples are built from JSON with
 * one or two values changed, and results are compared with the input. Two zones play a part: the
 * zone of the expense date and, for budget dates sent without a zone, that of the process.
 */
#include "features/budget/utils/apply_expense_to_budgets.h"
#include "support/budget_samples.h"
#include "support/platform_doubles.h"
#include "support/qt_printers.h"

#include <QTimeZone>
#include <gtest/gtest.h>
#include <time.h>

using BudgetSamples::budget;

namespace {
const QTimeZone kTana("Indian/Antananarivo"); // the test clock's zone, UTC+3

// Budget 1000 on category 12 and wallet 4 for March 2026, with what is left.
BudgetStatus remaining(double left, const QJsonObject& budgetChanges = {})
{
    // Only the remaining amount and the named budget fields are replaced; the other figures keep
    // the sample's values.
    return BudgetStatus::fromJson(BudgetSamples::status(budget(budgetChanges), {{"montantRestant", left}}));
}

// The year is fixed to that of the sample budget's March.
QDateTime tana(int month, int day, int hour, int minute)
{
    return QDateTime(QDate(2026, month, day), QTime(hour, minute), kTana);
}

// The process's own zone, for dates that arrive without a zone designator.
class SystemZone {
  public:
    // The old value is saved before the body replaces it. An object of this class must exist
    // before the dates are parsed, and it puts the zone back when its scope ends.
    explicit SystemZone(const char* zone) : m_before(qgetenv("TZ"))
    {
        qputenv("TZ", zone);
        // The C library keeps the zone it has read, so it must be told to read TZ again after each
        // change.
        tzset();
    }
    ~SystemZone()
    {
        // A null array means that TZ was not set at all, which differs from set but empty, so the
        // variable is removed again.
        if (m_before.isNull())
            qunsetenv("TZ");
        else
            qputenv("TZ", m_before);
        tzset();
    }

  private:
    QByteArray m_before;
};

class ApplyExpense : public testing::Test {
  protected:
    std::shared_ptr<TestPlatform> platform = TestPlatform::install();
};
} // namespace

TEST_F(ApplyExpense, SpendingComesFromTheRemainingAmount)
{
    // 300 left of 1000 means 700 spent; 150 more makes 850, which is 85 %, and leaves 150.
    const QList<BudgetStatus> once = applyExpenseToBudgets({remaining(300)}, 12, tana(3, 10, 9, 0), 4, 150);
    EXPECT_DOUBLE_EQ(once[0].pourcentageUtilise, 85);
    EXPECT_DOUBLE_EQ(once[0].montantRestant, 150);
    EXPECT_TRUE(once[0].estEnAlerte); // 85 is at least the default 80
    EXPECT_FALSE(once[0].estDepasse);
    EXPECT_EQ(once[0].montantPrevu, 50); // planned figures and the budget stay
    EXPECT_EQ(once[0].budget, remaining(300).budget);

    // Counts on from the first result: 850 and 400 make 1250, so 125 %, and 150 less 400 is -250.
    // Neither figure is cut off at the limit.
    const QList<BudgetStatus> twice = applyExpenseToBudgets(once, 12, tana(3, 11, 9, 0), 4, 400);
    EXPECT_DOUBLE_EQ(twice[0].pourcentageUtilise, 125);
    EXPECT_DOUBLE_EQ(twice[0].montantRestant, -250);
    EXPECT_TRUE(twice[0].estEnAlerte);
    EXPECT_TRUE(twice[0].estDepasse);
}

TEST_F(ApplyExpense, TheAlertFollowsTheBudgetsThresholdAndAZeroBudgetIsOverAtOnce)
{
    // 1000 with 300 left and 150 more is 85 %; with 250 left and 150 more, 90 %.
    EXPECT_FALSE(
        applyExpenseToBudgets({remaining(300, {{"alertePercentage", 90}})}, 12, tana(3, 10, 9, 0), 4, 150)[0]
            .estEnAlerte);
    EXPECT_TRUE(
        applyExpenseToBudgets({remaining(250, {{"alertePercentage", 90}})}, 12, tana(3, 10, 9, 0), 4, 150)[0]
            .estEnAlerte);

    const BudgetStatus zero =
        applyExpenseToBudgets({remaining(0, {{"montant", 0}})}, 12, tana(3, 10, 9, 0), 4, 5)[0];
    // There is no share of a zero amount to compute, so the percentage stays 0 and below the
    // threshold; the 5 spent still puts the budget over.
    EXPECT_EQ(zero.pourcentageUtilise, 0);
    EXPECT_TRUE(zero.estDepasse);
    EXPECT_FALSE(zero.estEnAlerte);
}

TEST_F(ApplyExpense, OnlyCoveringBudgetsChangeAndNothingForAmountsNotAboveZero)
{
    // The first covers category 12 and wallet 4, the second differs in category, and the third
    // also tracks wallet 6. The flags in each case follow this order.
    const QList<BudgetStatus> statuses = {remaining(300), remaining(300, {{"categoryId", 13}}),
                                          remaining(300, {{"walletIds", QJsonArray{4, 6}}})};
    struct Case {
        const char* what;
        qint64 category;
        qint64 wallet;
        double amount;
        QList<bool> changed;
    };
    const Case cases[] = {
        {"wallet 4 of category 12", 12, 4, 150, {true, false, true}},
        {"wallet 6 only in the list", 12, 6, 150, {false, false, true}},
        {"wallet 5 tracked by none", 12, 5, 150, {false, false, false}},
        {"another category", 14, 4, 150, {false, false, false}},
        {"zero", 12, 4, 0, {false, false, false}},
        {"negative", 12, 4, -20, {false, false, false}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const QList<BudgetStatus> result =
            applyExpenseToBudgets(statuses, c.category, tana(3, 10, 9, 0), c.wallet, c.amount);
        ASSERT_EQ(result.size(), statuses.size());
        for (int i = 0; i < statuses.size(); ++i) {
            EXPECT_EQ(result[i].budget.id, statuses[i].budget.id);
            // Compares whole statuses, so a budget that is not covered must come back without a
            // change in any compared field.
            EXPECT_EQ(result[i] != statuses[i], c.changed[i]) << "status " << i;
        }
    }
}

TEST_F(ApplyExpense, ThePeriodHoldsBothEndsCountedInLocalDays)
{
    struct Case {
        QDateTime at;
        bool counts;
    };
    const Case cases[] = {
        {tana(3, 31, 23, 30), true},  // 20:30 UTC, still the 31st here
        {tana(4, 1, 0, 10), false},   // the 31st in UTC, but the 1st here
        {tana(3, 1, 0, 5), true},     // the last day of February in UTC
        {tana(2, 28, 23, 55), false}, // before the first day
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.at.toString(Qt::ISODate).toStdString());
        // A counted expense of 10 leaves 290 of 300, an uncounted one leaves 300, so one
        // comparison serves both outcomes.
        EXPECT_EQ(applyExpenseToBudgets({remaining(300)}, 12, c.at, 4, 10)[0].montantRestant == 290,
                  c.counts);
    }
}

TEST_F(ApplyExpense, AZonelessStartCountsFromItsUtcDate)
{
    // Must come before the samples are built, because a date without a zone is read in the
    // process's zone.
    const SystemZone east("Indian/Antananarivo");
    // Local midnight of 2 March is 21:00 UTC on 1 March: the budget starts on the 1st.
    const QList<BudgetStatus> statuses = {remaining(300, {{"dateDebut", "2026-03-02T00:00:00"}})};
    EXPECT_EQ(applyExpenseToBudgets(statuses, 12, tana(3, 1, 12, 0), 4, 10)[0].montantRestant, 290);
    // The day before that start: nothing is counted, and 300 stay.
    EXPECT_EQ(applyExpenseToBudgets(statuses, 12, tana(2, 28, 12, 0), 4, 10)[0].montantRestant, 300);
}
