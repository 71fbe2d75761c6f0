/*
 * Lays out a title, a scrolling list of entries and a button under it. A ChoiceRow hands its
 * entry's id to SheetPickRow as the value to pick, while the button pops the sheet without a
 * value, so the opener can tell a choice from a plain close. The held entry is marked once, when
 * the rows are built.
 */
#include "features/profile/widgets/choice_sheet.h"

#include "features/profile/widgets/sheet_pick_row.h"
#include "ui/kit/desk_button.h"
#include "ui/kit/desk_keyboard.h"
#include "ui/kit/desk_label.h"
#include "ui/kit/desk_window_header.h"
#include "ui/widgets/country_flag_icon.h"
#include "ui/widgets/page_navigator.h"

#include <QHBoxLayout>
#include <QScrollArea>
#include <QVBoxLayout>

namespace {
class ChoiceRow : public SheetPickRow {
  public:
    ChoiceRow(const ChoiceSheet::Entry& entry, bool held) : SheetPickRow(QVariant::fromValue(entry.id), held)
    {
        // ChoiceSheet::row() looks rows up by this name, so the two patterns must stay the same:
        // id 33 gives "choice-33".
        setObjectName(QStringLiteral("choice-%1").arg(entry.id));
        setMinimumHeight(48);
        auto* row = new QHBoxLayout(this);
        row->setContentsMargins(16, 8, 16, 8);
        row->setSpacing(12);
        // Without a flag no space is kept for one, and the name starts at the left margin.
        if (!entry.flagCode.isEmpty())
            row->addWidget(new CountryFlagIcon(entry.flagCode, 28));
        auto* name = new DeskLabel(entry.name, held ? DeskTextStyle(15, 700, DeskTextTone::accent)
                                                    : DeskTextStyle(15, 400));
        row->addWidget(name, 1);
    }
};
} // namespace

ChoiceSheet::ChoiceSheet(const QString& title, QList<Entry> entries, std::optional<qint64> held,
                         const QString& doneLabel, QWidget* parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("choiceSheet"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(8, 0, 8, 16);
    column->setSpacing(8);
    column->addWidget(new DeskWindowHeader(title));
    auto* list = new QWidget;
    list->setAutoFillBackground(false);
    auto* rows = new QVBoxLayout(list);
    rows->setContentsMargins(0, 0, 0, 0);
    rows->setSpacing(0);
    // An empty held value equals no id, so no row is marked; a held 0 does match an entry whose id
    // is 0.
    for (const Entry& entry : entries)
        rows->addWidget(new ChoiceRow(entry, held == entry.id));
    // Takes up the spare height, so that a short list stays at the top with its rows unstretched.
    rows->addStretch(1);
    // The countries are many: a typed letter goes to the next one starting with it.
    DeskKeyboard::markChoiceList(list, true);
    auto* scroll = new QScrollArea;
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidgetResizable(true);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll->viewport()->setAutoFillBackground(false);
    scroll->setWidget(list);
    scroll->setMinimumHeight(320);
    column->addWidget(scroll, 1);
    auto* done = new DeskButton({.label = doneLabel, .onPressed = [this] {
                                     if (PageNavigator* navigator = PageNavigator::of(this))
                                         navigator->pop();
                                 }});
    done->setObjectName(QStringLiteral("choiceDone"));
    column->addWidget(done);
}

// Searches by object name through all descendants; if two entries shared an id, only one of their
// rows would be returned.
QWidget* ChoiceSheet::row(qint64 id) const
{
    return findChild<QWidget*>(QStringLiteral("choice-%1").arg(id));
}
