/*
 * Shows a new transaction before the server has it, then confirms it or takes it back. Submit
 * gathers everything into a shared Submission, applies the wallet deltas, the pending row and the
 * budget change under a negative local id, and starts send in the background. On success send
 * swaps in the server's row and starts the refreshes and uploads; on failure it undoes each local
 * change and offers a retry. After each wait the session is compared with the one at submission,
 * so a late answer does not touch the state of a newer session.
 */
#include "features/transactions/services/optimistic_transaction_service.h"

#include "core/localization/text_tables.h"
#include "core/platform/clock.h"
#include "core/platform/crash_hooks.h"
#include "core/platform/platform_registry.h"
#include "core/providers/provider_container.h"
#include "core/services/session_generation.h"
#include "core/utils/app_error_mapper.h"
#include "features/transactions/providers/today_transactions_notifier.h"
#include "features/transactions/services/budget_local_update.h"
#include "features/transactions/services/transaction_api_service.h"
#include "features/transactions/services/transaction_file_service.h"
#include "features/transactions/utils/attachment_error.h"
#include "features/wallets/providers/wallets_notifier.h"
#include "features/wallets/services/wallet_service.h"

#include <QLocale>

namespace {
// Only touched from the UI event loop; only ever decreases.
qint64 g_lastLocalId = 0;

// Uses the platform clock in its own time zone when one is installed, and the system time
// otherwise.
QDateTime now()
{
    if (const auto& clock = Platform::current().clock)
        return clock->now().toTimeZone(clock->timeZone());
    return QDateTime::currentDateTime();
}

bool isFrench(const QString& languageCode)
{
    return languageCode == u"fr";
}

// Everything one submission needs after it was applied, taken at once so that
// the work in the background does not depend on the container.
struct Submission {
    TransactionDraft draft;
    QString languageCode;
    std::shared_ptr<MessageHost> messenger;
    OptimisticTransactionService::ErrorMessage errorMessage;
    // The key that ties the pending row, the cached row and the budget entry together, for
    // confirming or undoing them.
    qint64 localId = 0;
    WalletDeltas deltas;
    // Returned by applyLocalDeltas and handed back with the deltas when they are reverted.
    WalletWriteCounters counters;
    quint64 session = 0;
    std::shared_ptr<WalletsNotifier> wallets;
    std::shared_ptr<TodayTransactionsNotifier> today;
    std::shared_ptr<BudgetLocalUpdate> budgets;
    std::shared_ptr<TransactionFileService> files;
};

// True for a categorised draft that is neither income nor a transfer. Applying and withdrawing
// both test it, so they act on the same drafts, and it guards the access to the category's id.
bool isPlainExpense(const TransactionDraft& draft)
{
    return draft.category && !draft.isIncome() && !draft.type.isTransfer;
}

void applyToBudgets(const Submission& s)
{
    if (!isPlainExpense(s.draft))
        return;
    try {
        s.budgets->applyExpense(s.localId, s.draft.category->id, s.draft.date, s.draft.wallet.id,
                                s.draft.montant);
    } catch (...) {
        // A budget that cannot follow at once catches up at the next refresh.
    }
}

void withdrawFromBudgets(const Submission& s)
{
    if (!isPlainExpense(s.draft))
        return;
    try {
        s.budgets->withdrawExpense(s.localId);
    } catch (...) {
        // The next refresh brings the server's figures, which never held it.
    }
}

NewTransaction requestOf(const TransactionDraft& draft)
{
    NewTransaction request;
    request.userId = draft.userId;
    request.typeId = draft.type.id;
    request.montant = draft.montant;
    request.dateTransaction = draft.date;
    request.walletId = draft.wallet.id;
    request.description = draft.description;
    // The category, the receiving wallet and the place are optional; an absent one leaves its
    // request field at its default.
    if (draft.category)
        request.categorieId = draft.category->id;
    if (draft.walletReceiver)
        request.walletReceiverId = draft.walletReceiver->id;
    request.fee = draft.fee;
    request.isFeeInternal = draft.isFeeInternal;
    request.isFeeExternal = draft.isFeeExternal;
    if (draft.place)
        request.placeId = draft.place->id;
    return request;
}

// Takes the shared pointer by value, so the submission outlives send, which does not wait for
// this.
QCoro::Task<void> refreshWallets(std::shared_ptr<Submission> s)
{
    try {
        QList<Wallet> fresh = co_await WalletService().getUserWallets(s->draft.userId);
        // The user may have changed during the request; these balances belong to the session that
        // asked.
        if (SessionGeneration::isCurrent(s->session))
            s->wallets->setWallets(std::move(fresh));
    } catch (...) {
        // The balances shown stay until the next refresh.
    }
}

void refreshBudgets(const Submission& s)
{
    // Send calls this inside its own try block after the server has accepted the row. An exception
    // let out here would land in the failure path and roll back a saved transaction.
    try {
        s.budgets->refreshSoon();
    } catch (...) {
    }
}

void showAttachmentWarning(const Submission& s, const std::exception_ptr& error)
{
    if (!s.messenger || !s.messenger->isShown())
        return;
    QString key = QStringLiteral("attachments_upload_failed");
    // The three kinds below have a text of their own; other kinds, and errors that are not
    // recognised, keep the general one.
    if (const auto kind = attachmentErrorOf(error)) {
        if (*kind == AttachmentError::tooLarge || *kind == AttachmentError::typeNotAllowed ||
            *kind == AttachmentError::quotaExceeded)
            key = attachmentErrorKey(*kind);
    }
    s.messenger->hideCurrent();
    s.messenger->show(
        {.text = zelkText(isFrench(s.languageCode), key),
         .displayTime = std::chrono::milliseconds(OptimisticTransactionService::kAttachmentWarningMs)});
}

// Uploads one file after another under the server's row id, which is why it can start only after
// the create has succeeded.
QCoro::Task<void> sendAttachments(std::shared_ptr<Submission> s, Transaction row)
{
    QList<TransactionFile> files = row.files.value_or(QList<TransactionFile>{});
    const qsizetype before = files.size();
    std::exception_ptr firstFailure;
    for (const LocalAttachment& attachment : s->draft.attachments) {
        // The count starts from the files already on the row, so those use up part of the limit
        // too.
        if (files.size() >= TransactionFileService::kMaxFiles)
            break;
        try {
            files.append(co_await s->files->upload(row.id, attachment));
        } catch (...) {
            // A failed file does not stop the ones after it; the first error is kept for a single
            // warning at the end.
            if (!firstFailure)
                firstFailure = std::current_exception();
        }
        if (!SessionGeneration::isCurrent(s->session))
            co_return;
    }
    // Published once, with the complete list, and only if an upload has added something.
    if (files.size() != before)
        TransactionFileService::publish(*s->today, row.id, files);
    if (firstFailure)
        showAttachmentWarning(*s, firstFailure);
}

void showFailure(const Submission& s, const std::exception_ptr& error)
{
    // The rollback is already done by now, so without a visible messenger only the message is
    // lost.
    if (!s.messenger || !s.messenger->isShown())
        return;
    std::optional<QString> reason;
    if (s.errorMessage)
        reason = s.errorMessage(error);
    // The caller's own wording comes first; the general mapper steps in when there is no such
    // function or it returns nothing.
    if (!reason)
        reason = AppErrorMapper::toUserMessage(error, s.languageCode);
    const QString text = OptimisticTransactionService::failureTitle(s.draft, s.languageCode) + u' ' + *reason;

    // Tried again under a new local id, with everything the user typed.
    auto retry = [draft = s.draft, language = s.languageCode, messenger = s.messenger,
                  errorMessage = s.errorMessage] {
        // The container is looked up when the button is pressed. The other values are captured by
        // copy, because the message can outlive the submission.
        OptimisticTransactionService::submit(ProviderContainer::current(), draft, language, messenger,
                                             errorMessage);
    };
    s.messenger->hideCurrent();
    s.messenger->show(
        {.text = text,
         .isError = true,
         .actionLabel = zelkText(isFrench(s.languageCode), QStringLiteral("retry_2")),
         .action = std::move(retry),
         .displayTime = std::chrono::milliseconds(OptimisticTransactionService::kFailureDisplayMs),
         .persistent = true});
}

// Runs one create request to either outcome. The exception is stored so that the rollback below
// can work outside the handler and still pass it to the message.
QCoro::Task<void> send(std::shared_ptr<Submission> s)
{
    std::exception_ptr failure;
    try {
        const Transaction row = co_await TransactionApiService().createTransaction(requestOf(s->draft));
        // Whatever the old session had applied was reset with it.
        if (!SessionGeneration::isCurrent(s->session))
            co_return;
        // From here the local id gives way to the server's row, in today's list and then in the
        // cached recent ones.
        s->today->confirmPending(s->localId, row);
        TransactionApiService::upsertRecentTransaction(s->draft.userId, row, s->localId);
        startDetached(refreshWallets(s));
        refreshBudgets(*s);
        if (!s->draft.attachments.isEmpty())
            startDetached(sendAttachments(s, row));
        co_return;
    } catch (...) {
        failure = std::current_exception();
    }
    // The failure path needs its own check, as an error can also arrive after the session has
    // changed.
    if (!SessionGeneration::isCurrent(s->session))
        co_return;
    // The deltas come off before new balances are requested below, so this undo works on the
    // figures shown now and not on those that the refresh brings.
    s->wallets->revertLocalDeltas(s->deltas, s->counters);
    s->today->removeTransaction(s->localId);
    TransactionApiService::forgetCachedTransaction(s->localId);
    withdrawFromBudgets(*s);
    startDetached(refreshWallets(s));
    refreshBudgets(*s);
    showFailure(*s, failure);
}
} // namespace

// Must run on the UI event loop, because the local id counter has no lock. It returns without
// waiting for the server.
void OptimisticTransactionService::submit(ProviderContainer& container, TransactionDraft draft,
                                          QString languageCode, std::shared_ptr<MessageHost> messenger,
                                          ErrorMessage errorMessage)
{
    auto s = std::make_shared<Submission>();
    s->draft = std::move(draft);
    s->languageCode = std::move(languageCode);
    s->messenger = std::move(messenger);
    s->errorMessage = std::move(errorMessage);
    s->session = SessionGeneration::current();
    s->wallets = container.notifier(walletsProvider);
    s->today = container.notifier(todayTransactionsProvider);
    s->budgets = container.read(budgetLocalUpdateProvider);
    s->files = container.read(transactionFileServiceProvider);

    // Counts down from zero: the first submission gets -1, the next -2, so a retry never shares an
    // id with the attempt before it.
    s->localId = --g_lastLocalId;
    const Transaction pending = s->draft.toPendingTransaction(s->localId, now());
    s->deltas = s->draft.balanceDeltas();
    s->counters = s->wallets->applyLocalDeltas(s->deltas);
    // Today's list takes the row only if it is dated today, while the recent transactions below
    // get it for any date.
    if (isTodayTransaction(pending))
        s->today->addTransaction(pending);
    TransactionApiService::upsertRecentTransaction(s->draft.userId, pending);
    applyToBudgets(*s);
    // Started last, because both outcomes of send refer to the local changes made above.
    startDetached(send(s));
}

// Formats with two decimals, then drops what carries no value: 12.00 gives "12", 12.50 gives
// "12,5" and 12.34 stays "12,34".
QString OptimisticTransactionService::frenchAmount(double amount)
{
    QLocale french(QLocale::French, QLocale::France);
    french.setNumberOptions(QLocale::DefaultNumberOptions);
    QString text = french.toString(amount, 'f', 2);
    const QString comma = french.decimalPoint();
    // Whole amounts lose the separator together with both zeros; testing this first keeps the next
    // branch from cutting just one zero and leaving "12,0".
    if (text.endsWith(comma + QStringLiteral("00")))
        text.chop(comma.size() + 2);
    else if (text.contains(comma) && text.endsWith(u'0'))
        text.chop(1);
    return text;
}

QString OptimisticTransactionService::failureTitle(const TransactionDraft& draft, const QString& languageCode)
{
    const QString amount = frenchAmount(draft.montant) + u' ' + draft.wallet.devise;
    const bool fr = isFrench(languageCode);
    // Transfers are tested before income, and whatever is left reads as an expense, for example
    // "Dépense de 12,5 EUR non enregistrée." The French sentences are written out whole because
    // the participle agrees with the noun.
    if (draft.type.isTransfer)
        return fr ? QStringLiteral("Transfert de ") + amount + QStringLiteral(" non enregistré.")
                  : QStringLiteral("Transfer") + QStringLiteral(" of ") + amount +
                        QStringLiteral(" not saved.");
    if (draft.isIncome())
        return fr ? QStringLiteral("Revenu de ") + amount + QStringLiteral(" non enregistré.")
                  : QStringLiteral("Income") + QStringLiteral(" of ") + amount +
                        QStringLiteral(" not saved.");
    return fr ? QStringLiteral("Dépense de ") + amount + QStringLiteral(" non enregistrée.")
              : QStringLiteral("Expense") + QStringLiteral(" of ") + amount + QStringLiteral(" not saved.");
}
