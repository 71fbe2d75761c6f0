#pragma once
// A new expense, income or transfer shows at once: it gets the next local
// (negative) id, moves the balances, joins today's list, the recent cache and
// the budgets, and is then posted in the background. The server's row takes
// its place, or everything done locally is undone where nothing newer has
// overwritten it, and a persistent red message offers to try again. The
// attachments go up once the server has the row.
//
//   OptimisticTransactionService::submit(ProviderContainer::current(), draft, "fr",
//                                        std::make_shared<WidgetMessageHost>(this));
#include "core/services/message_host.h"
#include "features/transactions/models/transaction_draft.h"

#include <QString>
#include <exception>
#include <functional>
#include <memory>
#include <optional>

class ProviderContainer;

class OptimisticTransactionService {
  public:
    OptimisticTransactionService() = delete;

    // The caller's own reading of a refusal (the transfer form knows the
    // server's transfer refusals), or nothing to fall back on the general message.
    using ErrorMessage = std::function<std::optional<QString>(const std::exception_ptr&)>;

    // Returns at once; the outcome shows in the state it changes and, while
    // `messenger` is shown, in its messages. Without a messenger nothing is
    // said, but a failure is still rolled back.
    static void submit(ProviderContainer& container, TransactionDraft draft, QString languageCode,
                       std::shared_ptr<MessageHost> messenger, ErrorMessage errorMessage = {});

    // "Dépense de 1 234,5 MGA non enregistrée." / "Expense of 1 234,5 MGA not saved."
    static QString failureTitle(const TransactionDraft& draft, const QString& languageCode);
    // The amount as "#,##0.##" in French conventions, whatever the language.
    static QString frenchAmount(double amount);

    static constexpr int kFailureDisplayMs = 10000;
    static constexpr int kAttachmentWarningMs = 6000;
};
