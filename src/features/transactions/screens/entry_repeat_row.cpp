/*
 * Shows the repeat state of an entry as a title over one line of text. The row keeps the last date
 * and rule it was given, and both new values and a language change go through refresh(), which
 * rewrites the two labels from them. The wording comes from the static describe(), which needs no
 * widget.
 */
#include "features/transactions/screens/entry_repeat_row.h"

#include "app/desktop/desk_glyph.h"
#include "app/desktop/desk_label.h"
#include "core/widgets/ui_language.h"
#include "features/transactions/screens/entry_form_rules.h"
#include "features/transactions/utils/recurrence_helpers.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QVBoxLayout>

EntryRepeatRow::EntryRepeatRow(OnChanged onChanged, QWidget* parent)
    : QWidget(parent), m_onChanged(std::move(onChanged)),
      m_title(new DeskLabel(QString(), DeskTextStyle(12, 600, DeskTextTone::muted))),
      m_value(new DeskLabel(QString(), DeskTextStyle(14, 500)))
{
    setObjectName(QStringLiteral("entryRepeatRow"));
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(10);
    row->addWidget(new DeskGlyph(QStringLiteral("repeat"), 18, DeskTextTone::muted, 24), 0, Qt::AlignTop);
    auto* texts = new QVBoxLayout;
    texts->setSpacing(2);
    texts->addWidget(m_title);
    m_value->setObjectName(QStringLiteral("entryRepeatValue"));
    m_value->setWrap(true);
    texts->addWidget(m_value);
    row->addLayout(texts, 1);
    // No date or rule is set yet, so the row starts on "Never".
    refresh();
}

// A rule wins over the date, which then supplies only the time, such as "14:30". Without a rule, a
// later day such as 5 March gives "Never · Planned for Mar 5: recorded on that day"; an invalid
// date or any other day gives plain "Never".
QString EntryRepeatRow::describe(const QDateTime& date, const std::optional<RecurrenceConfig>& rule,
                                 bool french)
{
    if (rule)
        return rule->describe(french ? QStringLiteral("fr") : QStringLiteral("en"),
                              date.toString(QStringLiteral("HH:mm")));
    const QString never = french ? QStringLiteral("Jamais") : QStringLiteral("Never");
    if (date.isValid() && isFutureDay(date)) {
        const QString day = entryDayText(date, french);
        return never + QStringLiteral(" · ") +
               (french ? QStringLiteral("Prévue le %1 : enregistrée ce jour-là").arg(day)
                       : QStringLiteral("Planned for %1: recorded on that day").arg(day));
    }
    return never;
}

void EntryRepeatRow::setValues(const QDateTime& date, const std::optional<RecurrenceConfig>& rule)
{
    m_date = date;
    m_rule = rule;
    refresh();
}

QString EntryRepeatRow::valueText() const
{
    return m_value->text();
}

void EntryRepeatRow::refresh()
{
    const bool french = UiLanguage::isFrench();
    m_title->setText(french ? QStringLiteral("Répéter") : QStringLiteral("Repeat"));
    m_value->setText(describe(m_date, m_rule, french));
}

void EntryRepeatRow::changeEvent(QEvent* event)
{
    // The texts are set from code, so they must be written again when the language changes.
    if (event->type() == QEvent::LanguageChange)
        refresh();
    QWidget::changeEvent(event);
}
