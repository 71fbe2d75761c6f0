#pragma once
// What home shows of the subscriptions that need attention now: those due
// today and those that are late, as a row of cards under a heading with a
// link to all subscriptions. Nothing at all, taking no room, when there are none.
#include "core/providers/subscription.h"
#include "ui/widgets/deferred_render.h"

#include <QWidget>

class QVBoxLayout;

class HomeSubscriptionsStrip : public QWidget {
    Q_OBJECT
  public:
    // `hideAmounts`: home's setting when it drew its overview; masks every card.
    explicit HomeSubscriptionsStrip(bool hideAmounts, QWidget* parent = nullptr);

    // The names on the cards, in order (empty when nothing shows).
    QStringList cardNames() const;
    bool showsNothing() const;

    void openAll();
    void openSubscription(const QString& key);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

  protected:
    void showEvent(QShowEvent* event) override;

  private:
    void render();
    void scheduleRender() { m_render.schedule(); }

    bool m_hideAmounts;
    bool m_started = false;
    DeferredRender m_render{this, [this] { render(); }};
    QVBoxLayout* m_layout;
    Subscription m_state;
    Subscription m_language;
};
