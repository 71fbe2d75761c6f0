#pragma once
// A plain view that runs its action when clicked (pressed and released inside
// it) and shows the click cursor; it draws nothing of its own.
#include <QWidget>
#include <functional>

class TapArea : public QWidget {
    Q_OBJECT
  public:
    explicit TapArea(std::function<void()> onTap, QWidget* parent = nullptr);

  protected:
    void mouseReleaseEvent(QMouseEvent* event) override;

  private:
    std::function<void()> m_onTap;
};
