#pragma once
// A tile of a desk grid: a 12 px rounded box with a 1 px border around its
// content (12 px across, 10 px down). With `onTap` the whole tile is
// clickable and lightens its fill and border while hovered, over 175 ms.
#include "ui/kit/desk_hoverable.h"

class DeskTile : public DeskHoverable {
    Q_OBJECT
  public:
    explicit DeskTile(QWidget* child, std::function<void()> onTap = {}, QWidget* parent = nullptr);

    QWidget* child() const { return m_child; }
    // The look at hover level 0 (normal) or 1 (hovered).
    static QColor fill(bool dark, qreal hover);
    static QColor border(bool dark, qreal hover);

  protected:
    void paintEvent(QPaintEvent* event) override;

  private:
    QWidget* m_child;
};
