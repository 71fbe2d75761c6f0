#pragma once
// A page of the guided setup: a step frame that follows the wizard's state.
// The screen builds one per page and hands it every new state; the step calls
// the controller with the user's answers and the screen's callbacks to move.
#include "features/guided_setup/models/guided_setup_state.h"
#include "features/guided_setup/widgets/setup_step_layout.h"

#include <QCoro/QCoroTask>
#include <functional>
#include <memory>

// The screen's next action, which the steps call without waiting (or await).
using SetupNext = std::function<QCoro::Task<void>()>;

class GuidedSetupController;

class SetupStepView : public SetupStepLayout {
    Q_OBJECT
  public:
    SetupStepView(std::shared_ptr<GuidedSetupController> setup, QString lang, QWidget* parent = nullptr);
    virtual void render(const GuidedSetupState& state) = 0;

  protected:
    GuidedSetupController& controller() const { return *m_controller; }
    const QString& lang() const { return m_lang; }
    bool french() const { return m_lang != u"en"; }
    QString text(const char* key) const;

  private:
    std::shared_ptr<GuidedSetupController> m_controller;
    QString m_lang;
};
