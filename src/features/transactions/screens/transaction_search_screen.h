#pragma once
// Finds operations in the user's whole history as the user types: newest
// first, grouped by day, at most 100; a click opens the edit page of the
// operation. Loads at start and again after the edit page closes; without the
// server it searches the rows kept from the last run, and with none it says
// that the load failed.
#include "core/providers/subscription.h"
#include "features/transactions/models/transaction.h"
#include "features/transactions/utils/transaction_search.h"

#include <QCoro/QCoroTask>
#include <QWidget>
#include <vector>

class DeskLabel;
class DeskLoadError;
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
    // The view the body shows now: "hint", "loading", "error", "empty" or "results".
    QString bodyState() const;
    DeskLoadError* loadError() const { return m_error; }
    QCoro::Task<void> open(Transaction transaction);

  protected:
    void showEvent(QShowEvent* event) override;

  private:
    bool isFrench() const;
    void render();
    void retry();

    QList<Transaction> m_all;
    QList<Transaction> m_results;
    TransactionSearchIndex m_index;
    bool m_loading = true;
    // The last load failed with nothing to search: shown instead of "no results".
    bool m_loadFailed = false;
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
    DeskLoadError* m_error = nullptr;
    QListView* m_list = nullptr;
    TransactionEntriesModel* m_model = nullptr;
    std::vector<Subscription> m_subscriptions;
};
