#pragma once
// The subscriptions segment of the planning tab on the desktop: key figures
// (monthly and yearly cost, paid this year, next payment), the running
// subscriptions soonest due first, the stopped ones dimmed, and a
// subscription's page on a click.
#include "core/providers/subscription.h"
#include "features/subscriptions/models/detected_subscription.h"
#include "ui/widgets/deferred_render.h"

#include <QWidget>
#include <vector>

class DeskBody;
class DeskPage;
class QVBoxLayout;

class DesktopSubscriptionsView : public QWidget {
    Q_OBJECT
  public:
    explicit DesktopSubscriptionsView(QWidget* parent = nullptr);
    ~DesktopSubscriptionsView() override;

    DeskPage* page() const { return m_page; }
    static QString cycleLabel(SubscriptionCycle cycle, bool french);
    static QString statusLabel(SubscriptionStatus status, bool french);

  private:
    void scheduleRender() { m_render.schedule(); }
    void render();
    void fillBody(QVBoxLayout* layout);
    QWidget* table(const QList<DetectedSubscription>& subscriptions, const QString& language,
                   const QString& name);
    QWidget* row(const DetectedSubscription& subscription, const QString& language);
    void retry();

    DeskPage* m_page;
    DeskBody* m_body;
    std::vector<Subscription> m_subscriptions;
    DeferredRender m_render{this, [this] { render(); }};
};
