#pragma once
// The popup of a desk menu: 34 px entries on the desktop surface (10 px
// corners, a hairline side), chosen with the pointer or the keyboard (arrows,
// Home, End, Enter or Space; Escape or a click elsewhere closes it), opened
// with the keyboard on the entry in use when there is one. It closes before
// the chosen entry's callback runs, and deletes itself.
#include "ui/kit/desk_menu.h"

#include <QWidget>

class DeskMenuPopup : public QWidget {
    Q_OBJECT
  public:
    static constexpr int kPaddingY = 4;

    // How the popup looks: the desk menu's by default; the language menu has
    // taller entries with a check mark before the current one.
    struct Look {
        int entryHeight = 34;
        qreal radius = 10;
        qreal textSize = 13;
        QColor surfaceLight = QColor(Qt::white);
        QColor surfaceDark = QColor(0xFF262626);
        QColor borderLight = QColor(0, 0, 0, 20);      // black at 8 %
        QColor borderDark = QColor(255, 255, 255, 31); // white at 12 %
        int checkedIndex = -1;                         // with a check column when 0 or more
    };

    explicit DeskMenuPopup(QList<DeskMenuItem> items, QWidget* parent = nullptr);
    DeskMenuPopup(QList<DeskMenuItem> items, Look look, QWidget* parent = nullptr);

    // Shows the popup under `anchor` (global coordinates), or above it when
    // the screen has no room below, kept on the screen.
    void popUp(const QRect& anchor);
    int activeIndex() const { return m_active; }
    // Where entry `index` sits in the popup.
    QRect entryRect(int index) const;
    const QList<DeskMenuItem>& items() const { return m_items; }

    QSize sizeHint() const override;

  protected:
    void paintEvent(QPaintEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void leaveEvent(QEvent* event) override;

  private:
    int entryAt(const QPoint& pos) const;
    void choose(int index);
    void setActive(int index);

    QList<DeskMenuItem> m_items;
    Look m_look;
    int m_active = -1;
};
