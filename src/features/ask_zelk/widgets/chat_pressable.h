#pragma once
// A plain box that reports a click, and a long press (held for half a second,
// or a right click, the desktop's way of asking for more). Given a focus
// policy, Enter or Space while it has the focus count as a click.
#include <QTimer>
#include <QWidget>
#include <functional>

class ChatPressable : public QWidget {
    Q_OBJECT
  public:
    static constexpr int kLongPressMs = 500;
    explicit ChatPressable(QWidget* parent = nullptr);

    std::function<void()> onClick;
    std::function<void()> onLongPress;

  protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

  private:
    QTimer m_hold;
    bool m_longPressed = false;
};
