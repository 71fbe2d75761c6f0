#pragma once
// Slot 3 of the main navigation: the desktop view of the planning segment
// (budgets, goals or subscriptions), and the planning tours, played when the
// user arrives on the tab or asks for them again.
#include "core/providers/subscription.h"

#include <QCoro/QCoroTask>
#include <QPointer>
#include <QWidget>
#include <functional>
#include <vector>

class QVBoxLayout;

class PlanningScreen : public QWidget {
    Q_OBJECT
  public:
    // Plays one tour by id over the screen; by default the tutorial service's maybeShow.
    using TourPlayer = std::function<QCoro::Task<void>(QWidget*, QString)>;

    explicit PlanningScreen(QWidget* parent = nullptr);
    ~PlanningScreen() override;

    QWidget* view() const { return m_view; }
    bool toursRunning() const { return m_toursRunning; }
    void setTourPlayer(TourPlayer player) { m_player = std::move(player); }
    // The section tour of a segment: "goals", "subscriptions", else "budget".
    static QString sectionTourId(int segment);

  private:
    enum class Kind { budgets, goals, subscriptions };
    static Kind kindOf(int segment);
    void showSegment(int segment);
    void startTours();
    QCoro::Task<void> runTours();

    QVBoxLayout* m_layout;
    QPointer<QWidget> m_view;
    Kind m_kind = Kind::budgets;
    bool m_toursRunning = false;
    TourPlayer m_player;
    std::vector<Subscription> m_subscriptions;
};
