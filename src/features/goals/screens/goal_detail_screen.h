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
#include "ui/widgets/deferred_render.h"

#include <QCoro/QCoroTask>
#include <QWidget>
#include <exception>
#include <functional>
#include <optional>

class DeskPage;
class QBoxLayout;
class QHBoxLayout;
class QVBoxLayout;

class GoalDetailScreen : public QWidget {
    Q_OBJECT
  public:
    // Below this body width the two columns stand one above the other.
    static constexpr int kTwoColumnsFrom = 860;

    explicit GoalDetailScreen(qint64 goalId, QWidget* parent = nullptr);
    ~GoalDetailScreen() override;

    qint64 goalId() const { return m_id; }
    DeskPage* page() const { return m_page; }
    bool ownsTutorialKeys() const { return m_ownsKeys; }
    bool movementsExpanded() const { return m_movementsExpanded; }
    bool columnsSideBySide() const { return m_sideBySide; }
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
    void showEvent(QShowEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

  private:
    QString language() const;
    bool hidden() const;
    std::optional<Goal> goal() const;
    void scheduleRender() { m_render.schedule(); }
    void render();
    void follow(const std::optional<Goal>& goal);
    void placeColumns();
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
    DeskPage* m_page;
    QWidget* m_actions;
    QHBoxLayout* m_actionsLayout;
    QWidget* m_body;
    QVBoxLayout* m_bodyLayout;
    QBoxLayout* m_columns = nullptr;
    bool m_sideBySide = true;
    bool m_ownsKeys = false;
    bool m_started = false;
    DeferredRender m_render{this, [this] { render(); }};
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
    Subscription m_language;
    Subscription m_hideAmounts;
    Subscription m_planListener;
    Subscription m_movementsListener;
    Subscription m_availabilityListener;
};
