// Every amount a page shows keeps its cents as formatZelkAmount writes them:
// no formatter of its own rounds money to a whole number.
#include "features/budget/utils/budget_formats.h"
#include "features/goals/utils/goal_format.h"
#include "features/transactions/models/recurring_transaction.h"
#include "features/transactions/screens/entry_form_base.h"
#include "features/transactions/screens/widgets/upcoming_transaction_row.h"
#include "features/transactions/utils/transaction_search.h"
#include "features/transactions/widgets/expense_suggestions_panel.h"
#include "support/qt_printers.h"

#include <QJsonObject>
#include <functional>
#include <gtest/gtest.h>

namespace {
// Carries an expense category and no wallet, which is why the search case below expects a minus
// sign in front and MGA behind without naming a currency.
Transaction searchRow(double montant)
{
    Transaction t;
    t.id = 1;
    t.montant = montant;
    TransactionCategory food;
    food.type = QStringLiteral("expense");
    t.categorie = food;
    return t;
}

// Goes through fromJson instead of setting fields, so the type arrives as the nested object of a
// JSON answer. That type is no transfer and is labelled Income, and the planned operations case
// expects a plus sign for it.
RecurringTransaction plannedIncome(double montant)
{
    return RecurringTransaction::fromJson(QJsonObject{
        {"id", 1},
        {"montant", montant},
        {"typeId", 2},
        {"type", QJsonObject{{"id", 2},
                             {"value", QJsonObject{{"fr", "Revenu"}, {"en", "Income"}}},
                             {"is_transfer", false},
                             {"status", "active"},
                             {"date_creation", "2025-01-01T00:00:00Z"}}},
        {"walletId", 1},
        {"frequency", "once"},
        {"time", "23:30"},
        {"timezone", "+01:00"},
        {"startDate", "2026-03-28T00:00:00.000Z"},
        {"nextRunAt", "2026-03-28T22:30:00.000Z"},
        {"status", "active"},
    });
}
} // namespace

TEST(ShownAmounts, EveryFormatterKeepsTheCents)
{
    // Both characters are built from their code points because they look like a plain space and a
    // hyphen in source: U+202F is the narrow no-break space, U+2212 the real minus sign.
    const QString narrow(QChar(0x202F));
    const QString minus(QChar(0x2212));
    struct Case {
        const char* where;
        std::function<QString(double)> show;
        QString forHalf; // 2 300.50
        QString forFree; // 276 324.50
    };
    // Each lambda brings a different formatter to the same shape, a double in and the shown text
    // out. Signs, separators and currency differ between the cases; what they share is the two
    // decimals. The budget case has a decimal comma and no currency.
    const Case cases[] = {
        {"global search", [](double v) { return TransactionSearch::amountText(searchRow(v), false); },
         minus + "2 300.50 MGA", minus + "276 324.50 MGA"},
        {"goal amounts", [](double v) { return formatGoalAmount(v, QStringLiteral("MGA")); }, "2 300.50 MGA",
         "276 324.50 MGA"},
        {"expense suggestions",
         [](double v) { return ExpenseSuggestionsPanel::amountText(v, QStringLiteral("MGA"), false); },
         "2 300.50 MGA", "276 324.50 MGA"},
        {"planned operations",
         [](double v) { return UpcomingTransactionRow::amountText(plannedIncome(v), false); },
         "+2 300.50 MGA", "+276 324.50 MGA"},
        {"wallet choices of the entry forms",
         [](double v) {
             Wallet wallet;
             wallet.devise = QStringLiteral("MGA");
             wallet.montant = v;
             return EntryFormBase::walletBalanceLine(wallet);
         },
         "2 300.50 MGA", "276 324.50 MGA"},
        {"budget pages", [](double v) { return BudgetFormats::frenchAmount(QStringLiteral("MGA"), v); },
         "2" + narrow + "300,50", "276" + narrow + "324,50"},
    };
    // Both amounts end in one half, which a double holds exactly, so a failure can't come from
    // binary rounding. A formatter that rounded 2300.5 to a whole number would lose the ".50" and
    // fail under the name given by the trace.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.where);
        EXPECT_EQ(c.show(2300.5), c.forHalf);
        EXPECT_EQ(c.show(276324.5), c.forFree);
    }
}
