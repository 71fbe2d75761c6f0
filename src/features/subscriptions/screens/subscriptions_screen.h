#pragma once
// The page of the user's subscriptions: what they cost per month, the switch
// of the morning reminders, the subscriptions by status in sections of cards,
// and the way to choose the tracked categories. Everything comes from the
// subscriptions state; a failed load with nothing known shows an error with
// a retry instead of an empty page.
#include "core/providers/subscription.h"
#include "ui/widgets/deferred_render.h"

#include <QWidget>

class DeskPage;
class QVBoxLayout;
struct SubscriptionsState;
class DetectedSubscription;

class SubscriptionsScreen : public QWidget {
    Q_OBJECT
  public:
    explicit SubscriptionsScreen(QWidget* parent = nullptr);
    ~SubscriptionsScreen() override;

    DeskPage* page() const { return m_page; }
    bool ownsTutorialKeys() const { return m_ownsKeys; }

    // Pull-to-refresh's and the retry's work: a forced history fetch.
    void refresh();
    void openTrackCategories();
    void openDetail(const QString& key);
    void recordPayment();
    void setRemindersEnabled(bool enabled);

  protected:
    void showEvent(QShowEvent* event) override;

  private:
    void scheduleRender() { m_render.schedule(); }
    void render();
    QWidget* summaryHeader(const SubscriptionsState& state);
    QWidget* remindersRow(const SubscriptionsState& state);
    QWidget* loadingView();
    QWidget* errorView(const SubscriptionsState& state);
    QWidget* emptyView();
    QString language() const;

    DeskPage* m_page;
    QWidget* m_body;
    QVBoxLayout* m_bodyLayout;
    bool m_ownsKeys = false;
    bool m_started = false;
    DeferredRender m_render{this, [this] { render(); }};
    Subscription m_state;
    Subscription m_language;
    Subscription m_hideAmounts;
};
