#pragma once
// The card of a tour step: logo, step counter and skip, the step's title and
// text, progress dots, back and next. Texts follow the interface language;
// on the desktop they read as clicks rather than taps.
#include "features/tutorial/models/tutorial_step.h"

#include <QWidget>
#include <functional>

class DeskButton;
class DeskIconButton;
class QLabel;

class TutorialCard : public QWidget {
    Q_OBJECT
  public:
    static constexpr int kMaxWidth = 440;
    static constexpr qreal kRadius = 22;

    struct Actions {
        std::function<void()> next;
        std::function<void()> previous;
        std::function<void()> skip;
    };

    TutorialCard(Actions actions, QWidget* parent = nullptr);

    void setStep(const TutorialStep& step, int index, int count, bool desktop);

    QString counterText() const;
    QString titleText() const;
    QString bodyText() const;
    QString nextLabel() const;
    bool hasSkip() const;
    bool hasPrevious() const;
    DeskButton* nextButton() const { return m_next; }
    DeskButton* skipButton() const { return m_skip; }

  protected:
    void paintEvent(QPaintEvent* event) override;
    void changeEvent(QEvent* event) override;

  private:
    class Dots;
    void refresh();

    Actions m_actions;
    TutorialStep m_step;
    int m_index = 0;
    int m_count = 1;
    bool m_desktop = true;
    QLabel* m_counter;
    DeskButton* m_skip;
    QLabel* m_title;
    QLabel* m_body;
    Dots* m_dots;
    DeskIconButton* m_previous;
    DeskButton* m_next;
};
