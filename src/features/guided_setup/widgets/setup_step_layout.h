#pragma once
// The frame of every setup step: a scrolling area with a column of at most
// 560 px (the bubble, a 22 px gap, then the step's content) over the action
// bar. Steps fill `content()` and set the actions as their state changes.
#include "features/guided_setup/widgets/setup_actions.h"

#include <QWidget>

class QScrollArea;
class QVBoxLayout;

class SetupStepLayout : public QWidget {
    Q_OBJECT
  public:
    static constexpr int kMaxContentWidth = 560;

    explicit SetupStepLayout(QWidget* parent = nullptr);
    void setBubble(QWidget* bubble);
    QVBoxLayout* content() const { return m_content; }
    SetupActions* actions() const { return m_actions; }
    QScrollArea* scrollArea() const { return m_scroll; }

  private:
    QScrollArea* m_scroll;
    QVBoxLayout* m_column;
    QVBoxLayout* m_content;
    SetupActions* m_actions;
};
