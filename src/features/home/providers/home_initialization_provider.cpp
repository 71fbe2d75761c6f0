#include "features/home/providers/home_initialization_provider.h"

#include "core/services/auth_storage_service.h"
#include "core/services/session_generation.h"
#include "core/services/session_resets.h"
#include "core/utils/app_exception.h"
#include "features/budget/providers/budget_status_notifier.h"
#include "features/budget/services/budget_api_service.h"
#include "features/transactions/providers/today_transactions_notifier.h"
#include "features/transactions/services/transaction_api_service.h"
#include "features/wallets/providers/wallets_notifier.h"
#include "features/wallets/services/wallet_service.h"

namespace {
// Each load settles by itself: its failure, or one of its step into the
// state, is dropped and the other loads go on.
template <typename T, typename Apply>
QCoro::Task<void> settle(QCoro::Task<T> load, quint64 session, Apply apply)
{
    try {
        T value = co_await std::move(load);
        if (SessionGeneration::isCurrent(session))
            apply(std::move(value));
    } catch (...) {
    }
}

QCoro::Task<void> initialize(Ref ref)
{
    const quint64 session = SessionGeneration::current();
    const std::optional<qint64> userId = co_await AuthStorageService().getUserId();
    if (!userId)
        throw AppException(QStringLiteral("User ID not found"));
    if (!SessionGeneration::isCurrent(session))
        co_return;

    // The clients live until every load has settled.
    WalletService walletService;
    TransactionApiService transactionService;
    const std::shared_ptr<BudgetApiService> budgetService = ref.read(budgetApiServiceProvider);
    auto applyWallets = [ref](QList<Wallet> list) mutable {
        ref.notifier(walletsProvider)->setWallets(std::move(list));
    };
    auto applyTransactions = [ref](QList<Transaction> list) mutable {
        ref.notifier(todayTransactionsProvider)->setTransactions(todayTransactionsOf(list));
    };
    auto applyBudgets = [ref](QList<BudgetStatus> list) mutable {
        ref.notifier(budgetStatusProvider)->setBudgets(std::move(list));
    };
    // The types are only kept fresh in their cache.
    auto ignoreTypes = [](QList<TransactionType>) {};
    // QCoro tasks start at once: the four requests are all under way before
    // the first wait.
    QCoro::Task<void> wallets = settle(walletService.getUserWallets(*userId), session, applyWallets);
    QCoro::Task<void> transactions =
        settle(transactionService.getUserTransactions(*userId), session, applyTransactions);
    QCoro::Task<void> statuses = settle(budgetService->getBudgetStatus(false), session, applyBudgets);
    QCoro::Task<void> types = settle(transactionService.getTransactionTypes(), session, ignoreTypes);
    co_await std::move(wallets);
    co_await std::move(transactions);
    co_await std::move(statuses);
    co_await std::move(types);
}

// The next session starts its own run.
[[maybe_unused]] const bool kRegistered = [] {
    SessionResets::add(QStringLiteral("home initialisation"),
                       [] { ProviderContainer::current().invalidate(homeInitializationProvider); });
    return true;
}();
} // namespace

const FutureProvider<void> homeInitializationProvider([](Ref& ref) { return initialize(ref); });

void HomeInitialization::restart(ProviderContainer& container)
{
    container.invalidate(homeInitializationProvider);
    // The value records a failure; nothing is thrown here.
    [[maybe_unused]] const auto started = container.read(homeInitializationProvider);
}
