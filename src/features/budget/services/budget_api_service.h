#pragma once
// The client of the budget family of the server, on the shared client of
// ApiService, and the per-user status cache from which home fills its budget
// figures at a cold start. Failures are AppExceptions whose text is a fixed
// French prefix and the caught error's text; the transactions request alone
// lets the client's own error through.
#include "core/providers/provider.h"
#include "features/budget/models/budget.h"
#include "features/budget/models/budget_status.h"
#include "features/budget/models/budget_transactions.h"
#include "features/budget/models/create_budget_dto.h"

#include <QCoro/QCoroTask>
#include <QList>
#include <memory>
#include <optional>

class HttpClient;

class BudgetApiService {
  public:
    explicit BudgetApiService(std::shared_ptr<HttpClient> client);

    // GET /budget.
    QCoro::Task<QList<Budget>> getBudgets();
    // GET /budget/status?includeExpired=…. Without expired budgets the answer,
    // once every status has read, becomes the cache of the user who was signed
    // in when the request started, unless the session changed meanwhile.
    QCoro::Task<QList<BudgetStatus>> getBudgetStatus(bool includeExpired = false);
    // The cached statuses of that user; nothing when none are stored or they do not read.
    static std::optional<QList<BudgetStatus>> cachedBudgetStatus(qint64 userId);
    QCoro::Task<Budget> createBudget(CreateBudgetDto dto);
    // `id` is the budget's id as decimal text.
    QCoro::Task<Budget> updateBudget(QString id, CreateBudgetDto dto);
    QCoro::Task<void> deleteBudget(QString id);
    QCoro::Task<void> updateBudgetTracking();
    // Throws the client's HttpError or the reader's JsonFormatError unchanged.
    QCoro::Task<BudgetTransactions> getBudgetTransactions(qint64 budgetId);

  private:
    std::shared_ptr<HttpClient> m_client;
};

extern const Provider<std::shared_ptr<BudgetApiService>> budgetApiServiceProvider;
