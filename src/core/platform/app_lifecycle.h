#pragma once
// The application's lifecycle as one observable: the state that the platform
// reports through QGuiApplication, which tests may also report themselves.
#include <QObject>

class AppLifecycle : public QObject {
    Q_OBJECT
  public:
    static AppLifecycle& instance();

    Qt::ApplicationState state() const { return m_state; }
    // Takes a new state; listeners hear of every report, repeated or not.
    void report(Qt::ApplicationState state);

  signals:
    void stateChanged(Qt::ApplicationState state);

  private:
    AppLifecycle();
    Qt::ApplicationState m_state;
};
