/*
 * Offers preset repeats as rows and returns the chosen rule wrapped in a RecurrenceSelection. The
 * choice lives in m_selected, where an empty value means no repeat; the end date, the picked days
 * and the last custom rule are kept beside it, so they survive a switch between rows. choose()
 * sets plain presets at once and opens a child sheet for the others, which change the state only
 * if that sheet returns a value. refresh() has to follow a change, since it derives the tick and
 * texts from this state, and result() joins rule and end date on confirm.
 */
#include "features/transactions/screens/widgets/recurrence_picker_sheet.h"

#include "core/localization/app_locale.h"
#include "core/platform/crash_hooks.h"
#include "core/utils/date_pattern.h"
#include "features/transactions/screens/widgets/custom_recurrence_sheet.h"
#include "features/transactions/screens/widgets/month_day_picker_sheet.h"
#include "features/transactions/screens/widgets/repeat_sheet_kit.h"
#include "features/transactions/screens/widgets/weekday_picker_sheet.h"
#include "ui/kit/desk_glyph.h"
#include "ui/kit/desk_label.h"
#include "ui/kit/desk_settings_group.h"
#include "ui/widgets/calendar_picker_dialog.h"
#include "ui/widgets/page_navigator.h"
#include "ui/widgets/ui_language.h"
#include "ui/widgets/zelk_sheet.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QPointer>
#include <QVBoxLayout>
#include <algorithm>

namespace {
const QDate kLastEndDate(2100, 1, 1);

// French uses an ordinal for the first day only: 1 gives "Le 1er du mois", 15 gives "Le 15 du
// mois".
QString dayOfMonthLabel(int day, bool french)
{
    if (french)
        return QStringLiteral("Le ") + (day == 1 ? QStringLiteral("1er") : QString::number(day)) +
               QStringLiteral(" du mois");
    return QStringLiteral("On day ") + QString::number(day);
}
} // namespace

// Finds the row that stands for a rule, the reverse of presetConfig(). Only frequency, interval
// and weekdays count; the end date and the day of the month do not. Every day is the daily row,
// every 3 days is custom.
RecurrencePreset recurrencePresetOf(const std::optional<RecurrenceConfig>& rule)
{
    if (!rule)
        return RecurrencePreset::never;
    switch (rule->frequency) {
    case RecurrenceFrequency::once:
        return RecurrencePreset::once;
    case RecurrenceFrequency::daily:
        return rule->interval == 1 ? RecurrencePreset::daily : RecurrencePreset::custom;
    case RecurrenceFrequency::monthly:
        return rule->interval == 1 ? RecurrencePreset::monthly : RecurrencePreset::custom;
    case RecurrenceFrequency::weekly:
        break;
    }
    // Sorted in a copy, so that {5, 1, 3, 2, 4} is still recognised as Monday to Friday.
    QList<int> days = rule->daysOfWeek;
    std::sort(days.begin(), days.end());
    if (rule->interval == 1 && days == QList<int>{1, 2, 3, 4, 5})
        return RecurrencePreset::weekdays;
    // A weekly rule with no day or with several has no row of its own. This also catches Monday to
    // Friday every 2 weeks, which the test above lets through because its interval is 2.
    if (days.size() != 1)
        return RecurrencePreset::custom;
    if (rule->interval == 1)
        return RecurrencePreset::weekly;
    if (rule->interval == 2)
        return RecurrencePreset::biweekly;
    return RecurrencePreset::custom;
}

// The three day fields begin with the transaction's date, so each row has a day to show before
// anything is picked: for Wednesday the 15th they are 3, 3 and 15, counting weekdays from Monday
// as 1. The switch below then replaces the one that the given rule sets.
RecurrencePickerSheet::RecurrencePickerSheet(const QDateTime& date,
                                             const std::optional<RecurrenceConfig>& start, bool allowNever,
                                             QWidget* parent)
    : QWidget(parent), m_date(date), m_allowNever(allowNever), m_selected(start),
      m_endDate(start ? start->endDate : std::nullopt), m_weeklyDay(date.date().dayOfWeek()),
      m_biweeklyDay(date.date().dayOfWeek()), m_monthlyDay(date.date().day()),
      m_scaffold(new RepeatSheetScaffold), m_endGroup(new DeskSettingsGroup({})), m_endRow(nullptr),
      m_firstLine(new QWidget),
      m_firstText(new DeskLabel(QString(), DeskTextStyle(13, 400, DeskTextTone::muted)))
{
    setObjectName(QStringLiteral("recurrencePickerSheet"));
    // start may be empty, yet the cases that dereference it are reached only with a rule, because
    // an empty one maps to never.
    switch (recurrencePresetOf(start)) {
    case RecurrencePreset::custom:
        // Kept so that its row can describe the rule and openCustom() can start from it.
        m_custom = start;
        break;
    case RecurrencePreset::weekly:
        m_weeklyDay = start->daysOfWeek.value(0, m_weeklyDay);
        break;
    case RecurrencePreset::biweekly:
        m_biweeklyDay = start->daysOfWeek.value(0, m_biweeklyDay);
        break;
    case RecurrencePreset::monthly:
        m_monthlyDay = start->dayOfMonth;
        break;
    default:
        break;
    }
    // Without the never row an empty choice would leave no row ticked and let the sheet return no
    // rule, so a starting rule is put in place.
    if (!allowNever && !start)
        m_selected = RecurrenceConfig::initial(date.date());

    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->addWidget(m_scaffold);

    auto* options = new DeskSettingsGroup({});
    for (const RecurrencePreset preset :
         {RecurrencePreset::never, RecurrencePreset::once, RecurrencePreset::daily,
          RecurrencePreset::weekdays, RecurrencePreset::weekly, RecurrencePreset::biweekly,
          RecurrencePreset::monthly, RecurrencePreset::custom}) {
        if (preset == RecurrencePreset::never && !allowNever)
            continue;
        // Must agree with choose(): these four are the presets that open a child sheet there.
        const bool opensSheet = preset == RecurrencePreset::weekly || preset == RecurrencePreset::biweekly ||
                                preset == RecurrencePreset::monthly || preset == RecurrencePreset::custom;
        auto* row = new RepeatOptionRow({.chevron = opensSheet, .onTap = [this, preset] { choose(preset); }});
        options->addRow(row);
        // Both lists grow together and share an index, which row() and refresh() rely on. The
        // never row may be missing, so an index is not the enum's value.
        m_presets.append(preset);
        m_rows.append(row);
    }
    m_scaffold->addBody(options);

    // Kept out of m_rows, so the loop in refresh() does not treat it as a preset or tick it.
    m_endRow = new RepeatOptionRow({.onTap = [this] { startDetached(pickEndDate()); }});
    m_endRow->setObjectName(QStringLiteral("repeatEndDateRow"));
    m_endGroup->addRow(m_endRow);
    m_scaffold->addBody(m_endGroup);

    auto* line = new QHBoxLayout(m_firstLine);
    line->setContentsMargins(4, 0, 4, 0);
    line->setSpacing(8);
    line->addWidget(new DeskGlyph(QStringLiteral("event"), 16, DeskTextTone::muted, 20), 0, Qt::AlignTop);
    m_firstText->setObjectName(QStringLiteral("repeatFirstOccurrence"));
    m_firstText->setWrap(true);
    line->addWidget(m_firstText, 1);
    m_scaffold->addBody(m_firstLine);

    // The wrapper lets the caller tell a confirmed Never, a selection with an empty rule, from no
    // selection at all.
    m_scaffold->setOnConfirm([this] {
        if (PageNavigator* navigator = PageNavigator::of(this))
            navigator->pop(QVariant::fromValue(RecurrenceSelection{result()}));
    });
    refresh();
}

// m_endDate alone decides the end; an end date inside m_selected is replaced or cleared. With an
// end date set, choosing once returns a rule without it, but the field keeps it, so going back to
// daily brings it back.
std::optional<RecurrenceConfig> RecurrencePickerSheet::result() const
{
    if (!m_selected)
        return std::nullopt;
    if (m_selected->frequency != RecurrenceFrequency::once && m_endDate)
        return m_selected->copyWith({.endDate = *m_endDate});
    return m_selected->copyWith({.clearEndDate = true});
}

// Null for a preset without a row, as never is when it is not allowed.
RepeatOptionRow* RecurrencePickerSheet::row(RecurrencePreset preset) const
{
    const int index = m_presets.indexOf(preset);
    return index < 0 ? nullptr : m_rows[index];
}

// Follows the content of the rule and not the row that was tapped: a custom rule for Monday to
// Friday every week ticks the weekdays row.
RecurrencePreset RecurrencePickerSheet::tickedPreset() const
{
    return recurrencePresetOf(m_selected);
}

RepeatOptionRow* RecurrencePickerSheet::endDateRow() const
{
    return m_endGroup->isVisibleTo(this) ? m_endRow : nullptr;
}

QString RecurrencePickerSheet::firstOccurrenceText() const
{
    return m_firstLine->isVisibleTo(this) ? m_firstText->text() : QString();
}

// Starts from a daily rule on the transaction's date and overrides only what the preset changes.
// Biweekly with m_biweeklyDay at 4 gives weekly, interval 2, days {4}. No end date is set here, as
// result() adds it. The default case serves daily; choose() does not ask for never or custom.
RecurrenceConfig RecurrencePickerSheet::presetConfig(RecurrencePreset preset) const
{
    RecurrenceConfig base;
    base.frequency = RecurrenceFrequency::daily;
    base.interval = 1;
    base.daysOfWeek = {m_date.date().dayOfWeek()};
    base.dayOfMonth = m_date.date().day();
    switch (preset) {
    case RecurrencePreset::once:
        return RecurrenceConfig::once(m_date.date());
    case RecurrencePreset::weekdays:
        return base.copyWith(
            {.frequency = RecurrenceFrequency::weekly, .daysOfWeek = QList<int>{1, 2, 3, 4, 5}});
    case RecurrencePreset::weekly:
        return base.copyWith(
            {.frequency = RecurrenceFrequency::weekly, .daysOfWeek = QList<int>{m_weeklyDay}});
    case RecurrencePreset::biweekly:
        return base.copyWith({.frequency = RecurrenceFrequency::weekly,
                              .interval = 2,
                              .daysOfWeek = QList<int>{m_biweeklyDay}});
    case RecurrencePreset::monthly:
        return base.copyWith({.frequency = RecurrenceFrequency::monthly, .dayOfMonth = m_monthlyDay});
    default:
        return base;
    }
}

// The cases that open a child sheet return without a refresh, since their coroutines refresh after
// a pick. Until then, and if the child is dismissed, the old tick stays.
void RecurrencePickerSheet::choose(RecurrencePreset preset)
{
    switch (preset) {
    case RecurrencePreset::never:
        // Leaves m_endDate alone; it counts again once a repeating preset is chosen.
        m_selected.reset();
        break;
    case RecurrencePreset::once:
    case RecurrencePreset::daily:
    case RecurrencePreset::weekdays:
        m_selected = presetConfig(preset);
        break;
    case RecurrencePreset::weekly:
    case RecurrencePreset::biweekly:
        startDetached(pickWeeklyDay(preset == RecurrencePreset::biweekly));
        return;
    case RecurrencePreset::monthly:
        startDetached(pickMonthlyDay());
        return;
    case RecurrencePreset::custom:
        startDetached(openCustom());
        return;
    }
    refresh();
}

QCoro::Task<void> RecurrencePickerSheet::pickWeeklyDay(bool biweekly)
{
    // The child sheet stays open for as long as the user likes, and this sheet may be destroyed
    // meanwhile; the pointer then turns null.
    QPointer<RecurrencePickerSheet> self = this;
    const int current = biweekly ? m_biweeklyDay : m_weeklyDay;
    // Captures the day by value, so the builder does not depend on this sheet still being there.
    std::function<QWidget*()> builder = [current] { return new WeekdayPickerSheet(current); };
    auto picking = showZelkSheet<int>(std::move(builder), this);
    const std::optional<int> day = co_await std::move(picking);
    if (!self || !day)
        co_return;
    (biweekly ? m_biweeklyDay : m_weeklyDay) = *day;
    // presetConfig() reads the day just stored, so the order matters. Weekly and biweekly keep
    // separate days: picking Tuesday for one leaves the other as it was.
    m_selected = presetConfig(biweekly ? RecurrencePreset::biweekly : RecurrencePreset::weekly);
    refresh();
}

QCoro::Task<void> RecurrencePickerSheet::pickMonthlyDay()
{
    QPointer<RecurrencePickerSheet> self = this;
    const int current = m_monthlyDay;
    std::function<QWidget*()> builder = [current] { return new MonthDayPickerSheet(current); };
    auto picking = showZelkSheet<int>(std::move(builder), this);
    const std::optional<int> day = co_await std::move(picking);
    if (!self || !day)
        co_return;
    // Stored before presetConfig() reads it: 31 gives a monthly rule with interval 1 and day 31.
    m_monthlyDay = *day;
    m_selected = presetConfig(RecurrencePreset::monthly);
    refresh();
}

// Opens the composer on the most specific rule at hand: the last custom one, else the current
// weekly or monthly choice, else a new weekly rule on the date's weekday. With Monday to Friday
// selected and no custom rule yet, it opens with those five days; with daily selected, it opens
// with the new weekly rule.
QCoro::Task<void> RecurrencePickerSheet::openCustom()
{
    QPointer<RecurrencePickerSheet> self = this;
    RecurrenceConfig start;
    if (m_custom) {
        start = *m_custom;
    } else if (m_selected && (m_selected->frequency == RecurrenceFrequency::weekly ||
                              m_selected->frequency == RecurrenceFrequency::monthly)) {
        start = *m_selected;
    } else {
        start.frequency = RecurrenceFrequency::weekly;
        start.interval = 1;
        start.daysOfWeek = {m_date.date().dayOfWeek()};
        start.dayOfMonth = m_date.date().day();
    }
    const QDateTime date = m_date;
    std::function<QWidget*()> builder = [date, start] { return new CustomRecurrenceSheet(date, start); };
    auto composing = showZelkSheet<RecurrenceConfig>(std::move(builder), this);
    const std::optional<RecurrenceConfig> rule = co_await std::move(composing);
    if (!self || !rule)
        co_return;
    // Stored twice on purpose: m_selected changes with the next preset, while m_custom keeps the
    // rule for its row's subtitle and for the next opening.
    m_custom = rule;
    m_selected = rule;
    refresh();
}

QCoro::Task<void> RecurrencePickerSheet::pickEndDate()
{
    QPointer<RecurrencePickerSheet> self = this;
    // The calendar opens on the current end date or, without one, 30 days after the start, so 15
    // January leads to 14 February.
    const QDate startDay = m_date.date();
    // Calendar days, so that a daylight-saving change in the next month does not move the day.
    const QDate initial = m_endDate ? *m_endDate : startDay.addDays(30);
    // All three values use midnight, so only their days differ. The start day is the lower bound,
    // which lets a repeat end on the day it starts.
    const QDateTime first(startDay, QTime(0, 0));
    const QDateTime shown(initial, QTime(0, 0));
    const QDateTime last(kLastEndDate, QTime(0, 0));
    auto picking = showCalendarPickerDialog(this, first, shown, last);
    const std::optional<QDateTime> picked = co_await std::move(picking);
    if (!self || !picked)
        co_return;
    m_endDate = picked->date();
    refresh();
}

void RecurrencePickerSheet::clearEndDate()
{
    m_endDate.reset();
    refresh();
}

// Rewrites all the texts from the state and changes none of it, so it can run after any edit and
// on a language change. It needs m_endRow, which is why the constructor calls it last.
void RecurrencePickerSheet::refresh()
{
    const bool french = UiLanguage::isFrench();
    const QLocale locale = UiLanguage::locale();
    m_scaffold->setTitle(french ? QStringLiteral("Répéter") : QStringLiteral("Repeat"));
    m_scaffold->setSubtitle(
        french ? QStringLiteral("Zelk enregistrera cette transaction automatiquement à chaque "
                                "échéance.")
               : QStringLiteral("Zelk will record this transaction automatically on every "
                                "occurrence."));
    m_scaffold->setConfirmLabel(french ? QStringLiteral("Valider") : QStringLiteral("Done"));

    const RecurrencePreset ticked = tickedPreset();
    const QString lang = french ? QStringLiteral("fr") : QStringLiteral("en");
    for (int i = 0; i < m_rows.size(); ++i) {
        RepeatOptionRow* row = m_rows[i];
        QString title;
        QString subtitle;
        switch (m_presets[i]) {
        case RecurrencePreset::never:
            title = french ? QStringLiteral("Jamais") : QStringLiteral("Never");
            break;
        case RecurrencePreset::once:
            title = french ? QStringLiteral("Une seule fois") : QStringLiteral("Once");
            subtitle = french ? QStringLiteral("Prévue le ") +
                                    formatDatePattern(m_date.date(), QStringLiteral("d MMMM"), locale) +
                                    QStringLiteral(", sans répétition")
                              : QStringLiteral("Planned for ") +
                                    formatDatePattern(m_date.date(), QStringLiteral("MMMM d"), locale) +
                                    QStringLiteral(", no repeat");
            break;
        case RecurrencePreset::daily:
            title = french ? QStringLiteral("Chaque jour") : QStringLiteral("Every day");
            break;
        case RecurrencePreset::weekdays:
            title = french ? QStringLiteral("Du lundi au vendredi") : QStringLiteral("Monday to Friday");
            subtitle = french ? QStringLiteral("Jours ouvrés") : QStringLiteral("Working days");
            break;
        case RecurrencePreset::weekly:
            title = french ? QStringLiteral("Chaque semaine") : QStringLiteral("Every week");
            subtitle = (french ? QStringLiteral("Le ") : QStringLiteral("On ")) +
                       repeatWeekdayName(m_weeklyDay, french);
            break;
        case RecurrencePreset::biweekly:
            title = french ? QStringLiteral("Toutes les 2 semaines") : QStringLiteral("Every 2 weeks");
            subtitle = (french ? QStringLiteral("Le ") : QStringLiteral("On ")) +
                       repeatWeekdayName(m_biweeklyDay, french);
            break;
        case RecurrencePreset::monthly:
            title = french ? QStringLiteral("Chaque mois") : QStringLiteral("Every month");
            subtitle = dayOfMonthLabel(m_monthlyDay, french);
            break;
        case RecurrencePreset::custom:
            title = french ? QStringLiteral("Personnaliser…") : QStringLiteral("Custom…");
            subtitle = m_custom ? m_custom->describe(lang)
                                : (french ? QStringLiteral("Choisir les jours (ex. lundi et jeudi)")
                                          : QStringLiteral("Pick the days (e.g. Monday and Thursday)"));
            break;
        }
        // Set even when empty, so that no earlier subtitle stays behind.
        row->setTitle(title);
        row->setSubtitle(subtitle);
        row->setSelected(m_presets[i] == ticked);
    }

    // Never and once have no end to set, so the group is hidden for them while m_endDate keeps its
    // value.
    const bool repeats = m_selected && m_selected->frequency != RecurrenceFrequency::once;
    m_endGroup->setVisible(repeats);
    m_endRow->setTitle(french ? QStringLiteral("Fin de la répétition") : QStringLiteral("End repeat"));
    m_endRow->setValue(m_endDate ? formatDatePattern(*m_endDate, QStringLiteral("d MMM yyyy"), locale)
                                 : (french ? QStringLiteral("Jamais") : QStringLiteral("Never")));
    // The row offers either clearing or opening: with an end date it gets the clear action and no
    // chevron, without one the reverse.
    if (m_endDate)
        m_endRow->setOnClear([this] { clearEndDate(); });
    else
        m_endRow->setOnClear({});
    m_endRow->setChevron(!m_endDate);

    // Shown only where Never is on offer and a rule is selected; the second condition also makes
    // result() non-empty, so it can be dereferenced below.
    const bool showFirst = m_allowNever && m_selected;
    m_firstLine->setVisible(showFirst);
    if (showFirst) {
        // Uses result() and not m_selected, so that the end date counts. For a start on Wednesday,
        // a repeat on Mondays and an end on that Friday, no occurrence is left and the first text
        // is shown.
        const std::optional<RecurrenceConfig> rule = result();
        const std::optional<QDateTime> first = rule->firstOccurrence(m_date);
        if (!first) {
            m_firstText->setText(french ? QStringLiteral("Aucune échéance avant la date de fin")
                                        : QStringLiteral("No occurrence before the end date"));
        } else {
            const bool once = rule->frequency == RecurrenceFrequency::once;
            const QString label =
                once ? (french ? QStringLiteral("Enregistrée le") : QStringLiteral("Recorded on"))
                     : (french ? QStringLiteral("Première échéance") : QStringLiteral("First occurrence"));
            m_firstText->setText(withColon(
                label, formatDateTimePattern(*first, QStringLiteral("EEEE d MMMM, HH:mm"), locale), french));
        }
    }
}

void RecurrencePickerSheet::changeEvent(QEvent* event)
{
    if (event->type() == QEvent::LanguageChange)
        refresh();
    QWidget::changeEvent(event);
}

// The rule and the date are taken by value because a coroutine keeps its parameters across the
// await, while references could outlive what they refer to. An empty return means nothing was
// chosen; Never comes back as a selection with an empty rule.
QCoro::Task<std::optional<RecurrenceSelection>>
showRecurrencePicker(QWidget* context, bool allowNever, std::optional<RecurrenceConfig> start, QDateTime date)
{
    std::function<QWidget*()> builder = [date, start, allowNever] {
        return new RecurrencePickerSheet(date, start, allowNever);
    };
    auto picking = showZelkSheet<RecurrenceSelection>(std::move(builder), context);
    const std::optional<RecurrenceSelection> picked = co_await std::move(picking);
    co_return picked;
}
