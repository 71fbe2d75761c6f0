#pragma once
// A one-time event that any number of coroutines may wait for, before or
// after it happened (a load that a later action must wait for).
#include <QCoro/QCoroSignal>
#include <QCoro/QCoroTask>
#include <QObject>

class Completion : public QObject {
    Q_OBJECT
  public:
    bool isDone() const { return m_done; }
    void complete()
    {
        if (m_done)
            return;
        m_done = true;
        emit completed();
    }
    // Returns at once when already done.
    QCoro::Task<void> wait()
    {
        if (!m_done)
            co_await qCoro(this, &Completion::completed);
    }

  signals:
    void completed();

  private:
    bool m_done = false;
};
