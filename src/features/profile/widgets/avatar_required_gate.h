#pragma once
// Around the routed content: a signed-in user whose profile has no photo is
// asked for one (AvatarRequiredScreen in place of the content) until a photo
// is uploaded or "Later" is chosen, which is remembered for that user on this
// machine. The gate decides afresh each time it enters a new arrangement of
// the desktop frame (start-up, entry pages, main shell), and keeps its
// decision within one.
#include "features/profile/screens/avatar_required_screen.h"

#include <QCoro/QCoroTask>
#include <QPointer>
#include <QWidget>
class QStackedLayout;

class AvatarRequiredGate : public QWidget {
    Q_OBJECT
  public:
    enum class Decision { Undecided, PhotoNeeded, NotNeeded };

    explicit AvatarRequiredGate(QWidget* child, QWidget* parent = nullptr);

    static QString skippedKey(qint64 userId);
    static QString okKey(qint64 userId);

    Decision decision() const { return m_decision; }
    QWidget* child() const { return m_child; }
    AvatarRequiredScreen* screen() const { return m_screen; }

  protected:
    bool event(QEvent* event) override;

  private:
    void evaluate();
    QCoro::Task<void> runEvaluation(quint64 run);
    QCoro::Task<void> skip();
    void setDecision(Decision decision);

    QWidget* m_child;
    QStackedLayout* m_stack;
    QPointer<AvatarRequiredScreen> m_screen;
    Decision m_decision = Decision::Undecided;
    QWidget* m_lastParent = nullptr;
    quint64 m_run = 0;
};
