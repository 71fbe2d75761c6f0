#pragma once
// One option of a registration list (a money goal, a how-did-you-hear
// answer): an optional logo, the label, and a round mark at the right that is
// filled with a check once chosen; the chosen card gets the accent border.
#include <QAbstractButton>

class QLabel;

class ChoiceCard : public QAbstractButton {
    Q_OBJECT
  public:
    struct Look {
        int height = 64;
        qreal radius = 12;
        qreal chosenBorder = 2;
        int chosenWeight = 700;
    };

    ChoiceCard(const QString& label, QWidget* leading, Look look, QWidget* parent = nullptr);

    void setChosen(bool chosen);
    bool isChosen() const { return m_chosen; }
    QString label() const;

  protected:
    void paintEvent(QPaintEvent* event) override;
    bool event(QEvent* event) override;

  private:
    void restyle();
    QLabel* m_label;
    Look m_look;
    bool m_chosen = false;
};
