#pragma once
// Today's transactions, pending local entries (negative ids) included, newest
// operation date first. The home loaders, the transaction channel, optimistic
// submission and the attachment service keep it current; home shows it.
#include "core/providers/provider_container.h"
#include "features/transactions/models/transaction.h"

#include <QDateTime>
#include <QList>
#include <optional>

struct TodayTransactionsState {
    QList<Transaction> transactions;
    // From setLoading (only while the list is empty) to the next setTransactions or setError.
    bool isLoading = false;
    // The text of the last failed load; any other change clears it.
    std::optional<QString> error;
    // Of the last change from a load, a channel event or a submission; none
    // while only the cache filled the list.
    std::optional<QDateTime> lastUpdated;

    bool hasData() const { return !transactions.isEmpty(); }
};

class TodayTransactionsNotifier : public StateNotifier<TodayTransactionsState> {
  public:
    TodayTransactionsNotifier() : StateNotifier(TodayTransactionsState{}) {}

    // Today's fresh rows of the server (callers pass todayTransactionsOf of a
    // load), keeping the pending entries that no fresh row confirms.
    void setTransactions(QList<Transaction> transactions);
    // Replaces the rows with the transaction's id; a server row that finds no
    // row of its id takes the place of the first pending entry it confirms.
    void addTransaction(const Transaction& transaction);
    // The server's row in place of the pending entry `localId` (and of any
    // row already carrying its id); added only when it falls today.
    void confirmPending(qint64 localId, const Transaction& transaction);
    // Replaces the row of the same id in place; nothing when it is not listed.
    void updateTransaction(const Transaction& transaction);
    void removeTransaction(qint64 id);
    // The row `id`, if listed, with this attachment list; nothing otherwise.
    void setFiles(qint64 id, const QList<TransactionFile>& files);
    // Rows from the cache, taken only while nothing was loaded yet.
    void hydrate(QList<Transaction> transactions);
    void setLoading();
    void setError(QString error);

    bool hasData() const { return state().hasData(); }

  private:
    // A copy of the state without its error, updated now.
    TodayTransactionsState changed(QList<Transaction> transactions) const;
    void publishSorted(QList<Transaction> transactions);
};

extern const NotifierProvider<TodayTransactionsNotifier> todayTransactionsProvider;

// True when the operation date lies strictly after today's local midnight and
// strictly before that midnight plus 86 400 s (the platform clock and zone).
bool isTodayTransaction(const Transaction& transaction);
// The rows that are today, newest operation date first.
QList<Transaction> todayTransactionsOf(const QList<Transaction>& transactions);
