#pragma once
// The application's month-grid calendar, as a modal dialog, for one date or
// for a period (a start and an end day). The initial date is never moved into
// the allowed span; a caller that needs that clamps it first.
//
//   std::optional<QDateTime> day = co_await showCalendarPickerDialog(this, first, initial, last);
//   std::optional<DateRange> period = co_await showCalendarRangePickerDialog(this, first, range, last);
#include "core/models/date_range.h"
#include "ui/widgets/dialog_panel.h"

#include <QCoro/QCoroTask>
#include <QDateTime>
#include <functional>
#include <optional>

class CalendarDayCell;
class DeskLabel;
class DialogButton;
class QAbstractButton;
class QGridLayout;

class CalendarPickerDialog : public DialogPanel {
    Q_OBJECT
  public:
    static constexpr int kCells = 42;
    static constexpr int kMonthSwapMs = 220;
    static constexpr int kHeadlineFadeMs = 180;

    struct Spec {
        QDateTime initialDate = {}; // its hour and minute carry over into the result
        QDateTime firstDate = {};   // the allowed span, compared as calendar days
        QDateTime lastDate = {};
        std::function<void(const QDateTime&)> onDateSelected = {}; // one-date mode, just before closing
        QString title = {};                                        // empty: the default of the mode
        std::optional<QDate> rangeStart = {};       // one-date mode: shades a period up to the pick
        std::optional<DateRange> initialRange = {}; // present: period mode
    };

    explicit CalendarPickerDialog(Spec spec, QWidget* parent = nullptr);

    // The 42 cells of a month, Monday first: blanks (invalid dates) before the
    // 1st and after the last day.
    static QList<QDate> gridDays(const QDate& month);

    bool isPeriodMode() const { return m_spec.initialRange.has_value(); }
    QDateTime selectedDate() const { return m_selected; }
    QDate displayedMonth() const { return m_month; }
    std::optional<QDate> rangeStart() const { return m_rangeStart; }
    std::optional<QDate> rangeEnd() const { return m_rangeEnd; }
    bool canGoBack() const;
    bool canGoForward() const;
    QString titleText() const;
    QString headline() const;
    QString monthLine() const;

    const QList<CalendarDayCell*>& cells() const { return m_cells; }
    // The cell showing `day`, or null when it is not in the displayed month.
    CalendarDayCell* cellFor(const QDate& day) const;
    QAbstractButton* backButton() const { return m_back; }
    QAbstractButton* forwardButton() const { return m_forward; }
    DialogButton* cancelButton() const { return m_cancel; }
    DialogButton* confirmButton() const { return m_confirm; }

    // What a tap on an enabled day, the navigation buttons and confirm do.
    void select(const QDate& day);
    void changeMonth(int step);
    void confirm();

    QSize sizeHint() const override;

  protected:
    void changeEvent(QEvent* event) override;

  private:
    void refresh();
    void retranslate();

    class Headline;
    class MonthSwap;
    Spec m_spec;
    QDateTime m_selected;
    QDate m_month;
    QDate m_first;
    QDate m_last;
    std::optional<QDate> m_rangeStart;
    std::optional<QDate> m_rangeEnd;
    int m_slideDirection = 1;

    DeskLabel* m_title;
    Headline* m_headline;
    DeskLabel* m_monthLine;
    QAbstractButton* m_back;
    QAbstractButton* m_forward;
    QList<DeskLabel*> m_weekdays;
    QWidget* m_grid;
    MonthSwap* m_swap;
    QList<CalendarDayCell*> m_cells;
    DialogButton* m_cancel;
    DialogButton* m_confirm;
};

// One date: completes with the confirmed date (at the initial date's hour and
// minute), or nothing when cancelled or dismissed by a click beside the dialog.
QCoro::Task<std::optional<QDateTime>>
showCalendarPickerDialog(QWidget* context, const QDateTime& firstDate, const QDateTime& initialDate,
                         const QDateTime& lastDate, const QString& title = {},
                         std::optional<QDate> rangeStart = std::nullopt);
// A period: completes with the confirmed period, or nothing.
QCoro::Task<std::optional<DateRange>>
showCalendarRangePickerDialog(QWidget* context, const QDateTime& firstDate, const DateRange& initialRange,
                              const QDateTime& lastDate, const QString& title = {});
