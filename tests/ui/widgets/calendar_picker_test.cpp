/*
 * Drives the calendar picker dialog with real clicks and key presses, for one date and for a
 * period, and checks what the awaited task hands back. Each dialog test opens the picker over a
 * test window, reads the dialog while the task is pending, then ends it and collects the result
 * with runTask. Ending without confirming yields std::nullopt. The first test needs no window: it
 * checks the static month grid alone. Texts depend on the default locale, which the tests share,
 * so one that changes it must put French back.
 */
#include "support/keyboard_probe.h"
#include "support/layer_host.h"
#include "support/run_task.h"
#include "ui/kit/desk_palette.h"
#include "ui/theme/motion.h"
#include "ui/widgets/calendar_day_cell.h"
#include "ui/widgets/calendar_picker_dialog.h"
#include "ui/widgets/dialog_button.h"
#include "ui/widgets/dialog_layer.h"

#include <QTest>
#include <gtest/gtest.h>

namespace {
struct Picker : LayerHost {
    CalendarPickerDialog* dialog() const { return top<CalendarPickerDialog>(); }
    // Clicks a day of the month on display, so the same number means another date after
    // navigation. ASSERT_NE leaves only this helper when the cell is missing; the calling test
    // goes on.
    void tap(int day) const
    {
        CalendarDayCell* cell = dialog()->cellFor(
            QDate(dialog()->displayedMonth().year(), dialog()->displayedMonth().month(), day));
        ASSERT_NE(cell, nullptr) << day;
        QTest::mouseClick(cell, Qt::LeftButton);
    }
};

QDateTime at(int y, int m, int d, int h = 0, int min = 0)
{
    return QDateTime(QDate(y, m, d), QTime(h, min));
}
} // namespace

// Checks the grid against months chosen for their first weekday and length. With Monday first, the
// number of blanks is the weekday's distance from Monday: 1 March 2026 is a Sunday, so six blanks
// come before it.
TEST(CalendarGrid, SixWeeksMondayFirstWithTheCalendarsLeapYears)
{
    const struct {
        QDate month;
        int blanksBefore;
        int days;
    } cases[] = {
        {QDate(2026, 3, 1), 6, 31}, // a Sunday
        {QDate(2024, 4, 1), 0, 30}, // a Monday
        {QDate(2024, 2, 1), 3, 29}, // divisible by 4
        {QDate(2100, 2, 1), 0, 28}, // by 100, not by 400
        {QDate(2000, 2, 1), 1, 29}, // by 400
        {QDate(2023, 2, 1), 2, 28},
    };
    for (const auto& c : cases) {
        // The 11th of the month is passed rather than the 1st, so the grid has to find the start
        // of the month by itself.
        const QList<QDate> days = CalendarPickerDialog::gridDays(c.month.addDays(10));
        // Six rows of seven, whatever the month needs. February 2100 starts on a Monday and would
        // fit in four rows, yet it still gets 42 entries. The assertion also stops the test before
        // an empty list is indexed below.
        ASSERT_EQ(days.size(), 42);
        int blanks = 0;
        while (!days[blanks].isValid())
            ++blanks;
        EXPECT_EQ(blanks, c.blanksBefore) << c.month.toString().toStdString();
        // Blank cells are invalid dates, so counting the valid ones gives the month's length and
        // leaves out the blanks on both sides.
        EXPECT_EQ(std::count_if(days.begin(), days.end(), [](const QDate& d) { return d.isValid(); }),
                  c.days);
        EXPECT_EQ(days[blanks], c.month);
    }
}

TEST(CalendarPicker, OneDateKeepsTheTimeOfDayAndConfirms)
{
    Picker s;
    // The dialog is already open when this call returns, with the task still pending. That is why
    // the test can act on the dialog first and wait for the result at the end.
    auto task =
        showCalendarPickerDialog(&s.window, at(2026, 1, 1), at(2026, 3, 10, 14, 30), at(2026, 12, 31));
    CalendarPickerDialog* dialog = s.dialog();
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(dialog->titleText(), QStringLiteral("Choisir une date"));
    EXPECT_EQ(dialog->headline(), QStringLiteral("Mar. 10 mars 2026"));
    EXPECT_EQ(dialog->monthLine(), QStringLiteral("Mars 2026"));
    s.tap(18);
    EXPECT_EQ(dialog->headline(), QStringLiteral("Mer. 18 mars 2026"));
    QTest::mouseClick(dialog->confirmButton(), Qt::LeftButton);
    // The tap changes only the date: 10 March 14:30 becomes 18 March 14:30, not midnight.
    EXPECT_EQ(runTask(std::move(task)), at(2026, 3, 18, 14, 30));
}

TEST(CalendarPicker, PeriodRestartsBeforeItsStartAndConfirmsAOneDayPeriod)
{
    Picker s;
    // Set before the dialog is built, since its title and dates are expected in English.
    QLocale::setDefault(QLocale(QLocale::English));
    auto task = showCalendarRangePickerDialog(&s.window, at(2026, 1, 1),
                                              {QDate(2026, 3, 2), QDate(2026, 3, 4)}, at(2026, 12, 31));
    CalendarPickerDialog* dialog = s.dialog();
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(dialog->titleText(), QStringLiteral("Select a period"));
    // The given period, 2 to 4 March, is already complete, so this tap starts a new one at 10
    // instead of extending it.
    s.tap(10);
    EXPECT_EQ(dialog->rangeStart(), QDate(2026, 3, 10));
    EXPECT_EQ(dialog->rangeEnd(), std::nullopt);
    EXPECT_EQ(dialog->headline(), QStringLiteral("Mar 10, 2026  →  end?"));
    // A day before the pending start replaces that start. The ends are not swapped into 5 to 10,
    // so the period still waits for its end.
    s.tap(5);
    EXPECT_EQ(dialog->rangeStart(), QDate(2026, 3, 5));
    EXPECT_EQ(dialog->rangeEnd(), std::nullopt);
    // 12 comes after the pending start 5, so it closes the period.
    s.tap(12);
    EXPECT_EQ(dialog->rangeEnd(), QDate(2026, 3, 12));
    EXPECT_EQ(dialog->headline(), QStringLiteral("Mar 5, 2026  →  Mar 12, 2026"));
    // Any tap once both ends are set starts a new period.
    s.tap(20);
    EXPECT_EQ(dialog->rangeStart(), QDate(2026, 3, 20));
    // Confirmed with a start and no end: the start serves as both ends, giving 20 to 20 March.
    QTest::mouseClick(dialog->confirmButton(), Qt::LeftButton);
    EXPECT_EQ(runTask(std::move(task)), (DateRange{QDate(2026, 3, 20), QDate(2026, 3, 20)}));
    // The default locale belongs to the whole process, and other tests here expect French texts.
    QLocale::setDefault(QLocale(QLocale::French));
}

TEST(CalendarPicker, SpanBoundsTheNavigationAndTheDays)
{
    Picker s;
    // The span runs from 10 February to 20 March and cuts through both months, so navigation has
    // to stop by month while the cells stop by day.
    auto task = showCalendarPickerDialog(&s.window, at(2026, 2, 10), at(2026, 3, 15), at(2026, 3, 20));
    CalendarPickerDialog* dialog = s.dialog();
    // April starts after 20 March, so there is nothing to go forward to; February still holds days
    // from the 10th on.
    EXPECT_FALSE(dialog->forwardButton()->isEnabled());
    EXPECT_TRUE(dialog->backButton()->isEnabled());
    EXPECT_TRUE(dialog->cellFor(QDate(2026, 3, 21))->state().isDisabled);
    // 25 March lies past the end of the span, so the tap must leave the 15th selected.
    s.tap(25);
    EXPECT_EQ(dialog->selectedDate().date(), QDate(2026, 3, 15));
    QTest::mouseClick(dialog->forwardButton(), Qt::LeftButton);
    EXPECT_EQ(dialog->displayedMonth(), QDate(2026, 3, 1));
    QTest::mouseClick(dialog->backButton(), Qt::LeftButton);
    EXPECT_EQ(dialog->displayedMonth(), QDate(2026, 2, 1));
    EXPECT_FALSE(dialog->backButton()->isEnabled());
    // The first day of the span is included: 9 February is disabled and 10 February is not.
    EXPECT_TRUE(dialog->cellFor(QDate(2026, 2, 9))->state().isDisabled);
    EXPECT_FALSE(dialog->cellFor(QDate(2026, 2, 10))->state().isDisabled);
    // Cancel gives nothing.
    QTest::mouseClick(dialog->cancelButton(), Qt::LeftButton);
    EXPECT_EQ(runTask(std::move(task)), std::nullopt);
}

TEST(CalendarPicker, ClickOutsideGivesNothingAndTodayHasARingUnlessPicked)
{
    Picker s;
    // The fake clock's today is 14 March 2026.
    auto task = showCalendarPickerDialog(&s.window, at(2026, 1, 1), at(2026, 3, 10), at(2026, 12, 31));
    CalendarPickerDialog* dialog = s.dialog();
    // A copy taken before the tap, so it keeps describing the cell as it was while the 10th was
    // picked.
    const CalendarDayCell::State today = dialog->cellFor(QDate(2026, 3, 14))->state();
    EXPECT_TRUE(today.isToday);
    EXPECT_FALSE(today.isPicked);
    EXPECT_EQ(dialog->cellFor(QDate(2026, 3, 14))->numberColor(false), DeskPalette::accentText(false));
    s.tap(14);
    EXPECT_TRUE(dialog->cellFor(QDate(2026, 3, 14))->state().isPicked);
    // Once today is picked, its number turns white: the picked look wins over the accent colour of
    // today.
    EXPECT_EQ(dialog->cellFor(QDate(2026, 3, 14))->numberColor(false), QColor(Qt::white));
    // The layer opened last is the one on top. A point near its corner falls outside the dialog,
    // and the day just picked is dropped with it.
    QTest::mouseClick(ModalLayer::openOn(&s.window).last(), Qt::LeftButton, {}, QPoint(5, 5));
    EXPECT_EQ(runTask(std::move(task)), std::nullopt);
}

// The band is drawn cell by cell, so each cell decides whether to round a side. For 4 to 18 March
// the left side rounds at the start and on Mondays, the right side at the end and on Sundays; the
// 5th, inside a row, rounds neither.
TEST(CalendarPicker, BandRoundsAtItsEndsAndAtEachWeekRow)
{
    Picker s;
    auto task = showCalendarRangePickerDialog(&s.window, at(2026, 1, 1),
                                              {QDate(2026, 3, 4), QDate(2026, 3, 18)}, at(2026, 12, 31));
    CalendarPickerDialog* dialog = s.dialog();
    const auto cell = [&](int day) { return dialog->cellFor(QDate(2026, 3, day)); };
    EXPECT_TRUE(cell(4)->state().inRange);
    EXPECT_TRUE(cell(4)->roundsLeft()); // the period's start (a Wednesday)
    EXPECT_FALSE(cell(5)->roundsLeft());
    EXPECT_FALSE(cell(5)->roundsRight());
    EXPECT_TRUE(cell(8)->roundsRight());  // a Sunday
    EXPECT_TRUE(cell(9)->roundsLeft());   // a Monday
    EXPECT_TRUE(cell(18)->roundsRight()); // the period's end
    EXPECT_FALSE(cell(19)->state().inRange);
    dialog->findChild<DialogButton*>()->click();
    EXPECT_EQ(runTask(std::move(task)), std::nullopt);
}

TEST(CalendarPicker, OneDateModeShadesFromAGivenStart)
{
    Picker s;
    // The last argument is a fixed start for the shading, with the picked date as its end. From 16
    // to 20 March the 18th is in range and the 21st is not, yet the task still returns a single
    // date.
    auto task = showCalendarPickerDialog(&s.window, at(2026, 1, 1), at(2026, 3, 20), at(2026, 12, 31),
                                         QStringLiteral("Fin du budget"), QDate(2026, 3, 16));
    CalendarPickerDialog* dialog = s.dialog();
    EXPECT_EQ(dialog->titleText(), QStringLiteral("Fin du budget"));
    EXPECT_TRUE(dialog->cellFor(QDate(2026, 3, 16))->state().isRangeStart);
    EXPECT_TRUE(dialog->cellFor(QDate(2026, 3, 18))->state().inRange);
    EXPECT_FALSE(dialog->cellFor(QDate(2026, 3, 21))->state().inRange);
    // Popping the layer from code, with no button pressed, also ends the task with no result.
    ModalLayer::openOn(&s.window).last()->pop();
    EXPECT_EQ(runTask(std::move(task)), std::nullopt);
}

// The keyboard alone: the picker opens on the picked day, the arrows move
// across the grid (a week with Up and Down; the days before the span take no
// focus, so Up goes to the nearest day within it), Enter on another day picks
// it and Enter on the picked one confirms.
TEST(CalendarPicker, TheArrowsMoveAcrossTheDaysAndEnterPicksThenConfirms)
{
    Picker s;
    // Qt gives keyboard focus to widgets of the active window, so the focus checks below need this
    // window active first.
    s.window.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&s.window));
    KeyboardProbe keys(&s.window);
    auto task =
        showCalendarPickerDialog(&s.window, at(2026, 3, 5), at(2026, 3, 10, 14, 30), at(2026, 12, 31));
    CalendarPickerDialog* dialog = s.dialog();
    ASSERT_NE(dialog, nullptr);
    const auto cell = [&](int day) { return dialog->cellFor(QDate(2026, 3, day)); };
    ASSERT_TRUE(keys.waitFocusOn(cell(10))) << KeyboardProbe::focusName();
    // Each move starts from the day the previous one reached, so the order matters: 10, 11, 18,
    // 17, 10, then 5. The last Up would land on the 3rd, before the span's start on the 5th, and
    // stops at the 5th.
    const struct {
        Qt::Key key;
        int day;
    } moves[] = {
        {Qt::Key_Right, 11}, {Qt::Key_Down, 18}, {Qt::Key_Left, 17}, {Qt::Key_Up, 10}, {Qt::Key_Up, 5}};
    for (const auto& move : moves) {
        keys.press(move.key);
        EXPECT_EQ(KeyboardProbe::focus(), cell(move.day)) << KeyboardProbe::focusName();
    }
    EXPECT_EQ(cell(4)->focusPolicy(), Qt::NoFocus) << "before the span";
    EXPECT_TRUE(DeskFocusRing::shows(cell(5)));
    // From the 5th, Down goes to the 12th and Right to the 13th. Moving the focus does not pick:
    // the 10th stays picked until Enter.
    keys.press(Qt::Key_Down);
    keys.press(Qt::Key_Right);
    keys.press(Qt::Key_Return);
    EXPECT_EQ(dialog->headline(), QStringLiteral("Ven. 13 mars 2026"));
    EXPECT_NE(s.dialog(), nullptr) << "the first Enter picks";
    keys.press(Qt::Key_Return);
    EXPECT_EQ(runTask(std::move(task)), at(2026, 3, 13, 14, 30));
}
