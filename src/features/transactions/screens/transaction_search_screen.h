#pragma once
// Finds operations in the user's whole history as the user types: newest
// first, grouped by day, at most 100; a click opens the edit page of the
// operation. Loads at start and again after the edit page closes.
#include "core/providers/subscription.h"
#include "features/transactions/models/transaction.h"
#include "features/transactions/utils/transaction_search.h"

#include <QCoro/QCoroTask>
#include <QWidget>
#include <vector>

class DeskLabel;
class QLineEdit;
class QListView;
class QStackedLayout;
class TransactionEntriesModel;

class TransactionSearchScreen : public QWidget {
    Q_OBJECT
  public:
    explicit TransactionSearchScreen(QWidget* parent = nullptr);

    QCoro::Task<void> load();
    bool isLoading() const { return m_loading; }
    const QList<Transaction>& results() const { return m_results; }

    QLineEdit* searchField() const { return m_search; }
    QListView* list() const { return m_list; }
    TransactionEntriesModel* entries() const { return m_model; }
    // The view the body shows now: "hint", "loading", "empty" or "results".
    QString bodyState() const;
    QCoro::Task<void> open(Transaction transaction);

  protected:
    void showEvent(QShowEvent* event) override;

  private:
    bool isFrench() const;
    void render();

    QList<Transaction> m_all;
    QList<Transaction> m_results;
    TransactionSearchIndex m_index;
    bool m_loading = true;
    bool m_tourAsked = false;
    bool m_hidden = false;
    QLineEdit* m_search = nullptr;
    QWidget* m_clear = nullptr;
    QStackedLayout* m_body = nullptr;
    QWidget* m_hint = nullptr;
    DeskLabel* m_hintText = nullptr;
    QWidget* m_skeleton = nullptr;
    QWidget* m_empty = nullptr;
    DeskLabel* m_emptyText = nullptr;
    QListView* m_list = nullptr;
    TransactionEntriesModel* m_model = nullptr;
    std::vector<Subscription> m_subscriptions;
};
