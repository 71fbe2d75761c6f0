#pragma once
// The user's main money goal: exactly one option of the server's list. Next
// writes its id into the registration form and hands over to the host, which
// may then be sending (the next button shows its spinner then).
#include "core/models/goals_money.h"
#include "core/providers/async_value.h"
#include "features/auth/widgets/registration_step.h"

#include <functional>
#include <optional>

class ChoiceCard;
class ChoiceList;

class GoalsStepScreen : public RegistrationStep {
    Q_OBJECT
  public:
    GoalsStepScreen(std::function<void()> onNext, std::function<void()> onBack, QWidget* parent = nullptr);

    void setSubmitting(bool submitting);
    void handleNext();
    void choose(qint64 id);
    std::optional<qint64> chosenId() const { return m_chosen; }
    QList<ChoiceCard*> cards() const;

  private:
    void render();
    void refreshButtons();
    void retranslate() override;

    std::function<void()> m_onNext;
    ChoiceList* m_list;
    AsyncValue<QList<GoalsMoney>> m_options = AsyncValue<QList<GoalsMoney>>::loading();
    std::optional<qint64> m_chosen;
    bool m_submitting = false;
    Subscription m_optionsSub;
};
