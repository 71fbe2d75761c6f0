#pragma once
// The application's time-of-day dialog: two endless-looking wheels for the
// hours and minutes, preset chips (now, 08:00, 12:00, 18:00), cancel and
// confirm. Confirm closes it with the chosen time.
//
//   std::optional<QTime> time = co_await showAppTimePicker(this, QTime(7, 45));
#include "ui/widgets/dialog_panel.h"

#include <QCoro/QCoroTask>
#include <QTime>
#include <optional>

class DeskLabel;
class DialogButton;
class WheelPicker;

class TimePickerDialog : public DialogPanel {
    Q_OBJECT
  public:
    static constexpr int kHourStart = 1200;   // 50 turns of 24
    static constexpr int kMinuteStart = 3000; // 50 turns of 60
    static constexpr int kJumpMs = 350;

    explicit TimePickerDialog(QTime initialTime, QWidget* parent = nullptr);

    // The item of a wheel of `count` values that shows `value` nearest to
    // item `current`: the shorter way round, backwards on a tie.
    static int wheelTarget(int current, int count, int value);

    int hour() const { return m_hour; }
    int minute() const { return m_minute; }
    QTime time() const { return QTime(m_hour, m_minute); }
    WheelPicker* hourWheel() const { return m_hourWheel; }
    WheelPicker* minuteWheel() const { return m_minuteWheel; }
    // The four presets, now first.
    QList<DialogButton*> chips() const { return m_chips; }
    DialogButton* cancelButton() const { return m_cancel; }
    DialogButton* confirmButton() const { return m_confirm; }
    QString timeText() const;
    // Turns both wheels to `time`.
    void jumpTo(QTime time);

    QSize sizeHint() const override;

  protected:
    void changeEvent(QEvent* event) override;

  private:
    void retranslate();
    void refresh();

    int m_hour;
    int m_minute;
    DeskLabel* m_caption;
    DeskLabel* m_time;
    WheelPicker* m_hourWheel;
    WheelPicker* m_minuteWheel;
    QList<DialogButton*> m_chips;
    DialogButton* m_cancel;
    DialogButton* m_confirm;
};

// Opens the time dialog at `initialTime`; completes with the confirmed time,
// or nothing on cancel or a click beside it.
QCoro::Task<std::optional<QTime>> showAppTimePicker(QWidget* context, QTime initialTime);
