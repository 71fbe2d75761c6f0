/*
 * Shows a grid of month days inside the shared scaffold and closes with the chosen one. A tap
 * stores the day in m_day and calls refresh(), which marks it in the grid and decides on the note.
 * Only the confirm button pops the sheet; confirming without a tap returns the day it was opened
 * with.
 */
#include "features/transactions/screens/widgets/month_day_picker_sheet.h"

#include "features/transactions/screens/widgets/repeat_sheet_kit.h"
#include "ui/kit/desk_label.h"
#include "ui/widgets/page_navigator.h"
#include "ui/widgets/ui_language.h"

#include <QEvent>
#include <QVBoxLayout>

MonthDayPickerSheet::MonthDayPickerSheet(int day, QWidget* parent)
    : QWidget(parent), m_day(day), m_scaffold(new RepeatSheetScaffold),
      m_grid(new RepeatMonthDayGrid([this](int picked) {
          m_day = picked;
          refresh();
      })),
      m_note(new DeskLabel(QString(), DeskTextStyle(12, 400, DeskTextTone::muted)))
{
    setObjectName(QStringLiteral("monthDayPickerSheet"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->addWidget(m_scaffold);
    m_note->setWrap(true);
    m_scaffold->addBody(m_grid);
    m_scaffold->addBody(m_note);
    m_scaffold->setOnConfirm([this] {
        if (PageNavigator* navigator = PageNavigator::of(this))
            navigator->pop(m_day);
    });
    refresh();
}

QString MonthDayPickerSheet::noteText() const
{
    // Relative visibility, so the text can be read before the sheet is on screen.
    return m_note->isVisibleTo(this) ? m_note->text() : QString();
}

void MonthDayPickerSheet::refresh()
{
    const bool french = UiLanguage::isFrench();
    m_scaffold->setTitle(french ? QStringLiteral("Quel jour du mois ?")
                                : QStringLiteral("Which day of the month?"));
    m_scaffold->setConfirmLabel(french ? QStringLiteral("Valider") : QStringLiteral("Done"));
    m_grid->setSelectedDay(m_day);
    m_note->setText(repeatShortMonthsNote(french));
    // Day 28 exists in each month, even in February of a common year; 29, 30 and 31 do not.
    m_note->setVisible(m_day > 28);
}

void MonthDayPickerSheet::changeEvent(QEvent* event)
{
    if (event->type() == QEvent::LanguageChange)
        refresh();
    QWidget::changeEvent(event);
}
