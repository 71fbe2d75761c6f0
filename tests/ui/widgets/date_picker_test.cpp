/*
 * Checks the date dialog made of day, month and year wheels. Moving the month or year wheel
 * rebuilds the day wheel and pulls the day back when the new month is shorter. The chosen date
 * leaves through the callback given in the Spec, not through the result of the dialog's task. Most
 * tests drive the wheels without a window; one opens the dialog in its layer to check both ways of
 * closing it.
 */
#include "support/run_task.h"
#include "ui/theme/motion.h"
#include "ui/widgets/custom_date_picker_dialog.h"
#include "ui/widgets/dialog_button.h"
#include "ui/widgets/dialog_layer.h"
#include "ui/widgets/wheel_picker.h"

#include <QAbstractButton>
#include <QSet>
#include <QTest>
#include <gtest/gtest.h>

namespace {
// The callback writes to this object through a captured pointer, so a Picker must stay where it
// was built.
struct Picker {
    std::optional<QDate> chosen;
    std::unique_ptr<CustomDatePickerDialog> dialog;
    Picker(QDate initial, QDate first = QDate(1926, 1, 1), QDate last = QDate(2008, 1, 1))
        : dialog(std::make_unique<CustomDatePickerDialog>(
              CustomDatePickerDialog::Spec{initial, first, last, [this](const QDate& d) { chosen = d; }}))
    {
    }
    // Wheel items count from 0, so April is item 3.
    void month(int m) { dialog->monthWheel()->jumpTo(m - 1); }
    // The item is the year's place in the list of years. y must be in that list, as indexOf gives
    // -1 for a missing one.
    void year(int y) { dialog->yearWheel()->jumpTo(int(dialog->years().indexOf(y))); }
};
} // namespace

TEST(CustomDatePicker, DayFollowsTheMonthsLength)
{
    Picker p(QDate(1990, 3, 31));
    // April has no 31st: the day falls to 30, which is item 29, and the wheel loses its last
    // label. February 1990 then brings it down to 28.
    p.month(4);
    EXPECT_EQ(p.dialog->selectedDay(), 30);
    EXPECT_EQ(p.dialog->dayWheel()->currentItem(), 29);
    EXPECT_EQ(p.dialog->dayWheel()->labels().size(), 30);
    p.month(2);
    EXPECT_EQ(p.dialog->selectedDay(), 28);
    EXPECT_EQ(p.dialog->dayWheel()->labels().last(), QStringLiteral("28"));

    // The year matters as well: 29 February 2000 becomes the 28th in 2001.
    Picker leap(QDate(2000, 2, 29));
    leap.year(2001);
    EXPECT_EQ(leap.dialog->selectedDay(), 28);

    // A day that exists in every month must come through all these moves untouched.
    Picker mid(QDate(1995, 6, 15));
    for (int m : {2, 4, 12, 1})
        mid.month(m);
    for (int y : {1996, 1997, 2000})
        mid.year(y);
    EXPECT_EQ(mid.dialog->selectedDay(), 15);
}

TEST(CustomDatePicker, OnlyTheYearsAreBoundedAsSpecified)
{
    const int now = 2026;
    Picker p(QDate(now - 25, 1, 1), QDate(now - 100, 1, 1), QDate(now - 18, 1, 1));
    // Both ends count: 1926 to 2008 is 2008 - 1926 + 1 = 83 years.
    ASSERT_EQ(p.dialog->years().size(), 83);
    EXPECT_EQ(p.dialog->years().front(), now - 100);
    EXPECT_EQ(p.dialog->years().back(), now - 18);
    // A date after 1 January of the last year can still be chosen: day and month are free.
    p.year(now - 18);
    p.month(12);
    p.dialog->dayWheel()->jumpTo(30);
    p.dialog->confirm();
    // Item 30 of the day wheel is the 31st. The result, 31 December 2008, lies after the last date
    // given, 1 January 2008, because only its year limits the wheels.
    EXPECT_EQ(p.chosen, QDate(now - 18, 12, 31));
}

TEST(CustomDatePicker, MonthNamesByLanguage)
{
    QStringList french = CustomDatePickerDialog::shortMonthNames(true);
    // June and July both begin with "Jui" in French, so these two take four letters where three
    // would make them alike.
    EXPECT_EQ(french[5], QStringLiteral("Juin"));
    EXPECT_EQ(french[6], QStringLiteral("Juil"));
    EXPECT_EQ(french[1], QStringLiteral("Fév"));
    EXPECT_EQ(french[7], QStringLiteral("Aoû"));
    EXPECT_EQ(CustomDatePickerDialog::shortMonthNames(false)[7], QStringLiteral("Aug"));
    EXPECT_EQ(CustomDatePickerDialog::shortMonthNames(false)[5], QStringLiteral("Jun"));
}

// The wheel must never show two months alike, in either language.
TEST(CustomDatePicker, ShortMonthNamesAreDistinct)
{
    for (const bool french : {true, false}) {
        const QStringList names = CustomDatePickerDialog::shortMonthNames(french);
        ASSERT_EQ(names.size(), 12);
        // A set drops duplicates, so it keeps 12 entries only if no two names match.
        EXPECT_EQ(QSet<QString>(names.begin(), names.end()).size(), 12) << names.join(u',').toStdString();
    }
}

TEST(CustomDatePicker, ConfirmReachesOnlyTheCallbackAndCloseCallsNothing)
{
    // Reduced motion is a shared setting, switched off again at the end of the test.
    Motion::setReduced(true);
    QLocale::setDefault(QLocale(QLocale::French));
    QWidget window;
    window.resize(900, 700);
    window.show();
    std::optional<QDate> chosen;
    CustomDatePickerDialog* dialog = nullptr;
    // The builder lambda runs before showAppDialog returns, which is why the pointer it stores can
    // be used right after.
    auto confirmed = showAppDialog(
        [&] {
            dialog = new CustomDatePickerDialog({QDate(1990, 5, 20), QDate(1926, 1, 1), QDate(2008, 1, 1),
                                                 [&](const QDate& d) { chosen = d; }});
            return dialog;
        },
        &window);
    EXPECT_EQ(dialog->confirmButton()->text(), QStringLiteral("Confirmer"));
    QTest::mouseClick(dialog->confirmButton(), Qt::LeftButton);
    // Even a confirmed dialog gives the task no value; the date is found in the callback's
    // variable.
    EXPECT_EQ(runTask(std::move(confirmed)), std::nullopt);
    EXPECT_EQ(chosen, QDate(1990, 5, 20));

    // Emptied so that the first dialog's date cannot pass for a call made by the second.
    chosen.reset();
    auto closed = showAppDialog(
        [&] {
            dialog = new CustomDatePickerDialog({QDate(1990, 5, 20), QDate(1926, 1, 1), QDate(2008, 1, 1),
                                                 [&](const QDate& d) { chosen = d; }});
            return dialog;
        },
        &window);
    QTest::mouseClick(dialog->closeButton(), Qt::LeftButton);
    EXPECT_EQ(runTask(std::move(closed)), std::nullopt);
    EXPECT_EQ(chosen, std::nullopt);
    Motion::setReduced(false);
}

TEST(CustomDatePicker, AYearOutsideTheSpanStaysUntilTheWheelMoves)
{
    // 2015 is past the last year, 2008, so no wheel item stands for it. The dialog keeps the year
    // as given, confirms it unchanged, and takes the wheel's year once that wheel moves.
    Picker p(QDate(2015, 7, 4), QDate(1926, 1, 1), QDate(2008, 1, 1));
    EXPECT_EQ(p.dialog->selectedYear(), 2015);
    p.dialog->confirm();
    EXPECT_EQ(p.chosen, QDate(2015, 7, 4));
    p.year(2000);
    EXPECT_EQ(p.dialog->selectedYear(), 2000);
}
