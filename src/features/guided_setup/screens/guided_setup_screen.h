#pragma once
// The page of the guided setup: a frosted card in the middle of the window
// with a top bar (back, progress, "Later") over the current step, which slides
// in from the right going forward and from the left going back. Routed at
// "/setup" (leaving goes home) or pushed over another page with `embedded`
// (leaving pops back to it). All state is in GuidedSetupController.
#include "core/providers/provider_container.h"
#include "features/guided_setup/models/guided_setup_state.h"
#include "features/guided_setup/widgets/steps/setup_step_view.h"

#include <QCoro/QCoroTask>
#include <QPointer>
#include <QWidget>
#include <memory>
#include <optional>
#include <vector>

class DeskGlass;
class GuidedSetupController;
class SetupProgressBar;
class SetupSurface;
class SetupTextButton;

class GuidedSetupScreen : public QWidget {
    Q_OBJECT
  public:
    static constexpr int kMaxCardWidth = 720;
    static constexpr int kSwapMs = 380;

    explicit GuidedSetupScreen(bool embedded, QWidget* parent = nullptr);
    ~GuidedSetupScreen() override;

    // Opens the setup over the current page as a glass route (the help
    // center's "show me"); completes when it is left.
    static QCoro::Task<void> openEmbedded();

    // The card's size in a window of `window` size.
    static QSize cardSizeFor(QSize window);

    bool isEmbedded() const { return m_embedded; }
    SetupStepView* currentStep() const { return m_step; }
    SetupStep shownStep() const { return m_shown; }
    SetupProgressBar* progressBar() const { return m_progress; }
    QWidget* backButton() const;
    SetupTextButton* laterButton() const { return m_later; }
    bool isLeaving() const { return m_leaving; }

    QCoro::Task<void> next();
    void back();
    QCoro::Task<void> later();
    void leave();

  protected:
    void resizeEvent(QResizeEvent* event) override;
    // The shown page follows the stage's size, which the card's layout sets after the card's own.
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    void render(const GuidedSetupState& previous, const GuidedSetupState& state);
    void showStep(const GuidedSetupState& state, bool animate);
    void renderTopBar(const GuidedSetupState& state);
    SetupStepView* stepView(const GuidedSetupState& state);
    QCoro::Task<bool> confirmLeave();
    GuidedSetupController& controller() const { return *m_controller; }
    QString lang() const;

    bool m_embedded;
    bool m_leaving = false;
    std::optional<Subscription> m_subscription;
    std::optional<Subscription> m_languageSubscription;
    std::shared_ptr<GuidedSetupController> m_controller;
    DeskGlass* m_card;
    SetupSurface* m_back;
    SetupProgressBar* m_progress;
    SetupTextButton* m_later;
    QWidget* m_stage;
    QPointer<SetupStepView> m_step;
    SetupStep m_shown = SetupStep::intro;
};
