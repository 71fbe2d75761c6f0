#pragma once
// The assistant's presentation, pushed after the e-mail code was accepted:
// what the assistant can do, and a next button that runs `onContinue`.
#include "features/auth/widgets/registration_step.h"

#include <functional>

class QLabel;

class ZelkAiIntroScreen : public RegistrationStep {
    Q_OBJECT
  public:
    explicit ZelkAiIntroScreen(std::function<void()> onContinue, QWidget* parent = nullptr);

  private:
    struct Card {
        QWidget* frame;
        QLabel* number;
        QLabel* title;
        QLabel* text;
    };
    void retranslate() override;
    void restyle() override;

    // A sample of what one can ask, as a chat bubble (not a field: nothing is typed here).
    QWidget* m_sample;
    QLabel* m_sampleIcon;
    QLabel* m_prompt;
    QLabel* m_heading;
    QList<Card> m_cards;
};
