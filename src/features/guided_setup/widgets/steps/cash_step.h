#pragma once
// How much cash the user has, in which currency: makes the cash entry (even
// with an empty amount) or drops it with "I don't have cash".
#include "features/guided_setup/widgets/steps/setup_step_view.h"

class SetupAmountField;

class CashStep : public SetupStepView {
    Q_OBJECT
  public:
    CashStep(std::shared_ptr<GuidedSetupController> setup, QString lang, SetupNext onNext,
             const GuidedSetupState& state, QWidget* parent = nullptr);
    void render(const GuidedSetupState& state) override;
    SetupAmountField* amountField() const { return m_field; }

  private:
    SetupNext m_onNext;
    SetupAmountField* m_field;
};
