#pragma once
// The base of the kit's hover-aware views (table rows, tiles, settings rows).
// The hovered flag is set while the pointer is over the view. With a click
// callback the whole view is clickable (its empty parts and plain texts too),
// shows the click cursor and its hover look (also while focused with Tab), and
// runs the callback on Enter or Space while it has the keyboard focus; without one it keeps the normal
// cursor and never shows the hover look.
#include <QWidget>
#include <functional>

class QVariantAnimation;

class DeskHoverable : public QWidget {
    Q_OBJECT
  public:
    void setOnTap(std::function<void()> onTap);
    bool isClickable() const { return bool(m_onTap); }
    bool isHovered() const { return m_hovered; }
    // How much of the hover look shows, 0 to 1 (it follows the flag over the
    // view's animation time).
    qreal hoverLevel() const { return m_level; }

  protected:
    // `animationMs` 0 switches the look at once.
    DeskHoverable(int animationMs, QWidget* parent);

    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;

  private:
    void follow();
    std::function<void()> m_onTap;
    bool m_hovered = false;
    bool m_pressed = false;
    bool m_keyboardFocus = false;
    qreal m_level = 0;
    QVariantAnimation* m_animation = nullptr;
};
