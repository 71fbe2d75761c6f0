#pragma once
// Two equal halves side by side, or one above the other while a half is too
// narrow for what it needs at least (its minimum size): the layout follows the
// width it is given, never the value a half shows, so picking a long wallet
// name moves no field. A widget between the halves (an arrow) stands at the
// foot of the line side by side, and centred between them stacked. A hidden
// half leaves the whole line to the other.
#include <QWidget>

class QBoxLayout;

class DeskHalves : public QWidget {
    Q_OBJECT
  public:
    DeskHalves(QWidget* first, QWidget* second, int gap, QWidget* between = nullptr,
               QWidget* parent = nullptr);

    // Halves that show a name (a wallet's) stack while a half is narrower than `width`, whatever name
    // they show: a usual name reads whole, a long one is cut in its half.
    void setReadableHalf(int width);
    bool isStacked() const;
    // As narrow as the wider half needs: a parent that has less than both halves side by side need gets
    // them stacked instead of a line wider than it.
    QSize minimumSizeHint() const override;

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
    int m_readableHalf = 0;
};
