/*
 * Builds the sheet in its constructor: a title line with a close button, then one hand-painted row
 * per label inside a scroll area. After that the sheet keeps no state of its own, and a choice
 * leaves through the PageNavigator looked up at the moment of the click. A tapped row pops with
 * its position in `labels` as an int, so that position is what ties a row to the caller's month.
 * The close button calls maybePop() and passes no index.
 */
#include "features/transactions/widgets/month_year_picker_sheet.h"

#include "ui/kit/desk_hoverable.h"
#include "ui/kit/desk_keyboard.h"
#include "ui/kit/desk_label.h"
#include "ui/kit/desk_palette.h"
#include "ui/kit/desk_plain_icon_button.h"
#include "ui/kit/plain_scroll_area.h"
#include "ui/theme/app_fonts.h"
#include "ui/theme/app_theme.h"
#include "ui/theme/material_icons.h"
#include "ui/widgets/page_navigator.h"

#include <QHBoxLayout>
#include <QPainter>
#include <QVBoxLayout>

namespace {
constexpr int kRowHeight = 44;

// One month of the list: plain text on the sheet, a soft fill under the pointer.
class MonthPickerRow : public DeskHoverable {
  public:
    // The label is painted rather than held by a child widget, so the accessible name has to be
    // set by hand for assistive technologies to have something to read.
    MonthPickerRow(const QString& label, bool selected)
        : DeskHoverable(120, nullptr), m_label(label), m_selected(selected)
    {
        setObjectName(QStringLiteral("monthRow"));
        setAccessibleName(label);
        setProperty("selected", selected);
        setFixedHeight(kRowHeight);
    }

  protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        const bool dark = AppTheme::isDark(this);
        // The fill fades in with the hover level: at 0.5 its alpha is 0.06 * 0.5 = 0.03. Rows
        // touch each other in the layout, so the 2 px inset above and below leaves 4 px between
        // two fills.
        if (hoverLevel() > 0) {
            QColor fill = DeskPalette::text(dark);
            fill.setAlphaF(0.06 * hoverLevel());
            painter.setPen(Qt::NoPen);
            painter.setBrush(fill);
            painter.drawRoundedRect(QRectF(rect()).adjusted(0, 2, 0, -2), 10, 10);
        }
        const QColor color = m_selected ? DeskPalette::accentText(dark) : DeskPalette::text(dark);
        painter.setFont(AppFonts::text(15, m_selected ? 700 : 400));
        painter.setPen(color);
        // A selected row gives up 40 px on the right. The check mark's box starts 34 px from that
        // edge, so the text ends 6 px before it, and eliding to the same width keeps a long label
        // from running under the mark.
        const QRect text = rect().adjusted(12, 0, m_selected ? -40 : -12, 0);
        painter.drawText(text, Qt::AlignLeft | Qt::AlignVCenter,
                         painter.fontMetrics().elidedText(m_label, Qt::ElideRight, text.width()));
        if (m_selected)
            MaterialIcons::paint(painter, QRectF(width() - 34, (height() - 22) / 2.0, 22, 22),
                                 QStringLiteral("check"), color, 20);
    }

  private:
    QString m_label;
    bool m_selected;
};
} // namespace

MonthYearPickerSheet::MonthYearPickerSheet(const QString& title, const QStringList& labels, int selected,
                                           QWidget* parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("monthPickerSheet"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(20, 14, 14, 14);
    column->setSpacing(8);
    auto* head = new QHBoxLayout;
    head->addWidget(new DeskLabel(title, DeskTextStyle(17, 700)), 1);
    auto* close = new DeskPlainIconButton(QStringLiteral("close"), 20, 32);
    close->setObjectName(QStringLiteral("monthPickerClose"));
    connect(close, &QAbstractButton::clicked, this, [this] {
        if (PageNavigator* navigator = PageNavigator::of(this))
            navigator->maybePop();
    });
    head->addWidget(close);
    column->addLayout(head);
    auto* rows = new QWidget;
    auto* rowsLayout = new QVBoxLayout(rows);
    rowsLayout->setContentsMargins(0, 0, 6, 0);
    rowsLayout->setSpacing(0);
    for (int i = 0; i < labels.size(); ++i) {
        auto* row = new MonthPickerRow(labels[i], i == selected);
        // With `selected` at -1 the comparison fails for each row, so none is marked.
        DeskKeyboard::markSelectedChoice(row, i == selected);
        // `i` is captured by value because the loop goes on changing it. Without a navigator
        // around the sheet, a tap does nothing.
        row->setOnTap([this, i] {
            if (PageNavigator* navigator = PageNavigator::of(this))
                navigator->pop(QVariant::fromValue(i));
        });
        rowsLayout->addWidget(row);
    }
    // Takes the spare height of a short list, so the fixed-height rows stay together at the top.
    rowsLayout->addStretch(1);
    DeskKeyboard::markChoiceList(rows, false);
    auto* scroll = new PlainScrollArea(rows);
    scroll->setObjectName(QStringLiteral("monthPickerList"));
    column->addWidget(scroll, 1);
}
