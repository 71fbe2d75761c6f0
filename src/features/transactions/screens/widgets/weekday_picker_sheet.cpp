/*
 * Holds the chosen weekday in m_day and keeps the ticks in step with it. A tap on a row changes
 * m_day and calls refresh, which rewrites the texts and ticks in the current language; nothing
 * leaves the sheet until the confirm button pops it with m_day.
 */
#include "features/transactions/screens/widgets/weekday_picker_sheet.h"

#include "features/transactions/screens/widgets/repeat_sheet_kit.h"
#include "ui/kit/desk_settings_group.h"
#include "ui/widgets/page_navigator.h"
#include "ui/widgets/ui_language.h"

#include <QEvent>
#include <QVBoxLayout>

WeekdayPickerSheet::WeekdayPickerSheet(int weekday, QWidget* parent)
    : QWidget(parent), m_day(weekday), m_scaffold(new RepeatSheetScaffold)
{
    setObjectName(QStringLiteral("weekdayPickerSheet"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->addWidget(m_scaffold);
    auto* group = new DeskSettingsGroup({});
    for (int day = 1; day <= 7; ++day) {
        // Each row captures its own day by value, so the loop variable may move on.
        auto* row = new RepeatOptionRow({.onTap = [this, day] {
            m_day = day;
            refresh();
        }});
        group->addRow(row);
        m_rows.append(row);
    }
    m_scaffold->addBody(group);
    m_scaffold->setOnConfirm([this] {
        // Looked up at the click, since the sheet may be placed in its navigator after
        // construction; without one the click does nothing.
        if (PageNavigator* navigator = PageNavigator::of(this))
            navigator->pop(m_day);
    });
    refresh();
}

void WeekdayPickerSheet::refresh()
{
    const bool french = UiLanguage::isFrench();
    m_scaffold->setTitle(french ? QStringLiteral("Quel jour ?") : QStringLiteral("Which day?"));
    m_scaffold->setConfirmLabel(french ? QStringLiteral("Valider") : QStringLiteral("Done"));
    for (int i = 0; i < m_rows.size(); ++i) {
        const QString name = repeatWeekdayName(i + 1, french);
        // Capitalises the first letter for use as a row title: "lundi" becomes "Lundi".
        m_rows[i]->setTitle(name.left(1).toUpper() + name.mid(1));
        // Row i stands for weekday i + 1, so a day outside 1 to 7 ticks no row.
        m_rows[i]->setSelected(i + 1 == m_day);
    }
}

void WeekdayPickerSheet::changeEvent(QEvent* event)
{
    if (event->type() == QEvent::LanguageChange)
        refresh();
    QWidget::changeEvent(event);
}
