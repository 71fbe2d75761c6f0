#pragma once
// The one debounced refresh of the budget figures: 400 ms after the last call
// it loads the active budget statuses into home's state and makes the budget
// lists load again. Whatever changed spending or budgets asks for it, and so
// does every event of the budget channel, which the live sync keeps up.
#include "core/providers/provider_container.h"

#include <QCoro/QCoroTask>
#include <QTimer>
#include <chrono>
#include <memory>

class BudgetLiveSync {
  public:
    static constexpr std::chrono::milliseconds kDelay{400};

    explicit BudgetLiveSync(Ref ref);
    ~BudgetLiveSync();
    BudgetLiveSync(const BudgetLiveSync&) = delete;
    BudgetLiveSync& operator=(const BudgetLiveSync&) = delete;

    // Restarts the delay; nothing once disposed.
    void refreshSoon();
    // For good: the pending refresh is dropped, and one already waiting for
    // its answer changes nothing.
    void dispose();
    bool isDisposed() const { return m_disposed; }

  private:
    QCoro::Task<void> refresh();

    Ref m_ref;
    QTimer m_timer;
    bool m_disposed = false;
    std::shared_ptr<int> m_alive = std::make_shared<int>(0);
};

// Kept for the whole session; made afresh at every session change.
extern const Provider<std::shared_ptr<BudgetLiveSync>> budgetLiveSyncProvider;
