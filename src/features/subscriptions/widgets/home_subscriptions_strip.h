#pragma once
// What home shows of the subscriptions that need attention now: those due
// today and those that are late, as a row of cards under a heading with a
// link to all subscriptions. Nothing at all, taking no room, when there are none.
#include "core/providers/subscription.h"
#include "ui/kit/home_strip.h"

class HomeSubscriptionsStrip : public HomeStrip {
    Q_OBJECT
  public:
    // Asks for the strip's data; home starts it with its own loads, so that
    // the data is in hand when the dashboard first shows.
    static void startLoading();

    // `hideAmounts`: home's setting when it drew its overview; masks every card.
    explicit HomeSubscriptionsStrip(bool hideAmounts, QWidget* parent = nullptr);

    // The names on the cards, in order (empty when nothing shows).
    QStringList cardNames() const;

    void openAll();
    void openSubscription(const QString& key);

  protected:
    void load() override;
    QWidget* content() override;

  private:
    bool m_hideAmounts;
    Subscription m_state;
    Subscription m_language;
};
