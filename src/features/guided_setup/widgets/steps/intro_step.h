#pragma once
// The first page: the assistant greets the user and asks where they live. A
// Madagascar or Europe answer sets the default currency and moves on by
// itself; "another country" shows the currency chips and a continue button,
// as does the region of the sign-up's country, chosen before the user comes.
// A failed catalogue load shows its error with a retry once a region is chosen.
#include "features/guided_setup/widgets/steps/setup_step_view.h"

#include <QList>

class SetupSurface;
class ZelkBubble;
class QVBoxLayout;

class IntroStep : public SetupStepView {
    Q_OBJECT
  public:
    static constexpr int kAutoContinueMs = 280;

    IntroStep(std::shared_ptr<GuidedSetupController> setup, QString lang, SetupNext onNext,
              QWidget* parent = nullptr);
    void render(const GuidedSetupState& state) override;
    bool isContinuing() const { return m_continuing; }

  private:
    class RegionCard;
    void choose(SetupRegion region);
    void continueNext();
    void retry();

    SetupNext m_onNext;
    GuidedSetupState m_state;
    bool m_continuing = false;
    ZelkBubble* m_greeting;
    QList<RegionCard*> m_cards;
    QWidget* m_currencyBlock;
    QWidget* m_chips;
    QStringList m_chipsShown;
    QString m_chipsDefault;
    QWidget* m_errorCard;
    class DeskLabel* m_errorMessage;
};
