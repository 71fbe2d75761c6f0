#pragma once
// The end of the setup: a celebration, how many wallets were created with
// their totals per currency, and the button that leaves.
#include "features/guided_setup/widgets/steps/setup_step_view.h"

class ZelkBubble;

class DoneStep : public SetupStepView {
    Q_OBJECT
  public:
    DoneStep(std::shared_ptr<GuidedSetupController> setup, QString lang, bool embedded,
             std::function<void()> onFinish, const GuidedSetupState& state, QWidget* parent = nullptr);
    void render(const GuidedSetupState& state) override;
    QString message() const;

  private:
    bool m_embedded;
    ZelkBubble* m_bubble;
};
