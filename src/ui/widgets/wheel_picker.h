#pragma once
// A wheel of labelled items that snaps to whole items: dragged, turned with
// the mouse wheel (one item a notch) or the arrow keys. With `turns` above 1
// the labels repeat that many times, so that the wheel looks endless; the
// item in the centre is the current one. Drawn flat, or on a cylinder.
#include <QColor>
#include <QStringList>
#include <QWidget>
#include <optional>

class QVariantAnimation;

class WheelPicker : public QWidget {
    Q_OBJECT
  public:
    struct Look {
        qreal itemHeight = 50;
        qreal fontSize = 18;
        QColor selectedColor = {}; // invalid: the main text colour
        int selectedWeight = 700;
        QColor otherColor = {}; // invalid: the main text colour
        int otherWeight = 400;
        qreal offCentreOpacity = 1;
        qreal diameterRatio = 0; // 0: flat; else the cylinder's diameter over the wheel's height
    };

    WheelPicker(QStringList labels, int turns, Look look, QWidget* parent = nullptr);

    // New labels (a month's days); the current item is kept within them.
    void setLabels(QStringList labels);
    const QStringList& labels() const { return m_labels; }
    int itemCount() const { return int(m_labels.size()) * m_turns; }
    // The item in the centre, and the index of its label.
    int currentItem() const;
    int currentValue() const;
    // Puts item `item` in the centre at once.
    void jumpTo(int item);
    // Turns to item `item` over `ms` with an ease-out-cubic curve.
    void animateTo(int item, int ms = 350);
    bool isTurning() const;

    QSize sizeHint() const override;

  signals:
    // Each time the wheel settles on or passes a new item.
    void itemChanged(int item);

  protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

  private:
    void setPosition(qreal position);
    int clampItem(int item) const;

    QStringList m_labels;
    int m_turns;
    Look m_look;
    qreal m_position = 0;
    int m_reported = 0;
    std::optional<QPointF> m_dragFrom;
    QPointF m_pressAt;
    QVariantAnimation* m_animation;
};
