#pragma once
// The rounded content column around a side-panel page: at most `width` wide,
// 24 px from the left, right and bottom edges, bordered and shadowed, its
// content clipped to the rounded shape; with `backdrop`, the window backdrop
// fills the area behind it.
#include <QWidget>

class DesktopSheet : public QWidget {
    Q_OBJECT
  public:
    static constexpr int kMargin = 24;
    static constexpr qreal kRadius = 16;
    // Between the column's top edge and the page inside: its title never touches the edge.
    static constexpr int kTopInset = 20;

    DesktopSheet(qreal width, QWidget* child, bool backdrop, QWidget* parent = nullptr);

    QWidget* child() const { return m_child; }
    qreal columnWidth() const { return m_width; }
    bool hasBackdrop() const { return m_backdrop; }
    // Where the column sits in this widget.
    QRect columnRect() const;
    // Where the page sits: the column under its top inset.
    QRect childRect() const { return columnRect().adjusted(0, kTopInset, 0, 0); }

  protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

  private:
    void updateMask();
    qreal m_width;
    QWidget* m_child;
    bool m_backdrop;
};
