#pragma once
// The page of one detected subscription: the next payment and its likely
// amount, what was spent, how the amounts moved, the reference price with the
// rate the card paid, and every payment. "I paid" opens the expense form
// pre-filled; "Stop tracking" asks first. The page keeps only the key: each
// redraw takes the subscription from the subscriptions state.
#include "core/providers/subscription.h"
#include "features/subscriptions/models/detected_subscription.h"
#include "ui/kit/desk_detail_page.h"

#include <QCoro/QCoroTask>
#include <optional>

class ScreenTour;
struct ExpensePrefill;

// Below kTwoColumnsFrom px of body width the history goes under the main column.
class SubscriptionDetailScreen : public DeskDetailPage {
    Q_OBJECT
  public:
    explicit SubscriptionDetailScreen(QString key, QWidget* parent = nullptr);

    const QString& key() const { return m_key; }
    bool ownsTutorialKeys() const;
    // The stop confirmation or the untracking is under way; repeats are ignored.
    bool isStopping() const { return m_stopping; }

    void recordPayment();
    void confirmStopTracking();
    void openReferencePrice();

    // What "I paid" pre-fills for `subscription` in `languageCode`.
    static ExpensePrefill prefillFor(const DetectedSubscription& subscription, const QString& languageCode);
    // Grey below 0.05 % either way, red for a rise, green for a fall.
    static QColor changeColor(double percent, bool dark);

  protected:
    void started() override;
    void render() override;

  private:
    std::optional<DetectedSubscription> subscription() const;
    QWidget* nextPaymentCard(const DetectedSubscription& subscription);
    QWidget* statsRow(const DetectedSubscription& subscription);
    QWidget* trendCard(const DetectedSubscription& subscription);
    QWidget* referenceCard(const DetectedSubscription& subscription);
    QWidget* history(const DetectedSubscription& subscription);
    QCoro::Task<void> runStopTracking(DetectedSubscription subscription);

    QString m_key;
    ScreenTour* m_tour;
    bool m_stopping = false;
    Subscription m_state;
};
