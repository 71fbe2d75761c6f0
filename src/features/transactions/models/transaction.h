#pragma once
// One money movement: an expense, an income or a transfer. A negative id marks
// a pending local entry that the server has not confirmed yet.
#include "core/models/shared_optional.h"
#include "features/places/models/place.h"
#include "features/transactions/models/transaction_category.h"
#include "features/transactions/models/transaction_file.h"
#include "features/transactions/models/transaction_type.h"
#include "features/wallets/models/wallet.h"

#include <QDateTime>
#include <QJsonObject>
#include <QList>
#include <QStringList>
#include <initializer_list>
#include <optional>

class Transaction {
  public:
    qint64 id = 0;
    qint64 userId = 0;
    qint64 typeId = 0;
    double montant = 0;
    std::optional<QString> description;
    // Both dates carry the local offset in force at their instant (LocalTime):
    // date() and time() are the local wall time. Day arithmetic goes through
    // date(), since the offset stays fixed on the value itself.
    QDateTime dateTransaction;
    QDateTime dateCreation;
    std::optional<qint64> categorieId;
    qint64 walletId = 0;
    std::optional<qint64> walletReceiverId;
    std::optional<double> fee;
    std::optional<bool> isFeeInternal;
    std::optional<bool> isFeeExternal;
    std::optional<qint64> recurringId;
    std::optional<qint64> placeId;
    // The nested records are shared between copies (as std::optional otherwise).
    SharedOptional<Place> place;
    SharedOptional<QList<TransactionFile>> files;
    SharedOptional<TransactionType> type;
    SharedOptional<TransactionCategory> categorie;
    SharedOptional<Wallet> wallet;
    SharedOptional<Wallet> walletReceiver;

    // Reads camelCase keys first, then snake_case. Throws JsonFormatError when a
    // required value is missing or ill-typed, or a nested type, category or
    // wallet does not read; a bad place or attachment is only left out.
    static Transaction fromJson(const QJsonObject& json);
    // snake_case keys, absent values as null (`fichiers`, never read, always),
    // dates as local time without zone.
    QJsonObject toJson() const;

    Transaction withFiles(const QList<TransactionFile>& newFiles) const;
    bool hasFiles() const { return files && !files->isEmpty(); }

    // Same wallet, type, category, receiving wallet, amount (within 0.005) and
    // trimmed description.
    bool samePayloadAs(const Transaction& other) const;
    // Called on a server row: true when it can be the server's copy of `pending`.
    bool couldConfirm(const Transaction& pending) const;
    // The pending entries of `existing` that no row of `fresh` confirms, in order.
    static QList<Transaction> unmatchedPending(const QList<Transaction>& existing,
                                               const QList<Transaction>& fresh);
    // The same against several lists taken as one, in order, none of them copied.
    static QList<Transaction> unmatchedPending(const QList<Transaction>& existing,
                                               std::initializer_list<const QList<Transaction>*> fresh);
};
// Every member moves as its bytes (values, implicitly shared texts and dates,
// one-pointer shared records): a long list grows and shrinks in place instead
// of moving each record.
Q_DECLARE_TYPEINFO(Transaction, Q_RELOCATABLE_TYPE);

// Rows by pointer into lists that outlive them: a long history is not copied
// for each figure read from it.
using TransactionRefs = QList<const Transaction*>;
// Every row of `rows`, in order.
TransactionRefs transactionRefs(const QList<Transaction>& rows);
