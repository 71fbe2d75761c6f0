#pragma once
// The page of the user's subscriptions: what they cost per month, the switch
// of the morning reminders, the subscriptions by status in sections of cards,
// and the way to choose the tracked categories. Everything comes from the
// subscriptions state; a failed load with nothing known shows an error with
// a retry instead of an empty page.
#include "ui/kit/desk_list_page.h"

class DeskIconButton;
class ScreenTour;
struct SubscriptionsState;

class SubscriptionsScreen : public DeskListPage {
    Q_OBJECT
  public:
    explicit SubscriptionsScreen(QWidget* parent = nullptr);

    bool ownsTutorialKeys() const;

    // Pull-to-refresh's and the retry's work: a forced history fetch.
    void refresh() override;
    void openTrackCategories();
    void openDetail(const QString& key);
    void recordPayment();
    void setRemindersEnabled(bool enabled);

  protected:
    void started() override;
    Status status() const override;
    void renderHead() override;
    QWidget* loadingShapes() override;
    QString errorMessage() const override;
    QWidget* emptyView() override;
    void renderContent() override;

  private:
    QWidget* summaryHeader(const SubscriptionsState& state);
    QWidget* remindersRow(const SubscriptionsState& state);

    DeskIconButton* m_tune;
    ScreenTour* m_tour;
    Subscription m_state;
};
