#pragma once
// The sheet that composes a custom repeat: chosen weekdays every 1 to 4
// weeks, or one day of the month every 1, 2, 3 or 6 months. Both modes keep
// their choices while the user switches; "Done" closes the sheet with the
// rule of the mode shown (a RecurrenceConfig in the result), and stays
// disabled while no weekday is chosen.
#include "features/transactions/models/recurrence_config.h"

#include <QDateTime>
#include <QList>
#include <QWidget>
#include <optional>

class DeskLabel;
class DeskSegmented;
class RepeatChip;
class RepeatMonthDayGrid;
class RepeatSheetScaffold;

class CustomRecurrenceSheet : public QWidget {
    Q_OBJECT
  public:
    static constexpr int kWeekIntervals[] = {1, 2, 3, 4};
    static constexpr int kMonthIntervals[] = {1, 2, 3, 6};

    CustomRecurrenceSheet(const QDateTime& date, const RecurrenceConfig& start, QWidget* parent = nullptr);

    // The rule the sheet would answer now; none in weekdays mode without a day.
    std::optional<RecurrenceConfig> config() const;
    bool isMonthly() const { return m_monthly; }
    void setMonthly(bool monthly);
    QString summaryText() const;
    // Empty while hidden.
    QString noteText() const;

    DeskSegmented* modeSwitch() const { return m_mode; }
    // Monday first.
    const QList<RepeatChip*>& dayChips() const { return m_dayChips; }
    // Mon–Fri, weekend, every day.
    const QList<RepeatChip*>& shortcutPills() const { return m_shortcuts; }
    const QList<RepeatChip*>& weekIntervalPills() const { return m_weekPills; }
    const QList<RepeatChip*>& monthIntervalPills() const { return m_monthPills; }
    RepeatMonthDayGrid* monthDayGrid() const { return m_grid; }
    RepeatSheetScaffold* scaffold() const { return m_scaffold; }

  protected:
    void changeEvent(QEvent* event) override;

  private:
    void toggleDay(int day);
    void refresh();

    QDateTime m_date;
    RecurrenceConfig m_start;
    bool m_monthly;
    QList<int> m_days; // insertion order
    int m_weekInterval;
    int m_dayOfMonth;
    int m_monthInterval;

    RepeatSheetScaffold* m_scaffold;
    DeskLabel* m_summary;
    DeskSegmented* m_mode;
    QWidget* m_weekPanel;
    QWidget* m_monthPanel;
    QList<DeskLabel*> m_headings; // which days, how often (weeks), which day, how often (months)
    QList<RepeatChip*> m_dayChips;
    QList<RepeatChip*> m_shortcuts;
    QList<RepeatChip*> m_weekPills;
    QList<RepeatChip*> m_monthPills;
    RepeatMonthDayGrid* m_grid;
    DeskLabel* m_note;
};
