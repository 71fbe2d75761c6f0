#pragma once
// The date-of-birth dialog: three wheels (day, month, year). Only the years
// of the first and last dates bound it: the year wheel lists them, day and
// month are free. Confirm hands the date to the callback and closes the
// dialog without a value; the close button closes it without calling back.
//
//   co_await showAppDialog([=] { return new CustomDatePickerDialog({initial, first, last, store}); }, this);
#include "ui/widgets/dialog_panel.h"

#include <QDate>
#include <functional>

class DeskLabel;
class DialogButton;
class WheelPicker;
class QAbstractButton;

class CustomDatePickerDialog : public DialogPanel {
    Q_OBJECT
  public:
    struct Spec {
        QDate initialDate = {};
        QDate firstDate = {};
        QDate lastDate = {};
        std::function<void(const QDate&)> onDateSelected = {};
    };

    explicit CustomDatePickerDialog(Spec spec, QWidget* parent = nullptr);

    // The month names of the current language; the wheel shows their first three characters.
    static QStringList monthNames(bool french);
    // What the month wheel shows: "Jan", "Fév", …, each month told apart ("Juin", "Juil").
    static QStringList shortMonthNames(bool french);

    int selectedDay() const { return m_day; }
    int selectedMonth() const { return m_month; }
    int selectedYear() const { return m_year; }
    const QList<int>& years() const { return m_years; }
    WheelPicker* dayWheel() const { return m_dayWheel; }
    WheelPicker* monthWheel() const { return m_monthWheel; }
    WheelPicker* yearWheel() const { return m_yearWheel; }
    DialogButton* confirmButton() const { return m_confirm; }
    QAbstractButton* closeButton() const { return m_close; }
    void confirm();

    QSize sizeHint() const override { return {320, 400}; }

  protected:
    void changeEvent(QEvent* event) override;

  private:
    void updateAvailableDays();
    void onMonthChanged(int item);
    void onYearChanged(int item);
    void retranslate();

    Spec m_spec;
    int m_day;
    int m_month;
    int m_year;
    QList<int> m_years;
    DeskLabel* m_title;
    QList<DeskLabel*> m_headings;
    WheelPicker* m_dayWheel;
    WheelPicker* m_monthWheel;
    WheelPicker* m_yearWheel;
    QAbstractButton* m_close;
    DialogButton* m_confirm;
};
