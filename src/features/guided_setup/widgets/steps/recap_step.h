#pragma once
// Every wallet the setup will create, with its kind, amount and the totals per
// currency: rows can be edited or dropped, then created; the creation shows
// its progress row by row, and failures can be retried or left behind.
#include "features/guided_setup/widgets/steps/setup_step_view.h"

class SetupProgressBar;
class ZelkBubble;
class QVBoxLayout;

class RecapStep : public SetupStepView {
    Q_OBJECT
  public:
    RecapStep(std::shared_ptr<GuidedSetupController> setup, QString lang, std::function<void()> onAddAccount,
              std::function<void()> onLater, QWidget* parent = nullptr);
    void render(const GuidedSetupState& state) override;

  private:
    QWidget* row(const SetupEntry& entry, const GuidedSetupState& state, int index);
    void edit(const SetupEntry& entry, const QStringList& devises);

    std::function<void()> m_onAddAccount;
    std::function<void()> m_onLater;
    ZelkBubble* m_bubble;
    QWidget* m_body;
    QVBoxLayout* m_bodyColumn;
    SetupProgressBar* m_progress = nullptr;
    bool m_firstBuild = true;
};
