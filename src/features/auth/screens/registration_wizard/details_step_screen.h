#pragma once
// The last registration step, in two tabs: the first name (and, in the
// wizard, the password and its confirmation), then how the user heard of the
// application. Moving on from the second tab writes the answers into the
// registration form and runs the host's completion.
#include "core/models/hear_about.h"
#include "core/providers/async_value.h"
#include "features/auth/widgets/registration_step.h"

#include <functional>
#include <optional>

class ChoiceCard;
class ChoiceList;
class QLabel;
class QLineEdit;
class QStackedWidget;

class DetailsStepScreen : public RegistrationStep {
    Q_OBJECT
  public:
    DetailsStepScreen(std::function<void()> onBack, std::function<void()> onComplete, bool includePassword,
                      QWidget* parent = nullptr);

    void setSubmitting(bool submitting);
    void handleNext();
    void handleBack();
    void choose(qint64 id);

    int tabIndex() const;
    QLineEdit* firstNameField() const { return m_firstName; }
    QLineEdit* passwordField() const { return m_password; }
    QLineEdit* confirmationField() const { return m_confirmation; }
    // The live mismatch text under the confirmation, empty when none.
    QString mismatchText() const;
    QList<ChoiceCard*> cards() const;

  protected:
    void resizeEvent(QResizeEvent* event) override;

  private:
    void prefill();
    void saveAndComplete();
    void showTab(int index);
    void refreshMismatch();
    void renderOptions();
    void refreshButtons();
    void retranslate() override;
    void restyle() override;

    std::function<void()> m_onBack;
    std::function<void()> m_onComplete;
    bool m_includePassword;
    QStackedWidget* m_tabs;
    QLineEdit* m_firstName;
    QLineEdit* m_password = nullptr;
    QLineEdit* m_confirmation = nullptr;
    QLabel* m_mismatch = nullptr;
    ChoiceList* m_options;
    AsyncValue<QList<HearAbout>> m_hearAbout = AsyncValue<QList<HearAbout>>::loading();
    std::optional<qint64> m_chosen;
    bool m_submitting = false;
    Subscription m_optionsSub;
};
