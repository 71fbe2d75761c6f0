#pragma once
// The tour of a screen: when the screen is first shown it claims the tour's
// keys from `owner` (only one live screen carries them) and calls `onClaimed`
// if it got them, so that the screen names its widgets after them; on the
// loop's next turn the tour plays, when the keys are the screen's. The keys
// are freed with the screen.
#include <QObject>
#include <functional>

class QWidget;
class TutorialKeyOwner;

class ScreenTour : public QObject {
  public:
    ScreenTour(QWidget* screen, TutorialKeyOwner& owner, QString tourId, std::function<void()> onClaimed);
    ~ScreenTour() override;

    bool ownsKeys() const { return m_ownsKeys; }

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    QWidget* m_screen;
    TutorialKeyOwner& m_owner;
    QString m_tourId;
    std::function<void()> m_onClaimed;
    bool m_ownsKeys = false;
};
