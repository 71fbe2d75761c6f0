#pragma once
// A JSON array of server transaction rows read in one go, keeping each row's
// own JSON text so that caches can store the rows exactly as they came.
#include "features/transactions/models/transaction.h"

#include <QByteArray>
#include <QList>
#include <utility>

class TransactionRows {
  public:
    // Throws JsonFormatError when the text is no JSON array, an element is no
    // object, or a row does not read (the message names the row and the field).
    static TransactionRows read(const QByteArray& json);

    const QList<Transaction>& rows() const { return m_rows; }
    qsizetype size() const { return m_rows.size(); }
    // The row's JSON object text as it stands in the source.
    QByteArray rawRow(qsizetype index) const;
    // A JSON array text of the given rows' raw texts, in that order.
    QByteArray rawArray(const QList<qsizetype>& indexes) const;

  private:
    QByteArray m_source;
    QList<Transaction> m_rows;
    QList<std::pair<qsizetype, qsizetype>> m_spans; // offset and length in m_source
};
