#pragma once
// A flat text button of the guided setup: a semi-bold label in the secondary
// colour (or a given colour), at least 36 px high.
#include <QAbstractButton>
#include <QColor>

class SetupTextButton : public QAbstractButton {
    Q_OBJECT
  public:
    SetupTextButton(const QString& label, qreal fontSize = 14, int weight = 600, QWidget* parent = nullptr);
    // A fixed colour instead of the secondary tone.
    void setColor(const QColor& color);
    QSize sizeHint() const override;

  protected:
    void paintEvent(QPaintEvent* event) override;

  private:
    QColor m_color;
};
