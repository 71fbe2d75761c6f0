#pragma once
// What home shows of the user's goals: a header with a link to all goals and
// a scrolling row of small cards, one per current goal, each opening the
// goal's page; or, without a current goal, one entry inviting to create one.
// Nothing at all before the first load, or when a first load failed with
// nothing cached.
#include "core/providers/subscription.h"
#include "ui/widgets/deferred_render.h"

#include <QWidget>

class QHBoxLayout;
class QVBoxLayout;

class HomeGoalsStrip : public QWidget {
    Q_OBJECT
  public:
    // `hideAmounts`: home's setting when it built its overview.
    explicit HomeGoalsStrip(bool hideAmounts, QWidget* parent = nullptr);

    // The names on the cards, in order (empty when no row shows).
    QStringList cardNames() const;
    bool showsCreateEntry() const;
    bool showsNothing() const;

    void openAll();
    void openGoal(qint64 goalId);
    void openCreate();

  protected:
    void showEvent(QShowEvent* event) override;

  private:
    void render();
    void scheduleRender() { m_render.schedule(); }

    bool m_hideAmounts;
    bool m_started = false;
    DeferredRender m_render{this, [this] { render(); }};
    QVBoxLayout* m_layout;
    Subscription m_goals;
    Subscription m_language;
};
