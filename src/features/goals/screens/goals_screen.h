#pragma once
// The page of the user's goals: what is set aside, the goals in progress, the
// achieved and the archived ones, with the way to create a goal and to open
// one. Everything comes from the goals state; opening the page fetches the
// list again while the cached list stays on screen.
#include "core/providers/subscription.h"
#include "ui/widgets/deferred_render.h"

#include <QWidget>

class DeskButton;
class DeskPage;
class QVBoxLayout;
struct GoalsState;

class GoalsScreen : public QWidget {
    Q_OBJECT
  public:
    explicit GoalsScreen(QWidget* parent = nullptr);
    ~GoalsScreen() override;

    DeskPage* page() const { return m_page; }
    DeskButton* newGoalButton() const { return m_newGoal; }
    bool ownsTutorialKeys() const { return m_ownsKeys; }
    bool achievedExpanded() const { return m_achievedExpanded; }
    bool archivedExpanded() const { return m_archivedExpanded; }

    // Pull-to-refresh's work: every plan dropped, then the list fetched again.
    void refresh();
    void openCreate();
    void openGoal(qint64 goalId);

  protected:
    void showEvent(QShowEvent* event) override;

  private:
    void scheduleRender() { m_render.schedule(); }
    void render();
    QWidget* summaryHeader(const GoalsState& state);
    QWidget* emptyView();
    QWidget* errorView(const GoalsState& state);
    QWidget* loadingView();
    QString language() const;

    DeskPage* m_page;
    DeskButton* m_newGoal;
    QWidget* m_body;
    QVBoxLayout* m_bodyLayout;
    bool m_ownsKeys = false;
    bool m_started = false;
    DeferredRender m_render{this, [this] { render(); }};
    bool m_achievedExpanded = true;
    bool m_archivedExpanded = false;
    Subscription m_goals;
    Subscription m_language;
    Subscription m_hideAmounts;
};
