#pragma once
// Whether the user has savings; "no" moves on by itself, "yes" asks where the
// savings lie (a place already named, or any other type) and how much.
#include "features/guided_setup/widgets/steps/setup_step_view.h"

class SetupAmountField;
class SetupSurface;

class SavingsStep : public SetupStepView {
    Q_OBJECT
  public:
    static constexpr int kNoContinueMs = 220;

    SavingsStep(std::shared_ptr<GuidedSetupController> setup, QString lang, SetupNext onNext,
                QWidget* parent = nullptr);
    void render(const GuidedSetupState& state) override;
    SetupAmountField* amountField() const { return m_field; }

  private:
    class ChoiceCard;
    void pickOther();

    SetupNext m_onNext;
    GuidedSetupState m_state;
    ChoiceCard* m_yes;
    ChoiceCard* m_no;
    QWidget* m_details;
    QWidget* m_places;
    QList<qint64> m_shownPlaces;
    qint64 m_shownChoice = -1;
    QWidget* m_fieldHost;
    SetupAmountField* m_field = nullptr;
};
