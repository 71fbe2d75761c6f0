#pragma once
// Owns the goals state and is the only way to change goals: it opens from the
// user's cache, refreshes from the server (one fetch at a time, whoever asks),
// applies each mutation's answer at once, and refreshes 1.5 s after the
// wallets' ids, order or balances last changed. Results that arrive after it
// was disposed, after another user's id was taken or after the session ended
// are dropped.
#include "core/providers/provider_container.h"
#include "features/goals/providers/goals_state.h"
#include "features/goals/services/goal_api_service.h"

#include <QObject>
#include <chrono>
#include <memory>

class QTimer;
struct WalletsState;

// Lets every caller of one refresh wait for its end.
class GoalsRefreshRun : public QObject {
    Q_OBJECT
  public:
    bool done = false;
  signals:
    void finished();
};

class GoalsNotifier : public StateNotifier<GoalsState> {
  public:
    static constexpr std::chrono::milliseconds kDefaultMaxAge{120000};
    static constexpr std::chrono::milliseconds kWalletDebounce{1500};

    GoalsNotifier(std::shared_ptr<GoalApiService> api, Ref ref);
    ~GoalsNotifier() override;

    // Loads the signed-in user's goals unless they were fetched no longer than
    // `maxAge` ago. A new user starts from an empty state and their own cache.
    // Never fails.
    QCoro::Task<void> ensureLoaded(std::chrono::milliseconds maxAge = kDefaultMaxAge);
    // Fetches the list again; concurrent calls share one fetch. Never fails:
    // a failure is kept in `error` with the goals shown so far.
    QCoro::Task<void> refresh();

    // The mutations fail with the server call's failure, before any change.
    QCoro::Task<Goal> create(NewGoal goal);
    QCoro::Task<Goal> updateGoal(qint64 goalId, GoalChanges changes);
    QCoro::Task<Goal> allocate(qint64 goalId, qint64 walletId, double amount,
                               std::optional<QString> note = std::nullopt);
    QCoro::Task<Goal> archive(qint64 goalId);
    QCoro::Task<Goal> reactivate(qint64 goalId);
    QCoro::Task<void> deleteGoal(qint64 goalId);

    // Restarts the wallet debounce, once a fetch has succeeded.
    void onWalletsChanged();
    // Called with every wallets state; a new balance signature counts as a change.
    void walletsUpdated(const WalletsState& wallets);
    // "12:150000.0,13:0.0": each wallet's id and balance, in list order.
    static QString balanceSignature(const WalletsState& wallets);

    // Stops the debounce and ends the notifier: nothing it started changes the state any more.
    void dispose();
    bool isAlive() const { return m_alive; }

  private:
    QCoro::Task<void> runRefresh(std::shared_ptr<GoalsRefreshRun> run);
    QCoro::Task<void> doRefresh();
    void upsert(const Goal& goal);
    // Not disposed, and the session that started the work is still the current one.
    // Callers test their lifetime guard first: the notifier may be gone.
    bool stillFor(quint64 session) const;

    std::shared_ptr<GoalApiService> m_api;
    Ref m_ref;
    std::optional<qint64> m_userId;
    std::shared_ptr<GoalsRefreshRun> m_running;
    std::unique_ptr<QTimer> m_debounce;
    QString m_signature;
    bool m_alive = true;
};
