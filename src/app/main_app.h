#pragma once
// The root view: the routed application wrapped in its gates.
#include "app/root_preferences.h"

#include <QWidget>

class RouterView;

class MainApp : public QWidget {
    Q_OBJECT
  public:
    explicit MainApp(QWidget* parent = nullptr);
    RouterView* routerView() const { return m_routerView; }

  private:
    RootPreferences m_preferences{this};
    RouterView* m_routerView;
};
