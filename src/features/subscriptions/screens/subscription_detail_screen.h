#pragma once
// The page of one detected subscription: the next payment and its likely
// amount, what was spent, how the amounts moved, the reference price with the
// rate the card paid, and every payment. "I paid" opens the expense form
// pre-filled; "Stop tracking" asks first. The page keeps only the key: each
// redraw takes the subscription from the subscriptions state.
#include "core/providers/subscription.h"
#include "features/subscriptions/models/detected_subscription.h"
#include "ui/widgets/deferred_render.h"

#include <QCoro/QCoroTask>
#include <QWidget>
#include <optional>

class DeskPage;
class QBoxLayout;
class QHBoxLayout;
class QVBoxLayout;
struct ExpensePrefill;

class SubscriptionDetailScreen : public QWidget {
    Q_OBJECT
  public:
    // Below this body width the history goes under the main column.
    static constexpr int kTwoColumnsFrom = 860;

    explicit SubscriptionDetailScreen(QString key, QWidget* parent = nullptr);
    ~SubscriptionDetailScreen() override;

    const QString& key() const { return m_key; }
    DeskPage* page() const { return m_page; }
    bool ownsTutorialKeys() const { return m_ownsKeys; }
    bool columnsSideBySide() const { return m_sideBySide; }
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
    void showEvent(QShowEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

  private:
    std::optional<DetectedSubscription> subscription() const;
    QString language() const;
    bool hidden() const;
    void scheduleRender() { m_render.schedule(); }
    void render();
    void placeColumns();
    QWidget* nextPaymentCard(const DetectedSubscription& subscription);
    QWidget* statsRow(const DetectedSubscription& subscription);
    QWidget* trendCard(const DetectedSubscription& subscription);
    QWidget* referenceCard(const DetectedSubscription& subscription);
    QWidget* history(const DetectedSubscription& subscription);
    QCoro::Task<void> runStopTracking(DetectedSubscription subscription);

    QString m_key;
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
    bool m_stopping = false;
    Subscription m_state;
    Subscription m_language;
    Subscription m_hideAmounts;
};
