#pragma once
// Today's transactions, pending local entries (negative ids) included, newest
// operation date first. Optimistic submission, the transaction channel and
// the attachment service keep it current; the home screen shows it.
#include "core/providers/provider_container.h"
#include "features/transactions/models/transaction.h"

#include <QDateTime>
#include <QList>
#include <optional>

struct TodayTransactionsState {
    QList<Transaction> transactions;
    std::optional<QDateTime> lastUpdated;
};

class TodayTransactionsNotifier : public StateNotifier<TodayTransactionsState> {
  public:
    TodayTransactionsNotifier() : StateNotifier(TodayTransactionsState{}) {}

    // Replaces the rows with the transaction's id; a server row that finds no
    // row of its id takes the place of the first pending entry it confirms.
    void addTransaction(const Transaction& transaction);
    // The server's row in place of the pending entry `localId` (and of any
    // row already carrying its id); added only when it falls today.
    void confirmPending(qint64 localId, const Transaction& transaction);
    void removeTransaction(qint64 id);
    // The row `id`, if listed, with this attachment list; nothing otherwise.
    void setFiles(qint64 id, const QList<TransactionFile>& files);
    void setTransactions(QList<Transaction> transactions);

  private:
    void publish(QList<Transaction> transactions);
};

extern const NotifierProvider<TodayTransactionsNotifier> todayTransactionsProvider;

// True when the operation date lies strictly after today's local midnight and
// strictly before the midnight 24 h later (the platform clock and zone).
bool isTodayTransaction(const Transaction& transaction);
