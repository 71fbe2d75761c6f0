#pragma once
// Lets every caller of one run (the first load, a reminder sync) wait for its end.
#include <QObject>

class SubscriptionRunDone : public QObject {
    Q_OBJECT
  public:
    bool done = false;
    void finish()
    {
        done = true;
        emit finished();
    }
  signals:
    void finished();
};
