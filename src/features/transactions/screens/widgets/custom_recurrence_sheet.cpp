/*
 * Every choice lives in a few plain fields, and the widgets are built once in the constructor with
 * blank texts. A click changes one field and calls refresh(), which rewrites the labels, selected
 * marks, shown panel and confirm handler from those fields; a language change takes the same path.
 * config() turns the fields into a rule, and both the summary line and the confirm handler go
 * through it, so the text on screen describes the rule that would be returned. That rule leaves
 * the sheet as the result of a PageNavigator pop.
 */
#include "features/transactions/screens/widgets/custom_recurrence_sheet.h"

#include "features/transactions/screens/widgets/repeat_sheet_kit.h"
#include "ui/kit/desk_decoration.h"
#include "ui/kit/desk_glyph.h"
#include "ui/kit/desk_label.h"
#include "ui/kit/desk_palette.h"
#include "ui/kit/desk_segmented.h"
#include "ui/theme/app_theme.h"
#include "ui/widgets/page_navigator.h"
#include "ui/widgets/ui_language.h"

#include <QEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QPainter>
#include <QSet>
#include <QVBoxLayout>
#include <algorithm>

namespace {
// Days are numbered as in QDate::dayOfWeek(), 1 for Monday to 7 for Sunday. refresh() pairs these
// sets with its shortcut labels by position, so {6, 7} at index 1 gets "Weekend"; a change of
// order here needs the same change there.
const QList<QList<int>> kShortcutSets = {{1, 2, 3, 4, 5}, {6, 7}, {1, 2, 3, 4, 5, 6, 7}};

// The tinted box of the summary line.
class SummaryBox : public QWidget {
  public:
    using QWidget::QWidget;

  protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        QColor tint = DeskPalette::accent();
        tint.setAlphaF(AppTheme::isDark(this) ? 0.18 : 0.08);
        DeskDecoration{tint, QColor(), 12}.paint(painter, QRectF(rect()));
    }
};

// The row is returned without a parent, so the caller has to add it to another layout, which then
// owns it.
QHBoxLayout* flowRow()
{
    auto* row = new QHBoxLayout;
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(6);
    return row;
}

// Compares without regard to order, because m_days keeps the order of the clicks: {7, 6} equals
// {6, 7}. The size test rejects repeated days, as {1, 1, 2} and {1, 2} would be equal as sets
// alone.
bool sameSet(const QList<int>& a, const QList<int>& b)
{
    return QSet<int>(a.begin(), a.end()) == QSet<int>(b.begin(), b.end()) && a.size() == b.size();
}
} // namespace

// The start rule fills the interval of its own mode, and the other mode begins at 1. The mode
// switch reads m_monthly while it is being built, so that field has to stay declared before m_mode
// in the class. An interval that no pill offers, such as 5 weeks, leaves all pills unselected but
// is still returned by config() until a pill is clicked.
CustomRecurrenceSheet::CustomRecurrenceSheet(const QDateTime& date, const RecurrenceConfig& start,
                                             QWidget* parent)
    : QWidget(parent), m_date(date), m_start(start),
      m_monthly(start.frequency == RecurrenceFrequency::monthly),
      m_weekInterval(start.frequency == RecurrenceFrequency::weekly ? start.interval : 1),
      m_dayOfMonth(start.dayOfMonth),
      m_monthInterval(start.frequency == RecurrenceFrequency::monthly ? start.interval : 1),
      m_scaffold(new RepeatSheetScaffold), m_summary(new DeskLabel(QString(), DeskTextStyle(14, 600))),
      m_mode(new DeskSegmented({{0, QString()}, {1, QString()}}, m_monthly ? 1 : 0,
                               [this](const QVariant& key) { setMonthly(key.toInt() == 1); })),
      m_weekPanel(new QWidget), m_monthPanel(new QWidget), m_grid(new RepeatMonthDayGrid([this](int day) {
          m_dayOfMonth = day;
          refresh();
      })),
      m_note(new DeskLabel(QString(), DeskTextStyle(12, 400, DeskTextTone::muted)))
{
    setObjectName(QStringLiteral("customRecurrenceSheet"));
    if (start.frequency == RecurrenceFrequency::weekly) {
        // Repeated days are dropped and the order is kept, so {1, 3, 1} becomes {1, 3}. sameSet()
        // compares sizes and would miss a matching shortcut if a day were held twice.
        for (const int day : start.daysOfWeek) {
            if (!m_days.contains(day))
                m_days.append(day);
        }
    } else {
        // A start rule that is not weekly has no weekdays to offer, so the weekday of the given
        // date is chosen: a Wednesday gives {3}.
        m_days = {date.date().dayOfWeek()};
    }

    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->addWidget(m_scaffold);

    auto* summary = new SummaryBox;
    auto* summaryRow = new QHBoxLayout(summary);
    summaryRow->setContentsMargins(12, 10, 12, 10);
    summaryRow->setSpacing(10);
    summaryRow->addWidget(new DeskGlyph(QStringLiteral("repeat"), 18, DeskTextTone::accent, 22));
    m_summary->setObjectName(QStringLiteral("customRepeatSummary"));
    m_summary->setWrap(true);
    summaryRow->addWidget(m_summary, 1);
    m_scaffold->addBody(summary);
    m_scaffold->addBody(m_mode);

    // Weekdays mode.
    auto* week = new QVBoxLayout(m_weekPanel);
    week->setContentsMargins(0, 0, 0, 0);
    week->setSpacing(8);
    // refresh() fills the headings by index 0 to 3, so the order of the four appends in this
    // constructor matters.
    m_headings.append(repeatSectionLabel(QString()));
    week->addWidget(m_headings.last());
    auto* days = flowRow();
    for (int day = 1; day <= 7; ++day) {
        auto* chip = new RepeatChip(RepeatChip::Kind::day, QString(), [this, day] { toggleDay(day); });
        days->addWidget(chip);
        m_dayChips.append(chip);
    }
    days->addStretch();
    week->addLayout(days);
    auto* shortcuts = flowRow();
    for (const QList<int>& set : kShortcutSets) {
        // A shortcut replaces the whole choice instead of adding to it: with Monday and Tuesday
        // chosen, the weekend pill leaves {6, 7}.
        auto* pill = new RepeatChip(RepeatChip::Kind::pill, QString(), [this, set] {
            m_days = set;
            refresh();
        });
        shortcuts->addWidget(pill);
        m_shortcuts.append(pill);
    }
    shortcuts->addStretch();
    week->addLayout(shortcuts);
    week->addSpacing(6);
    m_headings.append(repeatSectionLabel(QString()));
    week->addWidget(m_headings.last());
    // Two to a row: the longer French labels do not fit four across.
    auto* weekPills = new QGridLayout;
    weekPills->setSpacing(6);
    for (const int interval : kWeekIntervals) {
        auto* pill = new RepeatChip(RepeatChip::Kind::pill, QString(), [this, interval] {
            m_weekInterval = interval;
            refresh();
        });
        // The list size before the append is the index of this pill, so the fourth one, index 3,
        // lands in row 1, column 1.
        weekPills->addWidget(pill, int(m_weekPills.size()) / 2, int(m_weekPills.size()) % 2);
        m_weekPills.append(pill);
    }
    // The empty third column takes the spare width, which keeps the pills together on the left.
    weekPills->setColumnStretch(2, 1);
    week->addLayout(weekPills);
    m_scaffold->addBody(m_weekPanel);

    // Day-of-month mode.
    auto* month = new QVBoxLayout(m_monthPanel);
    month->setContentsMargins(0, 0, 0, 0);
    month->setSpacing(8);
    m_headings.append(repeatSectionLabel(QString()));
    month->addWidget(m_headings.last());
    month->addWidget(m_grid);
    m_note->setObjectName(QStringLiteral("customRepeatNote"));
    m_note->setWrap(true);
    month->addWidget(m_note);
    month->addSpacing(6);
    m_headings.append(repeatSectionLabel(QString()));
    month->addWidget(m_headings.last());
    auto* monthPills = new QGridLayout;
    monthPills->setSpacing(6);
    for (const int interval : kMonthIntervals) {
        auto* pill = new RepeatChip(RepeatChip::Kind::pill, QString(), [this, interval] {
            m_monthInterval = interval;
            refresh();
        });
        monthPills->addWidget(pill, int(m_monthPills.size()) / 2, int(m_monthPills.size()) % 2);
        m_monthPills.append(pill);
    }
    monthPills->setColumnStretch(2, 1);
    month->addLayout(monthPills);
    m_scaffold->addBody(m_monthPanel);

    // This has to come last: refresh() indexes the four headings and all the chips, and gives them
    // their first texts.
    refresh();
}

// Only the weekdays mode can lack an answer. The end date is carried over from the start rule,
// since no control here changes it, and the day of the month is filled in for both modes. With
// days clicked as 5 then 1 and an interval of 2, the result is weekly, interval 2, days {1, 5}.
std::optional<RecurrenceConfig> CustomRecurrenceSheet::config() const
{
    RecurrenceConfig rule;
    rule.endDate = m_start.endDate;
    rule.dayOfMonth = m_dayOfMonth;
    if (m_monthly) {
        rule.frequency = RecurrenceFrequency::monthly;
        rule.interval = m_monthInterval;
        return rule;
    }
    if (m_days.isEmpty())
        return std::nullopt;
    rule.frequency = RecurrenceFrequency::weekly;
    rule.interval = m_weekInterval;
    rule.daysOfWeek = m_days;
    // Sorts the copy in the rule; m_days itself stays in click order.
    std::sort(rule.daysOfWeek.begin(), rule.daysOfWeek.end());
    return rule;
}

void CustomRecurrenceSheet::setMonthly(bool monthly)
{
    m_monthly = monthly;
    refresh();
}

QString CustomRecurrenceSheet::summaryText() const
{
    return m_summary->text();
}

QString CustomRecurrenceSheet::noteText() const
{
    // isVisibleTo() ignores whether the sheet itself is on screen, so the note can be read before
    // the sheet is shown. It also counts a hidden month panel, which makes the result empty in
    // weekdays mode.
    return m_note->isVisibleTo(this) ? m_note->text() : QString();
}

// The last chosen day can be removed too; refresh() then asks for a day and takes the confirm
// handler away.
void CustomRecurrenceSheet::toggleDay(int day)
{
    if (m_days.contains(day))
        m_days.removeAll(day);
    else
        m_days.append(day);
    refresh();
}

void CustomRecurrenceSheet::refresh()
{
    const bool french = UiLanguage::isFrench();
    const QString lang = french ? QStringLiteral("fr") : QStringLiteral("en");
    const std::optional<RecurrenceConfig> rule = config();
    m_scaffold->setTitle(french ? QStringLiteral("Personnaliser") : QStringLiteral("Custom"));
    m_scaffold->setConfirmLabel(french ? QStringLiteral("Valider") : QStringLiteral("Done"));
    m_summary->setText(rule ? rule->describe(lang)
                            : (french ? QStringLiteral("Choisissez au moins un jour")
                                      : QStringLiteral("Pick at least one day")));
    m_mode->setSegments(
        {{0, french ? QStringLiteral("Jours de la semaine") : QStringLiteral("Days of the week")},
         {1, french ? QStringLiteral("Jour du mois") : QStringLiteral("Day of the month")}});
    m_mode->setValue(m_monthly ? 1 : 0);
    m_weekPanel->setVisible(!m_monthly);
    m_monthPanel->setVisible(m_monthly);

    m_headings[0]->setText(french ? QStringLiteral("Quels jours ?") : QStringLiteral("Which days?"));
    m_headings[1]->setText(french ? QStringLiteral("À quelle fréquence ?") : QStringLiteral("How often?"));
    m_headings[2]->setText(french ? QStringLiteral("Quel jour du mois ?")
                                  : QStringLiteral("Which day of the month?"));
    m_headings[3]->setText(m_headings[1]->text());
    // Chip i stands for weekday i + 1, as the constructor adds them from 1 to 7.
    for (int i = 0; i < m_dayChips.size(); ++i) {
        m_dayChips[i]->setText(repeatWeekdayShortName(i + 1, french));
        m_dayChips[i]->setSelected(m_days.contains(i + 1));
    }
    const QStringList shortcutLabels =
        french ? QStringList{QStringLiteral("Lun – ven"), QStringLiteral("Week-end"),
                             QStringLiteral("Tous les jours")}
               : QStringList{QStringLiteral("Mon – Fri"), QStringLiteral("Weekend"),
                             QStringLiteral("Every day")};
    // The pills light up from the days themselves, not from the last click, so choosing Saturday
    // and Sunday by hand also selects the weekend pill.
    for (int i = 0; i < m_shortcuts.size(); ++i) {
        m_shortcuts[i]->setText(shortcutLabels[i]);
        m_shortcuts[i]->setSelected(sameSet(m_days, kShortcutSets[i]));
    }
    for (int i = 0; i < m_weekPills.size(); ++i) {
        const int n = kWeekIntervals[i];
        m_weekPills[i]->setText(
            n == 1 ? (french ? QStringLiteral("Chaque semaine") : QStringLiteral("Every week"))
                   : (french ? QStringLiteral("Toutes les %1 semaines").arg(n)
                             : QStringLiteral("Every %1 weeks").arg(n)));
        m_weekPills[i]->setSelected(n == m_weekInterval);
    }
    for (int i = 0; i < m_monthPills.size(); ++i) {
        const int n = kMonthIntervals[i];
        m_monthPills[i]->setText(
            n == 1 ? (french ? QStringLiteral("Chaque mois") : QStringLiteral("Every month"))
                   : (french ? QStringLiteral("Tous les %1 mois").arg(n)
                             : QStringLiteral("Every %1 months").arg(n)));
        m_monthPills[i]->setSelected(n == m_monthInterval);
    }
    m_grid->setSelectedDay(m_dayOfMonth);
    m_note->setText(repeatShortMonthsNote(french));
    // Every month has 28 days, so the note on short months matters from 29 on.
    m_note->setVisible(m_dayOfMonth > 28);

    if (rule) {
        // The rule is composed again at the click, and the navigator is looked up then too,
        // because refresh() first runs in the constructor, before the sheet has to be on a page.
        m_scaffold->setOnConfirm([this] {
            const std::optional<RecurrenceConfig> answer = config();
            if (!answer)
                return;
            if (PageNavigator* navigator = PageNavigator::of(this))
                navigator->pop(QVariant::fromValue(*answer));
        });
    } else {
        // Replaces a handler set by an earlier refresh, as when the last weekday has just been
        // removed.
        m_scaffold->setOnConfirm({});
    }
    // A new text can need another width, for instance after a language change, so the layouts are
    // told to ask for the size hints again.
    for (RepeatChip* chip : m_dayChips + m_shortcuts + m_weekPills + m_monthPills)
        chip->updateGeometry();
}

void CustomRecurrenceSheet::changeEvent(QEvent* event)
{
    // The texts are set by hand, so nothing else would translate them in an open sheet.
    if (event->type() == QEvent::LanguageChange)
        refresh();
    QWidget::changeEvent(event);
}
