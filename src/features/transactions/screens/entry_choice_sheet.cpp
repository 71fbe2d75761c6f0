/*
 * Shows a titled, scrollable list of choices and hands the tapped row's position back to the
 * coroutine that opened it. pick() passes a builder to showZelkSheet and awaits an int; the
 * builder creates the sheet, whose constructor makes one row per choice. A tap runs choose() with
 * the index captured for that row, and choose() pops the enclosing navigator with it. The index
 * counts in the caller's own list, so the rows must keep that list's order and leave nothing out.
 */
#include "features/transactions/screens/entry_choice_sheet.h"

#include "features/transactions/widgets/sheet_option_row.h"
#include "ui/kit/desk_glyph.h"
#include "ui/kit/desk_hoverable.h"
#include "ui/kit/desk_keyboard.h"
#include "ui/kit/desk_label.h"
#include "ui/kit/desk_palette.h"
#include "ui/kit/desk_window_header.h"
#include "ui/widgets/page_navigator.h"
#include "ui/widgets/zelk_sheet.h"

#include <QHBoxLayout>
#include <QPainter>
#include <QScrollArea>
#include <QVBoxLayout>

namespace {
// More choices than this make a long list: 8 rows are still short, 9 are long.
constexpr int kShortList = 8;

class ChoiceRow : public DeskHoverable {
  public:
    ChoiceRow(const EntryChoiceSheet::Choice& choice, std::function<void()> onTap)
        : DeskHoverable(120, nullptr), m_selected(choice.selected),
          m_accent(choice.accent.isValid() ? choice.accent : DeskPalette::accent())
    {
        setObjectName(QStringLiteral("entryChoiceRow"));
        setProperty("selected", choice.selected);
        DeskKeyboard::markSelectedChoice(this, choice.selected);
        auto* row = new QHBoxLayout(this);
        row->setContentsMargins(12, 8, 12, 8);
        row->setSpacing(12);
        // An empty function means no leading widget, and the texts then start at the row's left
        // margin.
        if (choice.leading)
            row->addWidget(choice.leading(), 0, Qt::AlignVCenter);
        auto* texts = new QVBoxLayout;
        texts->setSpacing(2);
        auto* title = new DeskLabel(choice.title, DeskTextStyle(14, choice.selected ? 700 : 500));
        title->setObjectName(QStringLiteral("entryChoiceTitle"));
        // The title is coloured only when the caller gave a valid accent. With the fallback accent
        // the tint and the check mark take the colour, but the title keeps its usual tone.
        if (choice.selected && choice.accent.isValid())
            title->setTextStyle(DeskTextStyle(14, 700, DeskTextTone::text, m_accent));
        texts->addWidget(title);
        if (!choice.subtitle.isEmpty()) {
            auto* subtitle = new DeskLabel(choice.subtitle, DeskTextStyle(12, 400, DeskTextTone::muted));
            subtitle->setObjectName(QStringLiteral("entryChoiceSubtitle"));
            texts->addWidget(subtitle);
        }
        row->addLayout(texts, 1);
        if (choice.selected) {
            auto* check = new DeskGlyph(QStringLiteral("check_circle"), 20, DeskTextTone::accent);
            check->setColor(m_accent);
            row->addWidget(check, 0, Qt::AlignVCenter);
        }
        setMinimumHeight(56);
        setOnTap(std::move(onTap));
    }

  protected:
    void paintEvent(QPaintEvent*) override
    {
        // The tint is painted before the hover effect, so hovering still shows on the chosen row.
        if (m_selected) {
            QPainter painter(this);
            painter.setRenderHint(QPainter::Antialiasing);
            QColor tint = m_accent;
            tint.setAlphaF(0.10);
            painter.setPen(Qt::NoPen);
            painter.setBrush(tint);
            // The shape is drawn one pixel inside the row on each side: a row of 400 by 56 gets a
            // tint of 398 by 54.
            painter.drawRoundedRect(QRectF(rect()).adjusted(1, 1, -1, -1), 12, 12);
        }
        SheetOptionRow::paintHover(*this);
    }

  private:
    bool m_selected;
    QColor m_accent;
};
} // namespace

EntryChoiceSheet::EntryChoiceSheet(const QString& title, const QList<Choice>& choices, QWidget* parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("entryChoiceSheet"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 12);
    column->setSpacing(0);
    column->addWidget(deskWindowHeader(title));
    auto* list = new QWidget;
    auto* rows = new QVBoxLayout(list);
    rows->setContentsMargins(8, 0, 8, 0);
    rows->setSpacing(2);
    for (int i = 0; i < choices.size(); ++i) {
        // The index is captured by value; the loop variable is gone by the time a tap arrives.
        auto* row = new ChoiceRow(choices[i], [this, i] { choose(i); });
        rows->addWidget(row);
        m_rows.append(row);
    }
    // Takes up the spare height, so a few rows stay together at the top instead of spreading out.
    rows->addStretch(1);
    // A long list (the categories) also jumps to a row by its first letter.
    DeskKeyboard::markChoiceList(list, choices.size() > kShortList);
    auto* scroll = new QScrollArea;
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setStyleSheet(QStringLiteral("QScrollArea{background:transparent;}"));
    scroll->viewport()->setAutoFillBackground(false);
    list->setAutoFillBackground(false);
    scroll->setWidget(list);
    // Room for about 64 px per row, up to a ceiling: 3 choices ask for 200 px and 6 for 392, while
    // 7 would need 456 and are held at 420, where the list scrolls.
    scroll->setMinimumHeight(qMin(420, 64 * int(choices.size()) + 8));
    column->addWidget(scroll, 1);
}

void EntryChoiceSheet::choose(int index)
{
    // Outside a navigator there is nothing to close, and the call does nothing.
    if (PageNavigator* navigator = PageNavigator::of(this))
        navigator->pop(index);
}

QCoro::Task<std::optional<int>> EntryChoiceSheet::pick(QWidget* context, QString title, QList<Choice> choices)
{
    std::function<QWidget*()> builder = [title, choices] { return new EntryChoiceSheet(title, choices); };
    co_return co_await showZelkSheet<int>(std::move(builder), context, {.maxWidth = 440});
}
