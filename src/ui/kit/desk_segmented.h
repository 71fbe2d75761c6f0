#pragma once
// A segmented control: a 32 px strip of labelled segments on the small-control
// box. It keeps no selection of its own: it shows the segment whose key equals
// `value`, and a click (also on the selected segment) or an arrow key asks
// `onChanged` for a key; the owner then sets the value.
#include <QList>
#include <QVariant>
#include <QWidget>
#include <functional>

class QVariantAnimation;

class DeskSegmented : public QWidget {
    Q_OBJECT
  public:
    struct Segment {
        QVariant key = {};
        QString label = {};
    };

    DeskSegmented(QList<Segment> segments, QVariant value, std::function<void(const QVariant&)> onChanged,
                  QWidget* parent = nullptr);

    void setValue(const QVariant& value);
    QVariant value() const { return m_value; }
    void setSegments(QList<Segment> segments);
    const QList<Segment>& segments() const { return m_segments; }
    // The index of the segment shown selected, or -1.
    int selectedIndex() const;
    // Where segment `index` sits in the control.
    QRect segmentRect(int index) const;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }

  protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void leaveEvent(QEvent* event) override;

  private:
    int segmentAt(const QPoint& pos) const;
    int segmentWidth(int index) const;
    void choose(int index);

    QList<Segment> m_segments;
    QVariant m_value;
    std::function<void(const QVariant&)> m_onChanged;
    int m_pressed = -1;
    // The fill fades from the previous segment to the selected one.
    int m_previous = -1;
    qreal m_fade = 1;
    QVariantAnimation* m_animation;
};
