#pragma once
// Wraps a phone-only piece (a drag handle and the like): it takes no room and
// shows nothing inside the desktop layout, and shows its child elsewhere.
#include <QPointer>
#include <QWidget>

class DesktopLayout;

class DeskHide : public QWidget {
    Q_OBJECT
  public:
    explicit DeskHide(QWidget* child, QWidget* parent = nullptr);
    bool hidesChild() const { return m_hides; }

  protected:
    bool event(QEvent* event) override;

  private:
    void follow();
    bool m_hides = false;
    QWidget* m_child;
    QPointer<DesktopLayout> m_scope;
};
