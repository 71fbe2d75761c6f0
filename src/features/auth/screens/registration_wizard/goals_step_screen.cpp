/*
 * Shows a provider's options as a list with one choice and passes the chosen id on. The listener
 * and retranslate both go through render, which draws from m_options and m_chosen, and each change
 * of choice or of the sending state goes through refreshButtons. The form is written only in
 * handleNext.
 */
#include "features/auth/screens/registration_wizard/goals_step_screen.h"

#include "core/providers/reference_list_providers.h"
#include "features/auth/providers/registration_form_provider.h"
#include "features/auth/utils/option_label.h"
#include "features/auth/widgets/choice_list.h"
#include "features/auth/widgets/entry_button.h"

#include <QPushButton>
#include <QVBoxLayout>

GoalsStepScreen::GoalsStepScreen(std::function<void()> onNext, std::function<void()> onBack, QWidget* parent)
    : RegistrationStep(QStringLiteral("goalsStepScreen"), Buttons::BackAndNext, true, std::nullopt, parent),
      m_onNext(std::move(onNext)),
      m_list(new ChoiceList({}, 12, [] { ProviderContainer::current().invalidate(goalsOptionsProvider); }))
{
    body()->addWidget(m_list);
    connect(m_list, &ChoiceList::chosen, this, &GoalsStepScreen::choose);
    connect(nextButton(), &QPushButton::clicked, this, &GoalsStepScreen::handleNext);
    // The callback is moved into the lambda because no other method needs it; an empty one makes
    // Back do nothing.
    connect(backButton(), &QPushButton::clicked, this, [onBack = std::move(onBack)] {
        if (onBack)
            onBack();
    });
    ProviderContainer& container = ProviderContainer::current();
    m_optionsSub = container.listen(goalsOptionsProvider,
                                    [this](const auto&, const AsyncValue<QList<GoalsMoney>>& next) {
                                        m_options = next;
                                        render();
                                    });
    // Takes the value held now, as the listener only stores the ones it is handed later.
    m_options = container.read(goalsOptionsProvider);
    follow();
}

// For the host to call around its sending; while true, handleNext returns at once.
void GoalsStepScreen::setSubmitting(bool submitting)
{
    m_submitting = submitting;
    refreshButtons();
}

// Without a choice nothing is written and the host is not called, which also makes the dereference
// of m_chosen valid. The form is updated first, so the host can read the id from it.
void GoalsStepScreen::handleNext()
{
    if (!m_chosen || m_submitting)
        return;
    ProviderContainer::current().notifier(registrationFormProvider)->updateGoalsMoney(*m_chosen);
    if (m_onNext)
        m_onNext();
}

QList<ChoiceCard*> GoalsStepScreen::cards() const
{
    return m_list->cards();
}

// A later choice replaces the earlier one. The buttons are refreshed because the first choice is
// what lets Next go on.
void GoalsStepScreen::choose(qint64 id)
{
    m_chosen = id;
    m_list->setChosen(id);
    refreshButtons();
}

// Passes m_chosen along, so a list drawn anew, after a language change for instance, keeps its
// mark.
void GoalsStepScreen::render()
{
    const QString language = languageCode();
    m_list->show(m_options, isFrench(), m_chosen,
                 [&language](const GoalsMoney& option) -> std::optional<ChoiceList::Option> {
                     return ChoiceList::Option{option.id, optionLabel(option.value, language)};
                 });
    refreshButtons();
}

void GoalsStepScreen::refreshButtons()
{
    setButtonsState(m_chosen.has_value(), !m_submitting, m_submitting);
}

void GoalsStepScreen::retranslate()
{
    setTitles(text(QStringLiteral("whats_your_main_goal")), text(QStringLiteral("choose_primary_objective")));
    nextButton()->setLabel(text(QStringLiteral("next")));
    render();
}
