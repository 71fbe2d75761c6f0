/*
 * Tests the time picker, whose hours and minutes are wheels that repeat their values over many
 * turns. An item number stands for a value by its remainder: 1207 is hour 7 because 1200 is 50
 * turns of 24, and 3045 is minute 45 because 3000 is 50 turns of 60. Each dialog test opens the
 * picker, acts on chips, keys or buttons, lets the wheels settle, and ends by reading the task's
 * result.
 */
#include "support/layer_host.h"
#include "support/run_task.h"
#include "ui/theme/motion.h"
#include "ui/widgets/dialog_button.h"
#include "ui/widgets/dialog_layer.h"
#include "ui/widgets/time_picker_dialog.h"
#include "ui/widgets/wheel_picker.h"

#include <QTest>
#include <QWheelEvent>
#include <gtest/gtest.h>

namespace {
struct Picker : LayerHost {
    TimePickerDialog* dialog() const { return top<TimePickerDialog>(); }
};

void settle(WheelPicker* wheel)
{
    // The wheels are animated, so their item and the dialog's time are final only after they stop.
    EXPECT_TRUE(QTest::qWaitFor([&] { return !wheel->isTurning(); }, 2000));
}
} // namespace

TEST(TimePicker, WheelsTurnTheShorterWayAndBackwardsOnATie)
{
    // From 23 to 8 the way forward is 9 items and the way back 15, so the wheel goes from 1223 to
    // 1232, which is 51 × 24 + 8. At exactly half a turn, 12 of 24 or 30 of 60, it goes back.
    const struct {
        int current;
        int count;
        int value;
        int steps;
    } cases[] = {
        {1200 + 23, 24, 8, 9},   // 23 → next turn's 08
        {1200 + 2, 24, 8, 6},    // 02 → 08
        {1200 + 0, 24, 12, -12}, // half a turn: back
        {3000 + 30, 60, 0, -30}, // the fixed chips from minute 30
        {1200 + 14, 24, 14, 0},  {1200 + 20, 24, 1, 5},
    };
    for (const auto& c : cases)
        EXPECT_EQ(TimePickerDialog::wheelTarget(c.current, c.count, c.value) - c.current, c.steps)
            << c.current << " → " << c.value;
}

TEST(TimePicker, OpensOnTheInitialTimeAndConfirmsIt)
{
    Picker s;
    auto task = showAppTimePicker(&s.window, QTime(7, 45));
    TimePickerDialog* dialog = s.dialog();
    ASSERT_NE(dialog, nullptr);
    // The wheels start 50 turns in, which leaves plenty of items in both directions.
    EXPECT_EQ(dialog->hourWheel()->currentItem(), 1207);
    EXPECT_EQ(dialog->minuteWheel()->currentItem(), 3045);
    EXPECT_EQ(dialog->timeText(), QStringLiteral("07:45"));
    EXPECT_EQ(dialog->chips().front()->text(), QStringLiteral("Maintenant"));
    QTest::mouseClick(dialog->confirmButton(), Qt::LeftButton);
    EXPECT_EQ(runTask(std::move(task)), QTime(7, 45));
}

TEST(TimePicker, ChipsTurnTheWheelsToTheirTime)
{
    Picker s;
    // The fake clock reads 14:07 in its zone.
    s.platform->clock->current = QDateTime(QDate(2026, 3, 14), QTime(14, 7), s.platform->clock->zone);
    auto task = showAppTimePicker(&s.window, QTime(23, 30));
    TimePickerDialog* dialog = s.dialog();
    QTest::mouseClick(dialog->chips()[1], Qt::LeftButton); // 08:00
    settle(dialog->hourWheel());
    settle(dialog->minuteWheel());
    // The hour goes forward over midnight to 1232, while the minute is 30 away both ways and so
    // turns back to 3000.
    EXPECT_EQ(dialog->hourWheel()->currentItem(), 1223 + 9);
    EXPECT_EQ(dialog->minuteWheel()->currentItem(), 3030 - 30);
    EXPECT_EQ(dialog->time(), QTime(8, 0));
    QTest::mouseClick(dialog->chips()[0], Qt::LeftButton); // now
    settle(dialog->hourWheel());
    settle(dialog->minuteWheel());
    EXPECT_EQ(dialog->timeText(), QStringLiteral("14:07"));
    // Later, the now chip reads the clock again.
    s.platform->clock->current = s.platform->clock->current.addSecs(3600 + 60);
    QTest::mouseClick(dialog->chips()[0], Qt::LeftButton);
    settle(dialog->hourWheel());
    settle(dialog->minuteWheel());
    EXPECT_EQ(dialog->time(), QTime(15, 8));
    QTest::mouseClick(dialog->cancelButton(), Qt::LeftButton);
    EXPECT_EQ(runTask(std::move(task)), std::nullopt);
}

TEST(TimePicker, SpinningPastMidnightGoesOnWithoutAJump)
{
    Picker s;
    auto task = showAppTimePicker(&s.window, QTime(23, 0));
    TimePickerDialog* dialog = s.dialog();
    WheelPicker* hours = dialog->hourWheel();
    // Keys go to the focused wheel, so the hours need the focus before the key press.
    hours->setFocus();
    QTest::keyClick(hours, Qt::Key_Down);
    settle(hours);
    EXPECT_EQ(dialog->hour(), 0);
    // Item 1224 is hour 0 of the next turn: one step on from 1223, not a jump back to 1200.
    EXPECT_EQ(hours->currentItem(), 1224);
    // The mouse wheel turns one item a notch, the other way.
    QWheelEvent up(QPointF(10, 10), hours->mapToGlobal(QPointF(10, 10)), QPoint(), QPoint(0, 120),
                   Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(hours, &up);
    settle(hours);
    EXPECT_EQ(dialog->hour(), 23);
    // A point near the corner lies outside the dialog, and clicking there closes it without a
    // time.
    QTest::mouseClick(ModalLayer::openOn(&s.window).last(), Qt::LeftButton, {}, QPoint(3, 3));
    EXPECT_EQ(runTask(std::move(task)), std::nullopt);
}
