#pragma once
// The lines of a transaction list as the views paint them: day headings and
// rows. A line's texts are composed only when the view asks for them (and
// kept for the lines on screen), so a list of any length scrolls without a
// widget, or even a composed text, per line.
#include "core/models/category_visual.h"
#include "features/transactions/models/transaction.h"

#include <QAbstractListModel>
#include <QColor>
#include <QHash>
#include <QList>
#include <QStringList>
#include <functional>
#include <vector>

struct TransactionEntry {
    // `widget`: a line that holds a widget of the view (the list's planned operations).
    enum class Kind : quint8 { heading, row, widget };
    Kind kind = Kind::row;
    QString title;                // heading label, or row title
    QString subtitle;             // row detail line
    QString category;             // desktop table: the chip's label
    QString account;              // desktop table: the account column
    QString time;                 // desktop table: the time column
    QStringList trailing;         // heading: its nets; row: its amount
    QList<QColor> trailingColors; // one per trailing line; invalid: the text colour
    bool amountsHidden = false;   // the trailing lines are masked amounts
    CategoryVisual visual;
    bool hasFiles = false;
    bool recurring = false;
    bool firstInGroup = false;
    bool lastInGroup = false;
    // Rows only: the operation the line stands for.
    std::optional<Transaction> transaction;
};

// What a view needs to lay a line out, known without composing it.
struct TransactionLine {
    TransactionEntry::Kind kind = TransactionEntry::Kind::row;
    bool firstInGroup = false;
    bool lastInGroup = false;
    quint8 trailingCount = 1;
    int source = -1; // the screen's index of the row or heading
    qint64 id = 0;   // rows: the operation's id
};
// One per line of a list of any length: kept to 16 bytes.
static_assert(sizeof(TransactionLine) == 16);

class TransactionEntriesModel : public QAbstractListModel {
    Q_OBJECT
  public:
    enum Role { SubtitleRole = Qt::UserRole + 1, TrailingRole, IdRole };
    // Composes the entry of a line.
    using Compose = std::function<TransactionEntry(const TransactionLine& line)>;

    explicit TransactionEntriesModel(QObject* parent = nullptr);

    void setLines(QList<TransactionLine> lines, Compose compose);
    // Lines by groups, without a record per line: group g is a heading (its
    // source g) then `rowCounts[g]` rows, whose sources run on from one group
    // to the next (0, 1, 2 ...); `idOf` gives a row's operation id from its source.
    void setGroups(const QList<int>& rowCounts, std::function<qint64(int source)> idOf, Compose compose);
    // Lines already composed.
    void setEntries(QList<TransactionEntry> entries);

    TransactionLine lineAt(int row) const;
    // The lines that are headings, in order.
    const std::vector<int>& headingLines() const { return m_headings; }
    // Valid until the next call (the composed lines are kept in a small cache).
    const TransactionEntry& entryAt(int row) const;
    // Every line composed, in order.
    QList<TransactionEntry> entries() const;
    // The line of the operation with this id, or -1.
    int rowOfId(qint64 id) const;

    // What a screen reader hears of a line (Qt::AccessibleTextRole): its
    // texts in order, a masked amount as the hidden-amount label.
    static QString spokenLine(const TransactionEntry& entry);

    int rowCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    // A day heading is no row one can pick: the keys pass it.
    Qt::ItemFlags flags(const QModelIndex& index) const override;

  private:
    static constexpr int kKept = 400;
    QList<TransactionLine> m_lines; // empty for lines by groups
    std::vector<int> m_headings;
    int m_count = 0;
    std::function<qint64(int source)> m_idOf; // lines by groups
    Compose m_compose;
    mutable QHash<int, TransactionEntry> m_composed;
};
