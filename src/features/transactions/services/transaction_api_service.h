#pragma once
// The REST client of the transaction family (transactions, types, categories,
// the user's own categories) and the caches that let the home screen, the
// history and the entry forms open at once and work offline:
// - two process-wide memory caches: each user's full list as last fetched (one
//   user at a time) and each user's recent list (pending local entries and the
//   newest server rows, newest operation date first);
// - the 50 newest server rows of a user on disk, exactly as the server sent them;
// - the transaction types in memory and on disk (stale while revalidating).
// Every change to the transaction caches is announced on historyChanges(),
// after the current step of the event loop.
//
// Work that waits captures the session generation when it starts: when the
// session changed meanwhile, its cache writes are dropped (the answer is still
// returned to the caller).
#include "core/services/auth_storage_service.h"
#include "features/transactions/models/transaction.h"

#include <QCoro/QCoroTask>
#include <QDateTime>
#include <QJsonObject>
#include <QList>
#include <QObject>
#include <optional>

class TransactionRows;

// The values of a new transaction, sent as a camelCase body.
struct NewTransaction {
    qint64 userId = 0;
    qint64 typeId = 0;
    double montant = 0;
    QDateTime dateTransaction; // sent in UTC
    qint64 walletId = 0;
    std::optional<QString> description;
    std::optional<qint64> categorieId;
    std::optional<qint64> walletReceiverId;
    std::optional<double> fee;
    std::optional<bool> isFeeInternal;
    std::optional<bool> isFeeExternal;
    std::optional<qint64> placeId;

    QJsonObject toRequestBody() const;
};

// The broadcast of cache changes; one changed() per change, queued.
class TransactionHistoryChanges : public QObject {
    Q_OBJECT
  signals:
    void changed();
};

class TransactionApiService {
  public:
    // Every instance shares the process-wide caches; the base URL is read from
    // the configuration at each call, the token from the session store.
    TransactionApiService();
    explicit TransactionApiService(AuthStorageService storage);

    // Failures: AppException with the texts below; transport failures pass
    // through as HttpError. A body that does not read fails the whole call.

    // GET /transaction/user/{id}; "Failed to load user transactions". Replaces
    // the full-list cache (this user only), rebuilds the user's recent list
    // (unconfirmed pending entries kept) and writes the 50 newest rows to disk.
    // A call made while the same user's list is downloading in this session
    // waits for that download and gets its answer (or its failure).
    QCoro::Task<QList<Transaction>> getUserTransactions(qint64 userId);
    // GET /transaction/wallet/{id}; "Failed to load wallet transactions". No cache.
    QCoro::Task<QList<Transaction>> getWalletTransactions(qint64 walletId);
    QCoro::Task<QList<Transaction>> getTransactionsByWallet(qint64 walletId)
    {
        return getWalletTransactions(walletId);
    }
    // POST /transaction. Any 2xx is success; the created row goes into the
    // creator's disk cache. Failure text: the server's message.
    QCoro::Task<Transaction> createTransaction(NewTransaction transaction);
    // PATCH /transaction/{id} with the caller's map; "Failed to update
    // transaction: " + body. Any 2xx is success: the updated row when the
    // answer has a body, nothing when it has none (a body that does not read
    // as a transaction is a failure). Changes no cache.
    QCoro::Task<std::optional<Transaction>> updateTransaction(qint64 id, QJsonObject changes);
    // DELETE /transaction/{id}; any 2xx is success; "Failed to delete
    // transaction: " + body. Changes no cache.
    QCoro::Task<void> deleteTransaction(qint64 id);
    // Memory first, then the stored copy (answered at once and refreshed in the
    // background), else GET /transaction/types; "Failed to load transaction types".
    QCoro::Task<QList<TransactionType>> getTransactionTypes();
    // GET /transaction/categories/me, then /transaction/categories on a
    // non-200 answer; "Failed to load transaction categories".
    QCoro::Task<QList<TransactionCategory>>
    getTransactionCategories(std::optional<QString> type = std::nullopt);
    // "Failed to create category: " + body.
    QCoro::Task<TransactionCategory> createCustomCategory(QString name, QString type);
    // "Failed to update category: " + body.
    QCoro::Task<TransactionCategory> updateCustomCategory(qint64 id, QString name);

    // The user's recent list, else the user's full list, else nothing.
    static std::optional<QList<Transaction>> recentUserTransactions(qint64 userId);
    static std::optional<QList<Transaction>> cachedUserTransactions(qint64 userId);
    // Reads the user's disk cache (nothing when absent or unreadable); keeps it
    // as the recent list only when the user has none in memory, and returns the
    // user's recent list. Announces nothing.
    static std::optional<QList<Transaction>> loadCachedRecentTransactions(qint64 userId);
    // What there is to show of a user without the server: the recent list in
    // memory, else the newest rows kept on disk by the last run.
    static std::optional<QList<Transaction>> keptUserTransactions(qint64 userId);
    // Puts one row into the user's recent list (and replaces it in the full
    // list when it is a server row); `replacingId` removes a pending entry.
    static void upsertRecentTransaction(qint64 userId, const Transaction& transaction,
                                        std::optional<qint64> replacingId = std::nullopt);
    // Removes the row everywhere in memory; a server row also leaves the
    // signed-in user's disk cache.
    static void forgetCachedTransaction(qint64 id);
    // Gives the row these attachments in memory and in the signed-in user's disk cache.
    static void replaceCachedFiles(qint64 transactionId, const QList<TransactionFile>& files);
    static TransactionHistoryChanges& historyChanges();

    // Empties both memory caches of transactions (the types stay: they are
    // the same for every user). Registered with SessionResets.
    static void clearMemoryCaches();

    // The cache step of a full fetch: the user's full list (alone in memory),
    // the recent list rebuilt around the unconfirmed pending entries, the disk
    // copy of the 50 newest rows as sent, and the announcement.
    static void storeFullFetch(qint64 userId, const TransactionRows& fetched);

    // Reads a JSON array of server rows; throws JsonFormatError when the body
    // is no array or a row does not read.
    static QList<Transaction> readTransactionList(const QByteArray& body);

    // The store keys.
    static QString recentCacheKey(qint64 userId);
    static const QString kTypesCacheKey;
    static constexpr int kDiskCacheRows = 50;

  private:
    AuthStorageService m_storage;
};
