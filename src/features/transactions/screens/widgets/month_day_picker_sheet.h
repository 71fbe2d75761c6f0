#pragma once
// The sheet that picks the day of the month of the monthly repeat: 31 chips,
// the note on shorter months above day 28; "Done" closes it with the day as
// an int.
#include <QWidget>

class DeskLabel;
class RepeatMonthDayGrid;
class RepeatSheetScaffold;

class MonthDayPickerSheet : public QWidget {
    Q_OBJECT
  public:
    explicit MonthDayPickerSheet(int day, QWidget* parent = nullptr);

    int day() const { return m_day; }
    RepeatMonthDayGrid* grid() const { return m_grid; }
    // Empty while hidden.
    QString noteText() const;
    RepeatSheetScaffold* scaffold() const { return m_scaffold; }

  protected:
    void changeEvent(QEvent* event) override;

  private:
    void refresh();
    int m_day;
    RepeatSheetScaffold* m_scaffold;
    RepeatMonthDayGrid* m_grid;
    DeskLabel* m_note;
};
