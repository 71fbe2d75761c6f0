#pragma once
// The amount field of the goal sheets and form: digits grouped by three as
// the user types, a hint "0", and a red border while the amount is refused.
#include <QLineEdit>

class GoalAmountField : public QLineEdit {
    Q_OBJECT
  public:
    explicit GoalAmountField(qreal fontSize, QWidget* parent = nullptr);

    // What the field reads as, 0 when it does not parse.
    double amount() const;
    // Replaces the text and puts the caret at its end.
    void setAmountText(const QString& text);
    void setAlarm(bool alarm);
    bool isAlarmed() const { return m_alarm; }

  private:
    void applyStyle();
    bool m_alarm = false;
    qreal m_fontSize;
};
