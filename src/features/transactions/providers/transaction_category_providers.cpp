#include "features/transactions/providers/transaction_category_providers.h"

#include "features/transactions/services/transaction_api_service.h"

namespace {
QCoro::Task<QList<TransactionCategory>> categories(std::optional<QString> type)
{
    co_return co_await TransactionApiService().getTransactionCategories(std::move(type));
}
} // namespace

const FutureProvider<QList<TransactionCategory>>
    transactionCategoriesProvider([](Ref&) { return categories(std::nullopt); }, {.autoDispose = true});

const FutureProvider<QList<TransactionCategory>>
    expenseCategoriesProvider([](Ref&) { return categories(QStringLiteral("expense")); },
                              {.autoDispose = true});

const FutureProvider<QList<TransactionCategory>>
    incomeCategoriesProvider([](Ref&) { return categories(QStringLiteral("income")); },
                             {.autoDispose = true});
