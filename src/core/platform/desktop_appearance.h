#pragma once
// The desktop's own light or dark choice and its changes while the app runs.
// Qt 6.4 tells neither once the app has put its own palette in force, so the
// platform layer asks the desktop where it can.
#include <QObject>
#include <optional>

class DesktopAppearance : public QObject {
    Q_OBJECT
  public:
    using QObject::QObject;
    // True for dark, false for light; nothing while the desktop has not said
    // or has no preference.
    virtual std::optional<bool> prefersDark() const = 0;

  signals:
    void changed();
};
