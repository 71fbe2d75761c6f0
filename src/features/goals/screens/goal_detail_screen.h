#pragma once
// The page of one savings goal: where it stands, banners for its state, the
// server's plan, the wallets that hold its money, its history and note, and
// every action on it. It never copies the goal: each redraw takes it from
// the goals state, so changes made anywhere show at once.
#include "core/providers/async_value.h"
#include "core/providers/subscription.h"
#include "features/goals/models/goal.h"
#include "features/goals/models/goal_movement.h"
#include "features/goals/models/goal_plan.h"
#include "features/goals/models/wallet_availability.h"
#include "ui/kit/desk_detail_page.h"

#include <QCoro/QCoroTask>
#include <exception>
#include <functional>
#include <optional>

class ScreenTour;

class GoalDetailScreen : public DeskDetailPage {
    Q_OBJECT
  public:
    explicit GoalDetailScreen(qint64 goalId, QWidget* parent = nullptr);

    qint64 goalId() const { return m_id; }
    bool ownsTutorialKeys() const;
    bool movementsExpanded() const { return m_movementsExpanded; }
    // An archive, reactivation, deletion or new deadline is being sent.
    bool isBusy() const { return m_busy; }

    // The actions, as the page's controls run them.
    void allocate(bool release, std::optional<qint64> walletId = std::nullopt);
    void edit();
    void adoptDeadline(const QDate& date);
    void archive(bool done = false);
    void reactivate();
    void remove();
    void recordPurchase();
    // The menu's entries as shown.
    QStringList menuLabels() const;

    // The names the uncovered banner gives, from the free-money list at hand.
    static QString uncoveredWalletNames(const Goal& goal, const QList<WalletAvailability>& availability,
                                        std::optional<qint64>* firstUncovered = nullptr);

  protected:
    void started() override;
    void render() override;

  private:
    std::optional<Goal> goal() const;
    void follow(const std::optional<Goal>& goal);
    QWidget* hero(const Goal& goal);
    QWidget* archivedBanner();
    QWidget* achievedCard(const Goal& goal);
    QWidget* uncoveredBanner(const Goal& goal);
    void snack(const QString& text, int tone = 0);

    QCoro::Task<void> runAllocate(Goal goal, bool release, std::optional<qint64> walletId);
    QCoro::Task<void> runAdopt(Goal goal, QDate date);
    QCoro::Task<void> runArchive(Goal goal, bool done);
    QCoro::Task<void> runReactivate(Goal goal);
    QCoro::Task<void> runDelete(Goal goal);
    // Runs `action`; a failure shows the goal error text in red while the page is shown.
    QCoro::Task<bool> guarded(std::function<QCoro::Task<void>()> action);

    qint64 m_id;
    ScreenTour* m_tour;
    bool m_movementsExpanded = false;
    bool m_busy = false;
    bool m_followPlan = false;
    bool m_followMovements = false;
    bool m_followAvailability = false;

    std::optional<GoalPlan> m_plan;
    std::exception_ptr m_planError;
    std::optional<QList<GoalMovement>> m_movements;
    std::exception_ptr m_movementsError;
    AsyncValue<QList<WalletAvailability>> m_availability = AsyncValue<QList<WalletAvailability>>::loading();

    Subscription m_goals;
    Subscription m_planListener;
    Subscription m_movementsListener;
    Subscription m_availabilityListener;
};
