#pragma once
// For a widget that picks colours in code (a style sheet or a palette of its
// own, a colour kept for painting): its look runs once at once and again after
// every theme switch, for as long as the widget lives.
#include <QObject>
#include <functional>

class ThemeFollow : public QObject {
    Q_OBJECT
  public:
    static ThemeFollow& instance();
    // Runs `look` with whether the theme in force is dark, now and after each switch, while `owner` lives.
    static void track(QObject* owner, std::function<void(bool dark)> look);

  signals:
    // Emitted by ThemeSwitch once the new palette and style sheet are in force.
    void switched(bool dark);
};
