#include "app/feature_links.h"

#include "core/providers/provider_container.h"
#include "features/budget/screens/widgets/budget_transactions_links.h"
#include "features/goals/widgets/goal_allocation_sheet.h"
#include "features/goals/widgets/home_goals_strip.h"
#include "features/home/services/home_pages.h"
#include "features/notifications/screens/notifications_bottom_sheet.h"
#include "features/profile/utils/profile_destinations.h"
#include "features/reminders/screens/reminders_screen.h"
#include "features/transactions/screens/edit_transaction_screen.h"
#include "features/transactions/screens/transaction_list_screen.h"
#include "features/transactions/screens/widgets/upcoming_transaction_row.h"
#include "features/transactions/screens/widgets/upcoming_transactions_card.h"
#include "features/wallets/screens/add_wallet_screen.h"

namespace {
class AppHomePages : public HomePages {
  public:
    QCoro::Task<bool> editTransaction(QWidget* context, Transaction transaction) override
    {
        return openEditTransactionScreen(context, std::move(transaction));
    }
    QCoro::Task<std::optional<Wallet>> addWallet(QWidget* context) override
    {
        return AddWalletScreen::open(context);
    }
    // A coroutine itself: the sheet holds the goal by reference while it is open.
    QCoro::Task<std::optional<Goal>> reserveForGoal(QWidget* context, Goal goal) override
    {
        std::optional<Goal> updated = co_await showGoalAllocationSheet(context, goal, false);
        co_return updated;
    }
    QWidget* goalsStrip(bool amountsHidden) override { return new HomeGoalsStrip(amountsHidden); }
};
} // namespace

void FeatureLinks::install(ProviderContainer& container)
{
    container.overrideWith(homePagesProvider, [](Ref&) -> std::shared_ptr<HomePages> {
        return std::make_shared<AppHomePages>();
    });

    ProfileDestinations::set(QStringLiteral("notifications"),
                             {.presentation = ProfileDestinations::Presentation::Sheet,
                              .build = [] { return new NotificationsBottomSheet; }});
    ProfileDestinations::set(QStringLiteral("reminders"),
                             {.presentation = ProfileDestinations::Presentation::Page,
                              .build = [] { return new RemindersScreen; }});

    TransactionListScreen::setUpcomingCardBuilder(
        [](std::optional<qint64> walletId) -> QWidget* { return new UpcomingTransactionsCard(walletId); });

    BudgetTransactionsLinks& budget = BudgetTransactionsLinks::current();
    budget.editTransaction = [](QWidget* context, Transaction transaction) {
        return openEditTransactionScreen(context, std::move(transaction));
    };
    budget.openPlannedList = [](QWidget*) { UpcomingTransactionsCard::openPlannedList(); };
    budget.plannedRow = [](const RecurringTransaction& planned, const QString& languageCode, bool hideAmounts,
                           std::function<void()> onTap) -> QWidget* {
        return new UpcomingTransactionRow(planned, languageCode, hideAmounts, std::move(onTap));
    };
}
