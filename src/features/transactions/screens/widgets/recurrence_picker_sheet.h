#pragma once
// The repeat picker: presets (never, once, every day, Monday to Friday, every
// week, every 2 weeks, every month) and a custom rule, an optional end date
// and, for forms that may leave the rule out, a preview of the first
// occurrence. Only "Done" answers: a RecurrenceSelection whose rule may be
// none (never); any other way of closing answers nothing at all.
//
//   std::optional<RecurrenceSelection> picked =
//       co_await showRecurrencePicker(this, true, m_config, m_date);
//   if (picked) use(picked->config);   // none: never repeat
#include "features/transactions/models/recurrence_config.h"

#include <QCoro/QCoroTask>
#include <QDateTime>
#include <QList>
#include <QWidget>
#include <optional>

class RepeatOptionRow;
class RepeatSheetScaffold;
class DeskLabel;
class DeskSettingsGroup;

struct RecurrenceSelection {
    std::optional<RecurrenceConfig> config;
};

enum class RecurrencePreset { never, once, daily, weekdays, weekly, biweekly, monthly, custom };

// Which row of the picker a rule ticks.
RecurrencePreset recurrencePresetOf(const std::optional<RecurrenceConfig>& rule);

class RecurrencePickerSheet : public QWidget {
    Q_OBJECT
  public:
    RecurrencePickerSheet(const QDateTime& date, const std::optional<RecurrenceConfig>& start,
                          bool allowNever, QWidget* parent = nullptr);

    // The rule "Done" would hand back now.
    std::optional<RecurrenceConfig> result() const;
    const std::optional<RecurrenceConfig>& selected() const { return m_selected; }
    std::optional<QDate> endDate() const { return m_endDate; }

    // The option rows, in the order of RecurrencePreset (without "never" when
    // it is not offered).
    const QList<RepeatOptionRow*>& optionRows() const { return m_rows; }
    RepeatOptionRow* row(RecurrencePreset preset) const;
    // The ticked preset.
    RecurrencePreset tickedPreset() const;
    // Null while hidden.
    RepeatOptionRow* endDateRow() const;
    // Empty while hidden.
    QString firstOccurrenceText() const;
    RepeatSheetScaffold* scaffold() const { return m_scaffold; }

    // What a tap on each row starts (the second-level sheets and the calendar).
    void choose(RecurrencePreset preset);
    QCoro::Task<void> pickWeeklyDay(bool biweekly);
    QCoro::Task<void> pickMonthlyDay();
    QCoro::Task<void> openCustom();
    QCoro::Task<void> pickEndDate();
    void clearEndDate();

  protected:
    void changeEvent(QEvent* event) override;

  private:
    RecurrenceConfig presetConfig(RecurrencePreset preset) const;
    void refresh();

    QDateTime m_date;
    bool m_allowNever;
    std::optional<RecurrenceConfig> m_selected;
    std::optional<RecurrenceConfig> m_custom;
    std::optional<QDate> m_endDate;
    int m_weeklyDay;
    int m_biweeklyDay;
    int m_monthlyDay;

    RepeatSheetScaffold* m_scaffold;
    QList<RecurrencePreset> m_presets;
    QList<RepeatOptionRow*> m_rows;
    DeskSettingsGroup* m_endGroup;
    RepeatOptionRow* m_endRow;
    QWidget* m_firstLine;
    DeskLabel* m_firstText;
};

QCoro::Task<std::optional<RecurrenceSelection>> showRecurrencePicker(QWidget* context, bool allowNever,
                                                                     std::optional<RecurrenceConfig> start,
                                                                     QDateTime date);
