#pragma once
// The root view: the routed application wrapped in its gates.
#include "app/root_preferences.h"

#include <QWidget>

class MainApp : public QWidget {
    Q_OBJECT
public:
    explicit MainApp(QWidget* parent = nullptr);

private:
    RootPreferences m_preferences{this};
};
