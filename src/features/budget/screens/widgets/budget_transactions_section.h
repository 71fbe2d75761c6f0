#pragma once
// The block of a budget's detail page that lists what the budget is made of:
// the planned operations still to fall into it, then its transactions by day,
// newest first, each day with its total. It loads its own data and keeps what
// it shows while a reload it asked for runs.
#include "core/providers/subscription.h"
#include "features/budget/models/budget_transactions.h"
#include "ui/kit/glass_panel.h"

#include <QCoro/QCoroTask>
#include <QDate>
#include <optional>

class DeskLabel;
class QVBoxLayout;

class BudgetTransactionsSection : public GlassPanel {
    Q_OBJECT
  public:
    BudgetTransactionsSection(qint64 budgetId, QString devise, QWidget* parent = nullptr);

    qint64 budgetId() const { return m_budgetId; }
    QString devise() const { return m_devise; }

    // What the block shows now.
    enum class Shown { loading, error, data };
    Shown shown() const { return m_shown; }
    QString summary() const;
    QStringList dayLabels() const { return m_dayLabels; }
    QStringList dayTotals() const { return m_dayTotals; }
    QStringList rowTitles() const { return m_rowTitles; }
    QStringList rowAmounts() const { return m_rowAmounts; }
    int plannedCount() const { return m_plannedCount; }
    bool showsEmptyText() const { return m_emptyShown; }
    // Clicks the row of the transaction at `index` in the shown order.
    void openRow(int index);
    // What the retry button does.
    void retry();

    // "Aujourd'hui, 5 mars", "Hier, 4 mars", or "Mercredi 3 mars".
    static QString dayLabel(const QDate& day, const QDate& today, const QString& languageCode);

  private:
    void follow();
    void render();
    void renderRows();
    void clear();
    QWidget* heading(const QString& summary);
    QWidget* dayHeader(const QString& label, const QString& amount);
    QWidget* transactionRow(const Transaction& transaction);
    QWidget* plannedRow(const RecurringTransaction& planned);
    QCoro::Task<void> edit(Transaction transaction);
    void reload();

    qint64 m_budgetId;
    QString m_devise;
    QWidget* m_content;
    QVBoxLayout* m_layout;
    DeskLabel* m_summary = nullptr;
    Shown m_shown = Shown::loading;
    bool m_reloading = false;
    std::optional<BudgetTransactions> m_data;
    QList<Transaction> m_ordered;
    QStringList m_dayLabels;
    QStringList m_dayTotals;
    QStringList m_rowTitles;
    QStringList m_rowAmounts;
    int m_plannedCount = 0;
    bool m_emptyShown = false;
    std::vector<Subscription> m_subscriptions;
};
