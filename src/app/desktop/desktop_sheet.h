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

    DesktopSheet(qreal width, QWidget* child, bool backdrop, QWidget* parent = nullptr);

    QWidget* child() const { return m_child; }
    qreal columnWidth() const { return m_width; }
    bool hasBackdrop() const { return m_backdrop; }
    // Where the column sits in this widget.
    QRect columnRect() const;

  protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

  private:
    void updateMask();
    qreal m_width;
    QWidget* m_child;
    bool m_backdrop;
};
