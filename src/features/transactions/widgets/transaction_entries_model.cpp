/*
 * Serves a flat list of heading and row lines to a Qt view, composing a line's full content only
 * when it is asked for. The lines are either stored one by one, through setLines or setEntries, or
 * worked out from group sizes given to setGroups; lineAt hides the difference. entryAt composes a
 * line and keeps a limited number of results, and each new set of lines resets the model and drops
 * them.
 */
#include "features/transactions/widgets/transaction_entries_model.h"

#include "ui/widgets/amount_text.h"

#include <algorithm>

TransactionEntriesModel::TransactionEntriesModel(QObject* parent) : QAbstractListModel(parent) {}

void TransactionEntriesModel::setLines(QList<TransactionLine> lines, Compose compose)
{
    beginResetModel();
    m_lines = std::move(lines);
    m_count = int(m_lines.size());
    m_headings.clear();
    for (int i = 0; i < m_count; ++i) {
        if (m_lines[i].kind == TransactionEntry::Kind::heading)
            m_headings.push_back(i);
    }
    // An empty m_idOf is what tells lineAt to read the stored lines instead of computing them.
    m_idOf = nullptr;
    m_compose = std::move(compose);
    m_composed.clear();
    endResetModel();
}

// Stores only where the headings fall, so memory grows with the groups and not with the rows.
// Counts of 2, 0 and 3 put headings at 0, 3 and 4 and give 8 lines; a negative count is taken as
// 0.
void TransactionEntriesModel::setGroups(const QList<int>& rowCounts, std::function<qint64(int source)> idOf,
                                        Compose compose)
{
    beginResetModel();
    m_lines.clear();
    m_headings.clear();
    m_headings.reserve(size_t(rowCounts.size()));
    int line = 0;
    for (const int rows : rowCounts) {
        m_headings.push_back(line);
        line += 1 + std::max(0, rows);
    }
    m_count = line;
    m_idOf = std::move(idOf);
    m_compose = std::move(compose);
    m_composed.clear();
    endResetModel();
}

TransactionLine TransactionEntriesModel::lineAt(int row) const
{
    if (!m_idOf)
        return m_lines[row];
    // The group the line falls in: its heading is the last one at or before it.
    const auto after = std::upper_bound(m_headings.begin(), m_headings.end(), row);
    const int group = int(after - m_headings.begin()) - 1;
    const int heading = m_headings[size_t(group)];
    if (row == heading)
        return {.kind = TransactionEntry::Kind::heading, .source = group};
    // Every heading up to this group's stands before the row.
    const int source = row - group - 1;
    const int end = after == m_headings.end() ? m_count : *after;
    return {.kind = TransactionEntry::Kind::row,
            .firstInGroup = row == heading + 1,
            .lastInGroup = row == end - 1,
            .source = source,
            .id = m_idOf(source)};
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
    // The entries move into the compose function, which finds each one again by the index stored
    // as the line's source.
    setLines(std::move(lines),
             [entries = std::move(entries)](const TransactionLine& line) { return entries[line.source]; });
}

// The reference points into the cache, so use or copy it before asking for another row, which may
// clear or rehash it.
const TransactionEntry& TransactionEntriesModel::entryAt(int row) const
{
    if (const auto found = m_composed.constFind(row); found != m_composed.constEnd())
        return *found;
    const TransactionLine line = lineAt(row);
    TransactionEntry entry = m_compose ? m_compose(line) : TransactionEntry{};
    // The line decides kind and place in the group, overriding whatever the compose function
    // filled in.
    entry.kind = line.kind;
    entry.firstInGroup = line.firstInGroup;
    entry.lastInGroup = line.lastInGroup;
    // Only the lines around the ones on screen stay composed.
    if (m_composed.size() >= kKept)
        m_composed.clear();
    return *m_composed.insert(row, std::move(entry));
}

// Composes every line, and copies each one because the cache may be emptied along the way.
QList<TransactionEntry> TransactionEntriesModel::entries() const
{
    QList<TransactionEntry> all;
    all.reserve(m_count);
    for (int i = 0; i < m_count; ++i)
        all.append(entryAt(i));
    return all;
}

// Scans from the top and returns the first row with the id, or -1. Headings are skipped, as their
// id names no transaction.
int TransactionEntriesModel::rowOfId(qint64 id) const
{
    for (int i = 0; i < m_count; ++i) {
        const TransactionLine line = lineAt(i);
        if (line.kind == TransactionEntry::Kind::row && line.id == id)
            return i;
    }
    return -1;
}

QString TransactionEntriesModel::spokenLine(const TransactionEntry& entry)
{
    QStringList parts{entry.title, entry.subtitle, entry.category, entry.account, entry.time};
    for (const QString& amount : entry.trailing)
        parts.append(spokenAmount(amount, entry.amountsHidden));
    // Empty parts go, so no stray commas are read out: a title "Lunch" and a time "12:30" alone
    // give "Lunch, 12:30".
    parts.removeAll(QString());
    return parts.join(QStringLiteral(", "));
}

int TransactionEntriesModel::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : m_count;
}

Qt::ItemFlags TransactionEntriesModel::flags(const QModelIndex& index) const
{
    // Without the enabled and selectable flags, headings cannot be picked or made current by the
    // user.
    if (index.isValid() && index.row() < m_count &&
        lineAt(index.row()).kind == TransactionEntry::Kind::heading)
        return Qt::ItemNeverHasChildren;
    return QAbstractListModel::flags(index);
}

QVariant TransactionEntriesModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || index.row() >= m_count)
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
        // Answered from the line alone, so asking for ids composes nothing.
        if (const TransactionLine line = lineAt(index.row()); line.kind == TransactionEntry::Kind::row)
            return line.id;
        return {};
    default:
        return {};
    }
}
