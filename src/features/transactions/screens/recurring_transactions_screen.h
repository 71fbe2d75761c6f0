#pragma once
// The user's recurring and planned operations in a desk table, each with a
// switch to pause or resume it, a menu to edit or delete it, and the edit
// sheet on a click. With `plannedOnly` it lists only the planned one-time
// operations, soonest first. The last list stays on screen while a reload
// runs; a failure shows only while no list has loaded, with a retry.
#include "features/transactions/models/recurring_transaction.h"

#include <QHash>
#include <QList>
#include <QWidget>
#include <memory>

class DeskEmpty;
class DeskPage;
class RecurringRuleRow;
class RecurringRulesWatch;
class QVBoxLayout;

class RecurringTransactionsScreen : public QWidget {
    Q_OBJECT
  public:
    enum class Content { error, loading, empty, table };

    explicit RecurringTransactionsScreen(bool plannedOnly, QWidget* parent = nullptr);
    ~RecurringTransactionsScreen() override;

    bool plannedOnly() const { return m_plannedOnly; }
    Content content() const { return m_content; }
    DeskPage* page() const { return m_page; }
    // The error or empty panel while one shows.
    DeskEmpty* emptyPanel() const { return m_empty; }
    // In list order.
    QList<RecurringRuleRow*> rows() const;
    QString titleText() const;
    QString subtitleText() const;

  protected:
    void changeEvent(QEvent* event) override;
    void showEvent(QShowEvent* event) override;

  private:
    void render();
    QList<RecurringTransaction> listed() const;
    void setContent(Content content, QWidget* widget);

    bool m_plannedOnly;
    bool m_tourAsked = false;
    Content m_content = Content::loading;
    DeskPage* m_page;
    QVBoxLayout* m_holder;
    QWidget* m_shown = nullptr;
    DeskEmpty* m_empty = nullptr;
    QWidget* m_table = nullptr;
    QVBoxLayout* m_tableRows = nullptr;
    QHash<qint64, RecurringRuleRow*> m_rows;
    QList<qint64> m_order;
    std::unique_ptr<RecurringRulesWatch> m_watch;
};
