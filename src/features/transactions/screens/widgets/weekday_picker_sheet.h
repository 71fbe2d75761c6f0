#pragma once
// The sheet that picks the weekday of the weekly and every-2-weeks repeats:
// seven rows, Monday first, the chosen one ticked; "Done" closes it with the
// weekday (1 = Monday … 7 = Sunday) as an int.
#include <QList>
#include <QWidget>

class RepeatOptionRow;
class RepeatSheetScaffold;

class WeekdayPickerSheet : public QWidget {
    Q_OBJECT
  public:
    explicit WeekdayPickerSheet(int weekday, QWidget* parent = nullptr);

    int day() const { return m_day; }
    const QList<RepeatOptionRow*>& rows() const { return m_rows; }
    RepeatSheetScaffold* scaffold() const { return m_scaffold; }

  protected:
    void changeEvent(QEvent* event) override;

  private:
    void refresh();
    int m_day;
    RepeatSheetScaffold* m_scaffold;
    QList<RepeatOptionRow*> m_rows;
};
