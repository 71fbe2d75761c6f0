#pragma once
// The long history every benchmark measures: the stand-in server's own sample
// generator (server/src/history_sample.js) writes the exact bytes that
// GET /transaction/user/1 answers for that many rows, nested wallets, types
// and categories included.
#include "features/transactions/models/transaction.h"

#include <QByteArray>
#include <QList>

namespace HistorySample {
// The answer's bytes; made once per count and kept. Aborts when node fails.
const QByteArray& json(int count);
// The same rows read by the App's reader.
const QList<Transaction>& rows(int count);
// The instant the sample was generated for ("now" of its last rows).
QDateTime now();
} // namespace HistorySample
