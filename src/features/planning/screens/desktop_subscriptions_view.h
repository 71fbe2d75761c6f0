#pragma once
// The subscriptions segment of the planning tab on the desktop: key figures
// (monthly and yearly cost, paid this year, next payment), the running
// subscriptions soonest due first, the stopped ones dimmed, and a
// subscription's page on a click.
#include "features/subscriptions/models/detected_subscription.h"
#include "ui/kit/desk_rendered_page.h"

class DesktopSubscriptionsView : public DeskRenderedPage {
    Q_OBJECT
  public:
    explicit DesktopSubscriptionsView(QWidget* parent = nullptr);
    ~DesktopSubscriptionsView() override;

    static QString cycleLabel(SubscriptionCycle cycle, bool french);
    static QString statusLabel(SubscriptionStatus status, bool french);

  private:
    void render() override;
    void fillBody(QVBoxLayout* layout);
    QWidget* table(const QList<DetectedSubscription>& subscriptions, const QString& language,
                   const QString& name);
    QWidget* row(const DetectedSubscription& subscription, const QString& language);
    void retry();
};
