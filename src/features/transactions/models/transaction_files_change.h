#pragma once
// One announcement of the attachment service: a transaction's complete new
// attachment list (not a difference).
#include "features/transactions/models/transaction_file.h"

#include <QList>
#include <QMetaType>

struct TransactionFilesChange {
    qint64 id = 0;
    QList<TransactionFile> files;
};

Q_DECLARE_METATYPE(TransactionFilesChange)
