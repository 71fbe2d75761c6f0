#pragma once
// The lines of a transaction list as the views paint them: day headings and
// rows, with every text already composed, so that a list of any length
// scrolls without a widget per line.
#include "features/transactions/models/category_visual.h"
#include "features/transactions/models/transaction.h"

#include <QAbstractListModel>
#include <QColor>
#include <QList>
#include <QStringList>

struct TransactionEntry {
    enum class Kind { heading, row };
    Kind kind = Kind::row;
    QString title;                // heading label, or row title
    QString subtitle;             // row detail line
    QString category;             // desktop table: the chip's label
    QString account;              // desktop table: the account column
    QString time;                 // desktop table: the time column
    QStringList trailing;         // heading: its nets; row: its amount
    QList<QColor> trailingColors; // one per trailing line; invalid: the text colour
    CategoryVisual visual;
    bool hasFiles = false;
    bool recurring = false;
    bool firstInGroup = false;
    bool lastInGroup = false;
    // Rows only: the operation the line stands for.
    std::optional<Transaction> transaction;
};

class TransactionEntriesModel : public QAbstractListModel {
    Q_OBJECT
  public:
    enum Role { EntryRole = Qt::UserRole + 1, SubtitleRole, TrailingRole, IdRole };

    explicit TransactionEntriesModel(QObject* parent = nullptr);

    void setEntries(QList<TransactionEntry> entries);
    const QList<TransactionEntry>& entries() const { return m_entries; }
    const TransactionEntry& entryAt(int row) const { return m_entries[row]; }
    // The line of the operation with this id, or -1.
    int rowOfId(qint64 id) const;

    int rowCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;

  private:
    QList<TransactionEntry> m_entries;
};
