#pragma once
// A JSON array of server transaction rows read in one go, keeping each row's
// own JSON text so that caches can store the rows exactly as they came.
#include "features/transactions/models/transaction.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QList>
#include <memory>
#include <utility>

class TransactionRows {
  public:
    // Throws JsonFormatError when the text is no JSON array, or an array none
    // of whose elements reads. An element that is no object or does not read
    // is left out (and logged), the others kept.
    static TransactionRows read(const QByteArray& json);

    const QList<Transaction>& rows() const { return m_rows; }
    qsizetype size() const { return m_rows.size(); }
    // The row's JSON object text as it stands in the source (empty for a row
    // whose text a TransactionRowsReader did not keep).
    QByteArray rawRow(qsizetype index) const;
    // A JSON array text of the given rows' raw texts, in that order (rows
    // whose text was not kept are left out).
    QByteArray rawArray(const QList<qsizetype>& indexes) const;

  private:
    friend class TransactionRowsReader;
    QByteArray m_source;
    QList<Transaction> m_rows;
    QList<std::pair<qsizetype, qsizetype>> m_spans; // offset and length in m_source
};

// Reads the same JSON array as its bytes arrive (a long download), with the
// same checks and errors, so that the whole text is never held: each row is
// read as soon as its last byte has come, and only the texts of the
// `keepNewest` newest rows (latest operation date first, earlier rows first
// among equals) are kept for rawRow and rawArray.
class TransactionRowsReader {
  public:
    explicit TransactionRowsReader(qsizetype keepNewest);
    ~TransactionRowsReader();
    TransactionRowsReader(const TransactionRowsReader&) = delete;
    TransactionRowsReader& operator=(const TransactionRowsReader&) = delete;

    // Never throws: the first problem is kept for finish(), and what comes
    // after it is ignored. `total`, the whole answer's length when known
    // (-1 otherwise), sizes the list once, as reading a whole text does.
    void feed(QByteArrayView bytes, qint64 total = -1);
    // The rows; throws JsonFormatError as TransactionRows::read does.
    TransactionRows finish();

  private:
    struct State;
    std::unique_ptr<State> m_state;
};
