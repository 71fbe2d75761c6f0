#pragma once
// The scope through which every screen learns that it runs in the desktop
// layout and whether it is an entry screen. The frame owns one; widgets find
// the nearest one above them and may watch it for changes.
#include <QObject>

class QWidget;

class DesktopLayout : public QObject {
    Q_OBJECT
  public:
    explicit DesktopLayout(QWidget* owner);

    bool isDesktopLayout() const { return m_isDesktop; }
    bool isEntryLayout() const { return m_isEntry; }
    // Emits changed() only when a flag differs from the previous values.
    void set(bool isDesktop, bool isEntry);

    // The nearest scope above `widget` (itself included), or null.
    static DesktopLayout* find(const QWidget* widget);
    // The isDesktop flag of the nearest scope; false without one.
    static bool of(const QWidget* widget);
    // The isEntry flag of the nearest scope; false without one.
    static bool isEntry(const QWidget* widget);

  signals:
    void changed();

  private:
    bool m_isDesktop = false;
    bool m_isEntry = false;
};
