#pragma once
// A circular progress spinner: an arc of `stroke` px in `color` turning in a
// square of `size` px, while shown.
#include <QColor>
#include <QWidget>

class QVariantAnimation;

class ProgressSpinner : public QWidget {
    Q_OBJECT
  public:
    ProgressSpinner(qreal size, QColor color, qreal stroke = 2, QWidget* parent = nullptr);

    QColor color() const { return m_color; }
    void setColor(const QColor& color)
    {
        m_color = color;
        update();
    }
    bool isSpinning() const;

  protected:
    void paintEvent(QPaintEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

  private:
    QColor m_color;
    qreal m_stroke;
    QVariantAnimation* m_turn;
};
