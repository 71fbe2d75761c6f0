#pragma once
// What home shows of the user's goals: a header with a link to all goals and
// a scrolling row of small cards, one per current goal, each opening the
// goal's page; or, without a current goal, one entry inviting to create one.
// Nothing at all before the first load, or when a first load failed with
// nothing cached.
#include "core/providers/subscription.h"
#include "ui/kit/home_strip.h"

class HomeGoalsStrip : public HomeStrip {
    Q_OBJECT
  public:
    // Asks for the strip's data; home starts it with its own loads, so that
    // the data is in hand when the dashboard first shows.
    static void startLoading();

    // `hideAmounts`: home's setting when it built its overview.
    explicit HomeGoalsStrip(bool hideAmounts, QWidget* parent = nullptr);

    // The names on the cards, in order (empty when no row shows).
    QStringList cardNames() const;
    bool showsCreateEntry() const;

    void openAll();
    void openGoal(qint64 goalId);
    void openCreate();

  protected:
    void load() override;
    QWidget* content() override;

  private:
    bool m_hideAmounts;
    Subscription m_goals;
    Subscription m_language;
};
