#pragma once
// The desktop page of one budget: what is used and left, what planned
// operations will still take, what the budget covers, its transactions, and
// Edit and Delete. Every figure comes from the status it was opened with. It
// closes itself with true after a delete.
#include "core/providers/subscription.h"
#include "features/budget/models/budget_status.h"
#include "ui/kit/desk_label.h"

#include <QCoro/QCoroTask>
#include <QWidget>

class BudgetTransactionsSection;
class DeskPage;
class QBoxLayout;

class BudgetDetailScreen : public QWidget {
    Q_OBJECT
  public:
    static constexpr int kWideLayout = 860;

    explicit BudgetDetailScreen(BudgetStatus status, QWidget* parent = nullptr);

    const BudgetStatus& status() const { return m_status; }
    DeskPage* page() const { return m_page; }
    BudgetTransactionsSection* transactionsSection() const { return m_section; }

    // What the page shows now.
    QString subtitle() const;
    QString caption() const;
    QString headline() const;
    // The danger tone while the budget is overspent.
    DeskTextTone headlineTone() const;
    QString usageCaption() const;
    QColor statusColor() const;
    // Label and value of each row of the usage panel, then of the facts panel.
    QList<QPair<QString, QString>> usageRows() const { return m_usageRows; }
    QList<QPair<QString, QString>> factRows() const { return m_factRows; }
    qreal backFill() const;
    qreal frontFill() const;
    bool isWide() const { return m_wide; }
    bool isDeleting() const { return m_deleting; }

    // The two actions.
    void editBudget();
    QCoro::Task<void> confirmDelete();

    // "#,##0" in French, the minus sign before, the currency after.
    static QString money(double value, const QString& currency, bool hidden);

  signals:
    // After a delete, as the page closes.
    void deleted();

  protected:
    void resizeEvent(QResizeEvent* event) override;

  private:
    void render();
    void place();
    int availableWidth() const;
    QString currency() const;
    QString categoryName() const;
    QString walletsText() const;
    QString periodLabel() const;
    QWidget* usagePanel();
    QWidget* factsPanel();

    BudgetStatus m_status;
    DeskPage* m_page = nullptr;
    QWidget* m_content = nullptr;
    QBoxLayout* m_contentLayout = nullptr;
    QWidget* m_summary = nullptr;
    BudgetTransactionsSection* m_section = nullptr;
    QList<QPair<QString, QString>> m_usageRows;
    QList<QPair<QString, QString>> m_factRows;
    bool m_wide = true;
    bool m_deleting = false;
    std::vector<Subscription> m_subscriptions;
};
