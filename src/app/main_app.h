#pragma once
// The root view: the routed application wrapped in its gates.
#include "app/root_preferences.h"

#include <QWidget>

class AppLockGate;
class RouterView;

class MainApp : public QWidget {
    Q_OBJECT
  public:
    explicit MainApp(QWidget* parent = nullptr);
    // Null until the lock gate has taken its first decision.
    RouterView* routerView() const { return m_routerView; }
    AppLockGate* lockGate() const { return m_lockGate; }

  private:
    RootPreferences m_preferences{this};
    RouterView* m_routerView = nullptr;
    AppLockGate* m_lockGate = nullptr;
};
