#include "features/transactions/widgets/transaction_entries_model.h"

#include "ui/widgets/amount_text.h"

TransactionEntriesModel::TransactionEntriesModel(QObject* parent) : QAbstractListModel(parent) {}

void TransactionEntriesModel::setLines(QList<TransactionLine> lines, Compose compose)
{
    beginResetModel();
    m_lines = std::move(lines);
    m_compose = std::move(compose);
    m_composed.clear();
    endResetModel();
}

void TransactionEntriesModel::setEntries(QList<TransactionEntry> entries)
{
    QList<TransactionLine> lines;
    lines.reserve(entries.size());
    for (int i = 0; i < entries.size(); ++i) {
        const TransactionEntry& entry = entries[i];
        lines.append({.kind = entry.kind,
                      .firstInGroup = entry.firstInGroup,
                      .lastInGroup = entry.lastInGroup,
                      .trailingCount = quint8(std::min<qsizetype>(entry.trailing.size(), 255)),
                      .source = i,
                      .id = entry.transaction ? entry.transaction->id : 0});
    }
    setLines(std::move(lines),
             [entries = std::move(entries)](const TransactionLine& line) { return entries[line.source]; });
}

const TransactionEntry& TransactionEntriesModel::entryAt(int row) const
{
    if (const auto found = m_composed.constFind(row); found != m_composed.constEnd())
        return *found;
    TransactionEntry entry = m_compose ? m_compose(m_lines[row]) : TransactionEntry{};
    entry.kind = m_lines[row].kind;
    entry.firstInGroup = m_lines[row].firstInGroup;
    entry.lastInGroup = m_lines[row].lastInGroup;
    // Only the lines around the ones on screen stay composed.
    if (m_composed.size() >= kKept)
        m_composed.clear();
    return *m_composed.insert(row, std::move(entry));
}

QList<TransactionEntry> TransactionEntriesModel::entries() const
{
    QList<TransactionEntry> all;
    all.reserve(m_lines.size());
    for (int i = 0; i < m_lines.size(); ++i)
        all.append(entryAt(i));
    return all;
}

int TransactionEntriesModel::rowOfId(qint64 id) const
{
    for (int i = 0; i < m_lines.size(); ++i) {
        if (m_lines[i].kind == TransactionEntry::Kind::row && m_lines[i].id == id)
            return i;
    }
    return -1;
}

QString TransactionEntriesModel::spokenLine(const TransactionEntry& entry)
{
    QStringList parts{entry.title, entry.subtitle, entry.category, entry.account, entry.time};
    for (const QString& amount : entry.trailing)
        parts.append(spokenAmount(amount, entry.amountsHidden));
    parts.removeAll(QString());
    return parts.join(QStringLiteral(", "));
}

int TransactionEntriesModel::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : int(m_lines.size());
}

Qt::ItemFlags TransactionEntriesModel::flags(const QModelIndex& index) const
{
    if (index.isValid() && index.row() < m_lines.size() &&
        m_lines[index.row()].kind == TransactionEntry::Kind::heading)
        return Qt::ItemNeverHasChildren;
    return QAbstractListModel::flags(index);
}

QVariant TransactionEntriesModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || index.row() >= m_lines.size())
        return {};
    switch (role) {
    case Qt::DisplayRole:
        return entryAt(index.row()).title;
    case Qt::AccessibleTextRole:
        return spokenLine(entryAt(index.row()));
    case SubtitleRole:
        return entryAt(index.row()).subtitle;
    case TrailingRole:
        return entryAt(index.row()).trailing.join(u'\n');
    case IdRole:
        return m_lines[index.row()].kind == TransactionEntry::Kind::row ? QVariant(m_lines[index.row()].id)
                                                                        : QVariant();
    default:
        return {};
    }
}
