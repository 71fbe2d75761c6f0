#include "features/transactions/widgets/transaction_entries_model.h"

TransactionEntriesModel::TransactionEntriesModel(QObject* parent) : QAbstractListModel(parent) {}

void TransactionEntriesModel::setEntries(QList<TransactionEntry> entries)
{
    beginResetModel();
    m_entries = std::move(entries);
    endResetModel();
}

int TransactionEntriesModel::rowOfId(qint64 id) const
{
    for (int i = 0; i < m_entries.size(); ++i) {
        if (m_entries[i].transaction && m_entries[i].transaction->id == id)
            return i;
    }
    return -1;
}

int TransactionEntriesModel::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : int(m_entries.size());
}

QVariant TransactionEntriesModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || index.row() >= m_entries.size())
        return {};
    const TransactionEntry& entry = m_entries[index.row()];
    switch (role) {
    case Qt::DisplayRole:
        return entry.title;
    case SubtitleRole:
        return entry.subtitle;
    case TrailingRole:
        return entry.trailing.join(u'\n');
    case IdRole:
        return entry.transaction ? QVariant(entry.transaction->id) : QVariant();
    default:
        return {};
    }
}
