/*
 * Checks how a repeat rule is chosen, described and sent. A click on the field opens the picker
 * sheet; some of its rows open a further sheet for a weekday, a day of the month or a custom rule,
 * and each confirmation hands its choice one level down, until the field emits configChanged.
 * Dismissing a sheet hands down nothing. Results arrive through the event loop, so the tests call
 * settle after a confirmation or a dismissal before they look. Texts follow the default QLocale,
 * which is shared by the whole process.
 */
#include "features/transactions/screens/widgets/custom_recurrence_sheet.h"
#include "features/transactions/screens/widgets/month_day_picker_sheet.h"
#include "features/transactions/screens/widgets/recurrence_picker_sheet.h"
#include "features/transactions/screens/widgets/repeat_sheet_kit.h"
#include "features/transactions/screens/widgets/weekday_picker_sheet.h"
#include "features/transactions/widgets/recurrence_field.h"
#include "support/layer_host.h"
#include "support/scoped_time_zone.h"
#include "ui/kit/desk_button.h"
#include "ui/kit/desk_label.h"
#include "ui/kit/desk_plain_icon_button.h"
#include "ui/kit/desk_segmented.h"
#include "ui/widgets/calendar_picker_dialog.h"
#include "ui/widgets/zelk_sheet.h"

#include <QJsonArray>
#include <gtest/gtest.h>

namespace {
// Monday 16 March 2026, 09:30: two days after the test clock's today.
const QDateTime kDate(QDate(2026, 3, 16), QTime(9, 30));

// Several sheets can be stacked on the window at once, so the lookup goes by the type of the
// content and not by position alone.
struct RepeatHost : LayerHost {
    template <typename Content> Content* sheet() const
    {
        const QList<ModalLayer*> layers = ModalLayer::openOn(&window);
        // Walks from the newest layer to the oldest, so the picker is still found beneath a sheet
        // it has opened, and the newest wins if two hold the same type.
        for (auto it = layers.rbegin(); it != layers.rend(); ++it) {
            if (auto* s = qobject_cast<ZelkSheet*>(*it))
                if (auto* content = qobject_cast<Content*>(s->content()))
                    return content;
        }
        return nullptr;
    }
    // Closes the newest layer as the user would by clicking beside it.
    void dismissTop() const { ModalLayer::openOn(&window).last()->maybePop(); }
    // Lets the code waiting for a closed layer take its result; without it a test would read the
    // state from before the confirmation.
    void settle() const { QCoreApplication::processEvents(); }
};

// Days are numbered from 1 for Monday to 7 for Sunday, so {1, 4} is Monday and Thursday. The day
// of the month matches kDate, although a weekly rule does not use it.
RecurrenceConfig weekly(QList<int> days, int interval = 1)
{
    RecurrenceConfig rule;
    rule.frequency = RecurrenceFrequency::weekly;
    rule.interval = interval;
    rule.daysOfWeek = std::move(days);
    rule.dayOfMonth = 16;
    return rule;
}

// For rules that are not weekly; the weekday is kDate's Monday, so a sheet that falls back on it
// shows the same day as the date would.
RecurrenceConfig other(RecurrenceFrequency frequency, int interval, int dayOfMonth = 16)
{
    RecurrenceConfig rule;
    rule.frequency = frequency;
    rule.interval = interval;
    rule.daysOfWeek = {1};
    rule.dayOfMonth = dayOfMonth;
    return rule;
}

// What the field reported, one entry per configChanged.
struct Changes {
    // An empty optional is a confirmed "never", which differs from no entry at all: nothing was
    // reported.
    QList<std::optional<RecurrenceConfig>> reported;
    explicit Changes(RecurrenceField* field)
    {
        // The lambda holds a plain `this`, so the object must stay where it is and outlive the
        // last signal. The tests keep it as a local declared after the host, whose window owns the
        // field.
        QObject::connect(field, &RecurrenceField::configChanged,
                         [this](const std::optional<RecurrenceConfig>& rule) { reported.append(rule); });
    }
    qsizetype count() const { return reported.size(); }
};

// QLocale::setDefault notifies no widget, so a test that switches language must deliver the event
// itself. sendEvent is synchronous, hence the new texts can be read right after.
void sendLanguageChange(QWidget* widget)
{
    QEvent change(QEvent::LanguageChange);
    QCoreApplication::sendEvent(widget, &change);
}

// A click on a disabled button does nothing, so its state is checked first. A failed ASSERT here
// leaves this helper only; the calling test goes on.
void clickConfirm(RepeatSheetScaffold* scaffold)
{
    ASSERT_TRUE(scaffold->confirmButton()->isEnabled());
    QTest::mouseClick(scaffold->confirmButton(), Qt::LeftButton);
}
} // namespace

TEST(RecurrenceField, NoRuleWithNeverOffersNeverAndConfirmingReportsNoneWhileDismissingReportsNothing)
{
    RepeatHost host;
    // The window is the parent and deletes the field, so the test never does.
    auto* field = new RecurrenceField(kDate, std::nullopt, true, &host.window);
    field->setGeometry(20, 20, 420, 60);
    field->show();
    Changes changed(field);
    EXPECT_EQ(field->titleText(), QStringLiteral("Répéter"));
    EXPECT_EQ(field->trailingText(), QStringLiteral("Jamais"));
    EXPECT_EQ(field->detailText(), QStringLiteral("Prévue le 16 mars : enregistrée ce jour-là"));

    QTest::mouseClick(field, Qt::LeftButton);
    auto* picker = host.sheet<RecurrencePickerSheet>();
    ASSERT_NE(picker, nullptr);
    EXPECT_EQ(picker->tickedPreset(), RecurrencePreset::never);
    EXPECT_EQ(picker->optionRows().size(), 8);
    EXPECT_TRUE(picker->row(RecurrencePreset::never)->isSelected());
    // Never has no occurrences, so there is nothing for an end date to limit and no first date to
    // announce.
    EXPECT_EQ(picker->endDateRow(), nullptr);
    EXPECT_TRUE(picker->firstOccurrenceText().isEmpty());

    host.dismissTop();
    host.settle();
    EXPECT_EQ(changed.count(), 0) << "a dismissed picker changes nothing";

    QTest::mouseClick(field, Qt::LeftButton);
    picker = host.sheet<RecurrencePickerSheet>();
    ASSERT_NE(picker, nullptr);
    // Confirming without touching a row still counts as a choice: one report is made, and it
    // carries no rule.
    clickConfirm(picker->scaffold());
    host.settle();
    ASSERT_EQ(changed.count(), 1);
    EXPECT_FALSE(changed.reported[0].has_value());
}

TEST(RecurrenceField, PresetChoicesGiveTheWireRuleAndTheDescriptionInBothLanguages)
{
    struct Case {
        RecurrencePreset preset;
        const char* frequency;
        int interval;
        QJsonArray days; // empty: no daysOfWeek key
        int dayOfMonth;  // 0: no dayOfMonth key
        const char* french;
        const char* english;
    };
    const Case cases[] = {
        {RecurrencePreset::once, "once", 1, {}, 0, "Une seule fois à 09:30", "Once at 09:30"},
        {RecurrencePreset::daily, "daily", 1, {}, 0, "Tous les jours à 09:30", "Every day at 09:30"},
        {RecurrencePreset::weekdays,
         "weekly",
         1,
         {1, 2, 3, 4, 5},
         0,
         "Du lundi au vendredi à 09:30",
         "Monday to Friday at 09:30"},
    };
    for (const bool french : {true, false}) {
        for (const Case& c : cases) {
            RepeatHost host;
            // Set before the field is built, so its first texts are already in the right language
            // and no LanguageChange is needed.
            QLocale::setDefault(QLocale(french ? QLocale::French : QLocale::English));
            auto* field = new RecurrenceField(kDate, std::nullopt, true, &host.window);
            field->show();
            Changes changed(field);
            QTest::mouseClick(field, Qt::LeftButton);
            auto* picker = host.sheet<RecurrencePickerSheet>();
            ASSERT_NE(picker, nullptr);
            QTest::mouseClick(picker->row(c.preset), Qt::LeftButton);
            EXPECT_EQ(picker->tickedPreset(), c.preset);
            clickConfirm(picker->scaffold());
            host.settle();
            ASSERT_EQ(changed.count(), 1);
            const auto rule = changed.reported[0];
            ASSERT_TRUE(rule.has_value());
            // The rule holds no time of its own; the 09:30 checked below comes from the date
            // passed in.
            const QJsonObject wire = rule->toApiJson(kDate);
            EXPECT_EQ(wire.value("frequency").toString(), QString::fromLatin1(c.frequency));
            EXPECT_EQ(wire.value("interval").toInt(), c.interval);
            // A missing key reads as an empty array, so the same comparison covers the cases
            // without days.
            EXPECT_EQ(wire.value("daysOfWeek").toArray(), c.days);
            EXPECT_EQ(wire.contains("dayOfMonth"), c.dayOfMonth != 0);
            EXPECT_EQ(wire.value("time").toString(), QStringLiteral("09:30"));
            // A missing key would be undefined, for which isNull is false, so this demands an
            // explicit null in the JSON.
            EXPECT_TRUE(wire.value("endDate").isNull());
            // The expected texts contain accents, so they are read as UTF-8, unlike the plain
            // ASCII frequency names above.
            EXPECT_EQ(field->detailText(), QString::fromUtf8(french ? c.french : c.english));
            EXPECT_TRUE(field->trailingText().isEmpty());
        }
    }
}

TEST(RecurrencePicker, OpensOnThePresetOfTheGivenRule)
{
    struct Case {
        std::optional<RecurrenceConfig> rule;
        bool allowNever;
        RecurrencePreset ticked;
    };
    RecurrenceConfig monthly31 = other(RecurrenceFrequency::monthly, 1, 31);
    // A preset is ticked only on an exact match. Monday to Friday every 2 weeks is custom because
    // weekdays means every week, and Wednesday every 3 weeks is custom because the single-day
    // presets cover 1 and 2 weeks. The order of the days does not matter: {5, 1, 3, 2, 4} is still
    // weekdays. With no rule and never not allowed, daily is the fallback.
    const Case cases[] = {
        {std::nullopt, false, RecurrencePreset::daily},
        {weekly({1, 2, 3, 4, 5}, 2), true, RecurrencePreset::custom},
        {weekly({1, 4}), true, RecurrencePreset::custom},
        {weekly({3}, 3), true, RecurrencePreset::custom},
        {other(RecurrenceFrequency::daily, 2), true, RecurrencePreset::custom},
        {other(RecurrenceFrequency::monthly, 2), true, RecurrencePreset::custom},
        {monthly31, true, RecurrencePreset::monthly},
        {weekly({4}), true, RecurrencePreset::weekly},
        {weekly({5, 1, 3, 2, 4}), true, RecurrencePreset::weekdays},
    };
    for (const Case& c : cases) {
        RepeatHost host;
        // The sheet is never opened here: the ticked row has to be right as soon as it is
        // constructed.
        RecurrencePickerSheet picker(kDate, c.rule, c.allowNever);
        EXPECT_EQ(picker.tickedPreset(), c.ticked);
        EXPECT_EQ(picker.row(RecurrencePreset::never) != nullptr, c.allowNever);
        if (c.ticked == RecurrencePreset::custom) {
            // The custom row describes the rule it was given, in place of the invitation to choose
            // days.
            EXPECT_EQ(picker.row(RecurrencePreset::custom)->subtitle(),
                      c.rule->describe(QStringLiteral("fr")));
        }
    }

    // Thursday every week: that row names Thursday, the every-2-weeks row still the date's Monday.
    RecurrencePickerSheet thursday(kDate, weekly({4}), true);
    EXPECT_EQ(thursday.row(RecurrencePreset::weekly)->subtitle(), QStringLiteral("Le jeudi"));
    EXPECT_EQ(thursday.row(RecurrencePreset::biweekly)->subtitle(), QStringLiteral("Le lundi"));
    // The day comes from the rule, 31, while the once row below still uses the date, the 16th.
    RecurrencePickerSheet on31(kDate, monthly31, true);
    EXPECT_EQ(on31.row(RecurrencePreset::monthly)->subtitle(), QStringLiteral("Le 31 du mois"));
    EXPECT_EQ(on31.row(RecurrencePreset::once)->subtitle(),
              QStringLiteral("Prévue le 16 mars, sans répétition"));
}

TEST(RecurrencePicker, DayPickersSetTheirPresetAndADismissedOneChangesNothing)
{
    RepeatHost host;
    auto* picker = new RecurrencePickerSheet(QDateTime(QDate(2026, 3, 1), QTime(8, 0)), std::nullopt, true);
    ZelkSheet::open(picker, &host.window);
    EXPECT_EQ(picker->row(RecurrencePreset::monthly)->subtitle(), QStringLiteral("Le 1er du mois"));

    // This row opens a day picker, and the tick moves only when that is confirmed. Dismissed, it
    // leaves never ticked.
    QTest::mouseClick(picker->row(RecurrencePreset::weekly), Qt::LeftButton);
    ASSERT_NE(host.sheet<WeekdayPickerSheet>(), nullptr);
    host.dismissTop();
    host.settle();
    EXPECT_EQ(picker->tickedPreset(), RecurrencePreset::never);

    QTest::mouseClick(picker->row(RecurrencePreset::biweekly), Qt::LeftButton);
    auto* weekdays = host.sheet<WeekdayPickerSheet>();
    ASSERT_NE(weekdays, nullptr);
    // Rows run from Monday at index 0, so Sunday is index 6 and Thursday, day 4, is index 3.
    EXPECT_TRUE(weekdays->rows()[6]->isSelected()) << "1 March 2026 is a Sunday";
    EXPECT_EQ(weekdays->rows()[3]->title(), QStringLiteral("Jeudi"));
    QTest::mouseClick(weekdays->rows()[3], Qt::LeftButton);
    clickConfirm(weekdays->scaffold());
    host.settle();
    ASSERT_TRUE(picker->selected());
    EXPECT_EQ(picker->tickedPreset(), RecurrencePreset::biweekly);
    EXPECT_EQ(picker->selected()->daysOfWeek, QList<int>{4});
    EXPECT_EQ(picker->selected()->interval, 2);
    EXPECT_EQ(picker->row(RecurrencePreset::biweekly)->subtitle(), QStringLiteral("Le jeudi"));
    // The two weekly presets keep separate days: choosing Thursday for every 2 weeks leaves the
    // every-week row on the date's Sunday.
    EXPECT_EQ(picker->row(RecurrencePreset::weekly)->subtitle(), QStringLiteral("Le dimanche"));

    QTest::mouseClick(picker->row(RecurrencePreset::monthly), Qt::LeftButton);
    auto* days = host.sheet<MonthDayPickerSheet>();
    ASSERT_NE(days, nullptr);
    // Chips start at day 1, so index 27 is day 28, which each month has, and index 29 is day 30,
    // which February lacks; hence the note for the second alone.
    QTest::mouseClick(days->grid()->chips()[27], Qt::LeftButton);
    EXPECT_TRUE(days->noteText().isEmpty()) << "day 28 has no note";
    QTest::mouseClick(days->grid()->chips()[29], Qt::LeftButton);
    EXPECT_EQ(days->noteText(), QStringLiteral("Les mois plus courts, ce sera le dernier jour du mois."));
    clickConfirm(days->scaffold());
    host.settle();
    EXPECT_EQ(picker->tickedPreset(), RecurrencePreset::monthly);
    EXPECT_EQ(picker->selected()->dayOfMonth, 30);
    EXPECT_EQ(picker->row(RecurrencePreset::monthly)->subtitle(), QStringLiteral("Le 30 du mois"));

    QLocale::setDefault(QLocale(QLocale::English));
    // A new sheet takes the new default language by itself; one already open would need the event.
    RecurrencePickerSheet english(QDateTime(QDate(2026, 3, 1), QTime(8, 0)), std::nullopt, true);
    EXPECT_EQ(english.row(RecurrencePreset::monthly)->subtitle(), QStringLiteral("On day 1"));
}

TEST(RecurrencePicker, CustomRuleComposedInItsSheetIsRememberedAndSentAsIs)
{
    RepeatHost host;
    auto* field = new RecurrenceField(kDate, std::nullopt, true, &host.window);
    field->show();
    Changes changed(field);
    QTest::mouseClick(field, Qt::LeftButton);
    auto* picker = host.sheet<RecurrencePickerSheet>();
    ASSERT_NE(picker, nullptr);
    EXPECT_EQ(picker->row(RecurrencePreset::custom)->subtitle(),
              QStringLiteral("Choisir les jours (ex. lundi et jeudi)"));

    QTest::mouseClick(picker->row(RecurrencePreset::custom), Qt::LeftButton);
    auto* custom = host.sheet<CustomRecurrenceSheet>();
    ASSERT_NE(custom, nullptr);
    EXPECT_FALSE(custom->isMonthly());
    EXPECT_TRUE(custom->dayChips()[0]->isSelected()) << "the date's Monday starts chosen";
    EXPECT_TRUE(custom->weekIntervalPills()[0]->isSelected());
    // Adds Thursday to the Monday already chosen; the next click takes the second pill, 2 weeks.
    QTest::mouseClick(custom->dayChips()[3], Qt::LeftButton);
    QTest::mouseClick(custom->weekIntervalPills()[1], Qt::LeftButton);
    EXPECT_EQ(custom->summaryText(), QStringLiteral("Toutes les 2 semaines : lundi et jeudi"));
    clickConfirm(custom->scaffold());
    host.settle();
    EXPECT_EQ(picker->tickedPreset(), RecurrencePreset::custom);
    EXPECT_EQ(picker->row(RecurrencePreset::custom)->subtitle(),
              QStringLiteral("Toutes les 2 semaines : lundi et jeudi"));
    // The date is itself a Monday and still ahead of the clock, so it is the first occurrence; the
    // 2-week step counts from there.
    EXPECT_EQ(picker->firstOccurrenceText(), QStringLiteral("Première échéance : lundi 16 mars, 09:30"));

    // A preset and back: the custom row still describes the remembered rule.
    QTest::mouseClick(picker->row(RecurrencePreset::daily), Qt::LeftButton);
    EXPECT_EQ(picker->row(RecurrencePreset::custom)->subtitle(),
              QStringLiteral("Toutes les 2 semaines : lundi et jeudi"));
    QTest::mouseClick(picker->row(RecurrencePreset::custom), Qt::LeftButton);
    // The pointer is fetched again because this is a new sheet, opened from the remembered rule;
    // the earlier one closed when it was confirmed.
    custom = host.sheet<CustomRecurrenceSheet>();
    ASSERT_NE(custom, nullptr);
    EXPECT_TRUE(custom->dayChips()[0]->isSelected());
    EXPECT_TRUE(custom->dayChips()[3]->isSelected());
    EXPECT_TRUE(custom->weekIntervalPills()[1]->isSelected());
    clickConfirm(custom->scaffold());
    host.settle();
    clickConfirm(picker->scaffold());
    host.settle();

    // The custom sheet was confirmed twice, yet the field reports once: its signal depends on the
    // picker's own confirmation.
    ASSERT_EQ(changed.count(), 1);
    const auto rule = changed.reported[0];
    ASSERT_TRUE(rule.has_value());
    const QJsonObject wire = rule->toApiJson(kDate);
    EXPECT_EQ(wire.value("frequency").toString(), QStringLiteral("weekly"));
    EXPECT_EQ(wire.value("interval").toInt(), 2);
    EXPECT_EQ(wire.value("daysOfWeek").toArray(), (QJsonArray{1, 4}));
    // The field adds the time to the description; the picker's row shows the rule without it.
    EXPECT_EQ(field->detailText(), QStringLiteral("Toutes les 2 semaines : lundi et jeudi à 09:30"));

    QLocale::setDefault(QLocale(QLocale::English));
    sendLanguageChange(field);
    EXPECT_EQ(field->detailText(), QStringLiteral("Every 2 weeks on Monday and Thursday at 09:30"));
}

TEST(CustomRecurrenceSheet, KeepsBothModesAnIntervalWithoutPillAndNeedsADay)
{
    RepeatHost host;
    RecurrenceConfig start = weekly({1, 4}, 5);
    start.endDate = QDate(2026, 12, 31);
    CustomRecurrenceSheet sheet(kDate, start);
    // An interval that no pill offers must survive unseen, not be rounded to the nearest pill.
    for (RepeatChip* pill : sheet.weekIntervalPills())
        EXPECT_FALSE(pill->isSelected()) << "5 weeks has no pill";
    ASSERT_TRUE(sheet.config());
    EXPECT_EQ(sheet.config()->interval, 5);
    EXPECT_EQ(sheet.config()->endDate, start.endDate) << "the picker decides the end date in the end";

    // Every day by hand selects the shortcut; six days select none.
    for (int i : {1, 2, 4, 5, 6})
        QTest::mouseClick(sheet.dayChips()[i], Qt::LeftButton);
    // Monday and Thursday were on already, so the five clicks complete the week and the third
    // shortcut, every day, lights up. Removing Sunday below leaves six days, which fit no
    // shortcut.
    EXPECT_TRUE(sheet.shortcutPills()[2]->isSelected());
    QTest::mouseClick(sheet.dayChips()[6], Qt::LeftButton);
    for (RepeatChip* pill : sheet.shortcutPills())
        EXPECT_FALSE(pill->isSelected());

    // Day-of-month mode and back keeps the weekdays and the interval.
    sheet.setMonthly(true);
    EXPECT_EQ(sheet.modeSwitch()->selectedIndex(), 1);
    ASSERT_TRUE(sheet.config());
    EXPECT_EQ(sheet.config()->frequency, RecurrenceFrequency::monthly);
    // The 5 belongs to the weekly mode; the monthly mode has an interval of its own and starts at
    // 1.
    EXPECT_EQ(sheet.config()->interval, 1);
    // The day is the rule's 16th, which exists in each month, so no note is due until day 29 is
    // picked below.
    EXPECT_TRUE(sheet.noteText().isEmpty());
    QTest::mouseClick(sheet.monthDayGrid()->chips()[28], Qt::LeftButton);
    EXPECT_EQ(sheet.noteText(), QStringLiteral("Les mois plus courts, ce sera le dernier jour du mois."));
    EXPECT_EQ(sheet.summaryText(), QStringLiteral("Le 29 de chaque mois"));
    sheet.setMonthly(false);
    ASSERT_TRUE(sheet.config());
    // Six days remain because Sunday was removed before the switch; the time spent in monthly mode
    // changed neither them nor the 5 weeks.
    EXPECT_EQ(sheet.config()->daysOfWeek, (QList<int>{1, 2, 3, 4, 5, 6}));
    EXPECT_EQ(sheet.config()->interval, 5);

    // Removing every day: the summary asks for one and Done is disabled.
    for (int i = 0; i < 6; ++i)
        QTest::mouseClick(sheet.dayChips()[i], Qt::LeftButton);
    // Without a day there is no valid weekly rule, so config is empty and must be tested before it
    // is read.
    EXPECT_FALSE(sheet.config());
    EXPECT_EQ(sheet.summaryText(), QStringLiteral("Choisissez au moins un jour"));
    EXPECT_FALSE(sheet.scaffold()->confirmButton()->isEnabled());

    // A daily rule remembered as custom opens on the date's weekday, every week.
    CustomRecurrenceSheet fromDaily(kDate, other(RecurrenceFrequency::daily, 2));
    EXPECT_FALSE(fromDaily.isMonthly());
    EXPECT_EQ(fromDaily.config()->daysOfWeek, QList<int>{1});
    // The 2 of "every 2 days" is not carried over as 2 weeks; the interval restarts at 1.
    EXPECT_TRUE(fromDaily.weekIntervalPills()[0]->isSelected());
}

TEST(RecurrencePicker, EndDateIsKeptApartFromThePresetAndLimitsTheFirstOccurrence)
{
    // Must come before the date below, which is built without a zone and is thus read in the
    // process's local one.
    ScopedTimeZone paris("Europe/Paris");
    RepeatHost host;
    host.platform->clock->zone = QTimeZone("Europe/Paris");
    host.platform->clock->current = QDateTime(QDate(2026, 3, 10), QTime(10, 0), QTimeZone("Europe/Paris"));
    // 20 March; the clocks go forward on 29 March, inside the first 30 days.
    const QDateTime date(QDate(2026, 3, 20), QTime(23, 30));
    auto* picker = new RecurrencePickerSheet(date, weekly({1}), true);
    ZelkSheet::open(picker, &host.window);
    ASSERT_NE(picker->endDateRow(), nullptr);
    EXPECT_EQ(picker->endDateRow()->value(), QStringLiteral("Jamais"));
    EXPECT_TRUE(picker->endDateRow()->hasChevron());

    QTest::mouseClick(picker->endDateRow(), Qt::LeftButton);
    auto* calendar = host.top<CalendarPickerDialog>();
    ASSERT_NE(calendar, nullptr);
    // Adding 30 times 24 hours to 20 March 23:30 would cross the clock change and give 20 April
    // 00:30, a day too late. The late hour is chosen so that such a sum would show.
    EXPECT_EQ(calendar->selectedDate().date(), QDate(2026, 4, 19)) << "30 calendar days after the start day";
    calendar->select(QDate(2026, 3, 22));
    calendar->confirm();
    host.settle();
    EXPECT_EQ(picker->endDate(), QDate(2026, 3, 22));
    EXPECT_EQ(picker->endDateRow()->value(), QStringLiteral("22 mars 2026"));
    // Once a date is set, a button to clear it takes the place of the chevron.
    EXPECT_FALSE(picker->endDateRow()->hasChevron());
    EXPECT_NE(picker->endDateRow()->clearButton(), nullptr);
    // The rule is every Monday and the start is Friday 20 March, so the first Monday is the 23rd,
    // one day past the end date.
    EXPECT_EQ(picker->firstOccurrenceText(), QStringLiteral("Aucune échéance avant la date de fin"));

    QTest::mouseClick(picker->row(RecurrencePreset::once), Qt::LeftButton);
    EXPECT_EQ(picker->endDateRow(), nullptr);
    ASSERT_TRUE(picker->result());
    // A single occurrence sends no end date, but the picker keeps 22 March aside, and it returns
    // as soon as daily is chosen.
    EXPECT_FALSE(picker->result()->endDate.has_value());
    EXPECT_EQ(picker->firstOccurrenceText(), QStringLiteral("Enregistrée le : vendredi 20 mars, 23:30"));

    QTest::mouseClick(picker->row(RecurrencePreset::daily), Qt::LeftButton);
    ASSERT_NE(picker->endDateRow(), nullptr);
    EXPECT_EQ(picker->endDateRow()->value(), QStringLiteral("22 mars 2026"));
    EXPECT_EQ(picker->result()->endDate, QDate(2026, 3, 22));

    // Clearing removes the remembered date itself, so the result no longer carries it although
    // daily stays ticked.
    QTest::mouseClick(picker->endDateRow()->clearButton(), Qt::LeftButton);
    EXPECT_FALSE(picker->result()->endDate.has_value());
    QLocale::setDefault(QLocale(QLocale::English));
    sendLanguageChange(picker);
    // Daily makes the start day itself the first occurrence, whereas the Monday rule had to wait
    // for the 23rd.
    EXPECT_EQ(picker->firstOccurrenceText(), QStringLiteral("First occurrence: Friday 20 March, 23:30"));
}
