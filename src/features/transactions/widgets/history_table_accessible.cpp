#include "features/transactions/widgets/history_table_accessible.h"

#include "features/transactions/widgets/history_table.h"
#include "features/transactions/widgets/transaction_entries_model.h"

#include <QPointer>
#include <utility>

namespace {
// One line of the table.
class HistoryLineAccessible : public QAccessibleInterface {
  public:
    HistoryLineAccessible(HistoryTable* table, int line) : m_table(table), m_line(line) {}

    int line() const { return m_line; }
    bool isValid() const override { return m_table && m_line < m_table->model()->rowCount(); }
    QObject* object() const override { return nullptr; }
    QWindow* window() const override { return m_table ? m_table->window()->windowHandle() : nullptr; }
    QAccessibleInterface* parent() const override { return QAccessible::queryAccessibleInterface(m_table); }
    QAccessibleInterface* child(int) const override { return nullptr; }
    int childCount() const override { return 0; }
    int indexOfChild(const QAccessibleInterface*) const override { return -1; }
    QAccessibleInterface* childAt(int, int) const override { return nullptr; }
    void setText(QAccessible::Text, const QString&) override {}

    QString text(QAccessible::Text kind) const override
    {
        if (kind != QAccessible::Name || !isValid())
            return {};
        return TransactionEntriesModel::spokenLine(m_table->model()->entryAt(m_line));
    }

    QRect rect() const override
    {
        if (!isValid())
            return {};
        const QRect local = m_table->lineRect(m_line);
        return {m_table->viewport()->mapToGlobal(local.topLeft()), local.size()};
    }

    QAccessible::Role role() const override
    {
        return isValid() && m_table->model()->lineAt(m_line).kind == TransactionEntry::Kind::heading
                   ? QAccessible::Heading
                   : QAccessible::ListItem;
    }

    QAccessible::State state() const override
    {
        QAccessible::State state;
        if (!isValid() || !m_table->lineRect(m_line).intersects(m_table->viewport()->rect())) {
            state.invisible = true;
            state.offscreen = true;
        }
        return state;
    }

  private:
    QPointer<HistoryTable> m_table;
    int m_line;
};

QAccessibleInterface* historyTableFactory(const QString& key, QObject* object)
{
    if (key == QLatin1String("HistoryTable") && object && object->isWidgetType())
        return new HistoryTableAccessible(static_cast<HistoryTable*>(object));
    return nullptr;
}
} // namespace

HistoryTableAccessible::HistoryTableAccessible(HistoryTable* table)
    : QAccessibleWidget(table, QAccessible::List)
{
    m_reset =
        QObject::connect(table->model(), &QAbstractItemModel::modelReset, table, [this] { forgetLines(); });
}

HistoryTableAccessible::~HistoryTableAccessible()
{
    QObject::disconnect(m_reset);
    forgetLines();
}

void HistoryTableAccessible::install()
{
    static const bool installed = [] {
        QAccessible::installFactory(historyTableFactory);
        return true;
    }();
    Q_UNUSED(installed);
}

HistoryTable* HistoryTableAccessible::table() const
{
    return static_cast<HistoryTable*>(widget());
}

// A new list: the items of the old one stand for other lines now.
void HistoryTableAccessible::forgetLines()
{
    const QHash<int, QAccessible::Id> lines = std::exchange(m_lines, {});
    for (const QAccessible::Id id : lines)
        QAccessible::deleteAccessibleInterface(id);
}

int HistoryTableAccessible::childCount() const
{
    return table()->model()->rowCount();
}

QAccessibleInterface* HistoryTableAccessible::child(int index) const
{
    if (index < 0 || index >= childCount())
        return nullptr;
    if (const auto found = m_lines.constFind(index); found != m_lines.constEnd())
        return QAccessible::accessibleInterface(*found);
    const QAccessible::Id id =
        QAccessible::registerAccessibleInterface(new HistoryLineAccessible(table(), index));
    m_lines.insert(index, id);
    return QAccessible::accessibleInterface(id);
}

int HistoryTableAccessible::indexOfChild(const QAccessibleInterface* child) const
{
    const auto* line = dynamic_cast<const HistoryLineAccessible*>(child);
    return line && line->parent() == this ? line->line() : -1;
}

QAccessibleInterface* HistoryTableAccessible::childAt(int x, int y) const
{
    const int line = table()->lineAt(table()->viewport()->mapFromGlobal(QPoint(x, y)));
    return line < 0 ? nullptr : child(line);
}
