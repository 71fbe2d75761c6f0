#pragma once
// The CSV file of an export, as spreadsheets open it directly: a byte-order
// mark, ";" and decimal commas in French, "," and decimal points in English,
// newest operation first, CR LF line ends. Free-text cells are quoted when
// they hold the separator, a quote or a line break, and those starting like a
// formula (= + - @ tab CR) get a leading apostrophe; amounts stay numbers.
#include "features/transactions/models/transaction.h"

#include <QList>
#include <QString>
#include <QTimeZone>

// Dates are written in `zone`.
QString buildTransactionsCsv(const QList<Transaction>& transactions, bool french, const QTimeZone& zone);
// The same text encoded as UTF-8: the file's bytes.
QByteArray transactionsCsvBytes(const QList<Transaction>& transactions, bool french, const QTimeZone& zone);

// Builds the file and writes it as UTF-8 to `path`, replacing what was there.
// Throws AppException when it cannot be written; nothing is left half-written.
void writeTransactionsCsv(const QString& path, const QList<Transaction>& transactions, bool french,
                          const QTimeZone& zone);
