#pragma once
// Two equal halves side by side, or one above the other while a half is too
// narrow for what it shows: a long wallet name or a date is read whole in a
// narrow window. A widget between the halves (an arrow) stands at the foot of
// the line side by side, and centred between them stacked. A hidden half
// leaves the whole line to the other.
#include <QWidget>

class QBoxLayout;

class DeskHalves : public QWidget {
    Q_OBJECT
  public:
    DeskHalves(QWidget* first, QWidget* second, int gap, QWidget* between = nullptr,
               QWidget* parent = nullptr);

    bool isStacked() const;

  signals:
    void stackedChanged(bool stacked);

  protected:
    bool event(QEvent* event) override;

  private:
    void place();

    QBoxLayout* m_line;
    QWidget* m_first;
    QWidget* m_second;
    QWidget* m_between;
};
