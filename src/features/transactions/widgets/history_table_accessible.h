#pragma once
// What assistive technologies see of the history table: a list whose items
// are its lines, each read as one sentence (heading: the day and its net;
// row: the operation, category, account, time and amount). Items are made
// when asked for and forgotten when the table gets a new list.
#include <QAccessibleWidget>
#include <QHash>

class HistoryTable;

class HistoryTableAccessible : public QAccessibleWidget {
  public:
    explicit HistoryTableAccessible(HistoryTable* table);
    ~HistoryTableAccessible() override;

    // Makes tables answer with this interface; idempotent.
    static void install();

    int childCount() const override;
    QAccessibleInterface* child(int index) const override;
    int indexOfChild(const QAccessibleInterface* child) const override;
    QAccessibleInterface* childAt(int x, int y) const override;

  private:
    HistoryTable* table() const;
    void forgetLines();

    mutable QHash<int, QAccessible::Id> m_lines;
    QMetaObject::Connection m_reset;
};
