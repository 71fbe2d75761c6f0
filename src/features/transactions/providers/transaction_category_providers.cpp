/*
 * Loads the category lists from the server, with a copy kept per user to fall back on. The three
 * providers share one coroutine and differ only in the type they pass, which goes to the request
 * and to the cache alike. A success refreshes the copy; a failure tries the copy and otherwise
 * reaches the watcher as the original error.
 */
#include "features/transactions/providers/transaction_category_providers.h"

#include "core/services/auth_storage_service.h"
#include "core/services/session_generation.h"
#include "features/transactions/services/transaction_api_service.h"
#include "features/transactions/services/transaction_category_cache.h"

namespace {
// The server's list, kept for the user; offline, the list kept last time.
QCoro::Task<QList<TransactionCategory>> categories(std::optional<QString> type)
{
    // Taken before the first wait, so a session that ends during either wait is noticed.
    const quint64 session = SessionGeneration::current();
    std::optional<qint64> userId;
    try {
        userId = co_await AuthStorageService().getUserId();
    } catch (...) {
        // No readable session: nothing is kept nor read back.
    }
    std::exception_ptr failure;
    try {
        QList<TransactionCategory> list = co_await TransactionApiService().getTransactionCategories(type);
        // A list that arrives after the session changed is not written under the former user's id.
        if (userId && SessionGeneration::isCurrent(session))
            TransactionCategoryCache::store(*userId, type, list);
        co_return list;
    } catch (...) {
        // Held rather than swallowed: it is rethrown when no kept list can stand in.
        failure = std::current_exception();
    }
    // The same test guards the reading, so a finished session's kept list is not handed out.
    if (userId && SessionGeneration::isCurrent(session)) {
        if (std::optional<QList<TransactionCategory>> kept = TransactionCategoryCache::load(*userId, type))
            co_return *kept;
    }
    std::rethrow_exception(failure);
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
