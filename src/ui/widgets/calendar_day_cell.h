#pragma once
// One day of the calendar picker's grid: the day number, a disc when picked
// (a ring for today), and the band of a chosen period, whose ends round at
// the period's ends and at each week row's Monday and Sunday. Blank cells and
// disabled days ignore clicks; the others take the keyboard's focus, and
// Enter or Space picks them as a click does.
#include <QDate>
#include <QWidget>
#include <functional>

class QVariantAnimation;

class CalendarDayCell : public QWidget {
    Q_OBJECT
  public:
    struct State {
        QDate date = {}; // invalid: a blank cell
        bool isPicked = false;
        bool isToday = false;
        bool isDisabled = false;
        bool inRange = false;
        bool isRangeStart = false;
        bool isRangeEnd = false;
        bool operator==(const State&) const = default;
    };

    static constexpr int kDisc = 40;

    explicit CalendarDayCell(std::function<void(QDate)> onTap, QWidget* parent = nullptr);

    void setState(const State& state);
    const State& state() const { return m_state; }
    // Which ends of the band are rounded: left on the period's start and on Mondays, right on its end and
    // Sundays.
    bool roundsLeft() const;
    bool roundsRight() const;
    QColor numberColor(bool dark) const;

    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override { return width; }
    QSize sizeHint() const override { return {48, 48}; }

  protected:
    void paintEvent(QPaintEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

  private:
    bool isPickable() const;
    std::function<void(QDate)> m_onTap;
    State m_state;
    qreal m_disc = 0;
    QVariantAnimation* m_animation;
};
