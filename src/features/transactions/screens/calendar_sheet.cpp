/*
 * Draws a month calendar with the totals of the chosen period under it. The sheet holds no dates
 * of its own: month, selected day, cells and totals are asked of the transaction list screen at
 * each rebuild. Paging or picking a day first changes the screen and then rebuilds the body, so
 * the two stay in step. The title row is built once, while everything below it is thrown away and
 * made again, also on a theme switch. Because of that, the focus is carried over by object name.
 */
#include "features/transactions/screens/calendar_sheet.h"

#include "core/localization/localization_notifier.h"
#include "core/localization/text_tables.h"
#include "core/providers/hide_amounts_notifier.h"
#include "core/utils/format_zelk_amount.h"
#include "features/transactions/screens/transaction_list_screen.h"
#include "features/transactions/utils/desktop_history.h"
#include "ui/kit/desk_focus_ring.h"
#include "ui/kit/desk_keyboard.h"
#include "ui/kit/desk_label.h"
#include "ui/kit/desk_palette.h"
#include "ui/kit/desk_plain_icon_button.h"
#include "ui/kit/hairline.h"
#include "ui/kit/layout_rebuild.h"
#include "ui/kit/plain_scroll_area.h"
#include "ui/theme/app_fonts.h"
#include "ui/theme/app_theme.h"
#include "ui/theme/color_opacity.h"
#include "ui/theme/material_icons.h"
#include "ui/theme/theme_follow.h"
#include "ui/widgets/amount_text.h"
#include "ui/widgets/page_navigator.h"

#include <QApplication>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLocale>
#include <QMouseEvent>
#include <QPainter>
#include <QTimer>
#include <QVBoxLayout>
#include <functional>

namespace {
const QColor kBlue(0xFF0A66C2);
// Taller than the largest painted box (44), which leaves a margin around the selected day.
constexpr int kCellHeight = 48;

// French month names come in lower case from QLocale: "mars 2024" becomes "Mars 2024".
QString capitalized(const QString& text)
{
    return text.isEmpty() ? text : text.left(1).toUpper() + text.mid(1);
}

// One day of the grid: its number and, when the day has rows, a dot under it.
// The selected day is filled blue; today, when not selected, has a light blue
// fill and a thin blue border.
class CalendarSheetDay : public QWidget {
  public:
    // The cell is a snapshot: its flags are fixed here, and a change of selection makes new cells
    // instead of updating this one.
    CalendarSheetDay(const QDate& day, bool selected, bool today, bool dot, std::function<void()> onTap)
        : m_day(day), m_selected(selected), m_today(today), m_dot(dot), m_onTap(std::move(onTap))
    {
        setObjectName(QStringLiteral("calendarDay%1").arg(day.day()));
        setAccessibleName(QString::number(day.day()));
        setProperty("hasDot", dot);
        setProperty("selected", selected);
        setCursor(Qt::PointingHandCursor);
        setFocusPolicy(Qt::TabFocus);
        DeskFocusRing::setRadius(this, 12);
        setFixedHeight(kCellHeight);
        setMinimumWidth(36);
    }

  protected:
    void keyPressEvent(QKeyEvent* event) override
    {
        const int key = event->key();
        if ((key == Qt::Key_Return || key == Qt::Key_Enter || key == Qt::Key_Space) && m_onTap) {
            // Accepted before the callback, which leads to a rebuild that clears this very cell;
            // nothing of the cell is used afterwards.
            event->accept();
            m_onTap();
            return;
        }
        QWidget::keyPressEvent(event);
    }
    // Accepting the press keeps it from the parents and makes sure the release comes to this cell.
    void mousePressEvent(QMouseEvent* event) override { event->accept(); }
    void mouseReleaseEvent(QMouseEvent* event) override
    {
        event->accept();
        // A press that is dragged off the cell and let go outside picks nothing.
        if (event->button() == Qt::LeftButton && rect().contains(event->pos()) && m_onTap)
            m_onTap();
    }
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        const bool dark = AppTheme::isDark(this);
        // The box is a square of at most 44, with a pixel free on each side: a 60 by 48 cell gives
        // 44, a 36 by 48 one gives 34.
        const qreal side = qMin<qreal>(44, qMin(width(), height()) - 2);
        const QRectF box(QRectF(rect()).center().x() - side / 2, QRectF(rect()).center().y() - side / 2, side,
                         side);
        QColor number = DeskPalette::text(dark);
        // On the dark surface, the accent's text tone: the brand blue reads under 3:1 there.
        QColor dot = DeskPalette::accentText(dark);
        // Selection is tested first, so today loses its border and tint while it is the selected
        // day.
        if (m_selected) {
            painter.setPen(Qt::NoPen);
            painter.setBrush(kBlue);
            painter.drawRoundedRect(box, 12, 12);
            number = dot = Qt::white;
        } else if (m_today) {
            painter.setPen(QPen(kBlue, 1));
            painter.setBrush(withOpacity(kBlue, 0.10));
            // Moved in by half the pen's width, so the 1-pixel border stays inside the box and
            // falls on whole pixels.
            painter.drawRoundedRect(box.adjusted(0.5, 0.5, -0.5, -0.5), 12, 12);
            number = DeskPalette::accentText(dark);
        }
        painter.setFont(AppFonts::text(14, m_selected || m_today ? 700 : 500));
        painter.setPen(number);
        // Number and dot are placed as shares of the side. At 44 the number takes 7.9 to 27.7 from
        // the top and the dot is centred at 33.4, so they do not touch.
        const QRectF numberBox(box.left(), box.top() + side * 0.18, box.width(), side * 0.45);
        painter.drawText(numberBox, Qt::AlignCenter, QString::number(m_day.day()));
        if (m_dot) {
            painter.setPen(Qt::NoPen);
            painter.setBrush(dot);
            painter.drawEllipse(QPointF(box.center().x(), box.top() + side * 0.76), 2.5, 2.5);
        }
    }

  private:
    QDate m_day;
    bool m_selected;
    bool m_today;
    bool m_dot;
    std::function<void()> m_onTap;
};

// The rounded tile of a summary row: the glyph in its accent on a tint of it.
class SummaryIconTile : public QWidget {
  public:
    SummaryIconTile(const QString& icon, const QColor& accent) : m_icon(icon), m_accent(accent)
    {
        setFixedSize(32, 32);
    }

  protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(Qt::NoPen);
        painter.setBrush(withOpacity(m_accent, 0.15));
        painter.drawRoundedRect(QRectF(rect()), 9, 9);
        // 7 off each side of the 32-pixel tile leaves 18, the size asked for the glyph.
        MaterialIcons::paint(painter, QRectF(rect()).adjusted(7, 7, -7, -7), m_icon, m_accent, 18);
    }

  private:
    QString m_icon;
    QColor m_accent;
};
} // namespace

CalendarSheet::CalendarSheet(TransactionListScreen* screen, QWidget* parent)
    : QWidget(parent), m_screen(screen)
{
    setObjectName(QStringLiteral("calendarSheet"));
    const bool french = ProviderContainer::current().read(localizationProvider) == AppLanguage::french;
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(20, 14, 14, 16);
    column->setSpacing(8);
    auto* head = new QHBoxLayout;
    // The stretch gives the title all spare width and pushes the close button to the right edge.
    head->addWidget(new DeskLabel(zelkText(french, QStringLiteral("calendar")), DeskTextStyle(17, 700)), 1);
    auto* close = new DeskPlainIconButton(QStringLiteral("close"), 20, 32);
    close->setObjectName(QStringLiteral("calendarClose"));
    connect(close, &QAbstractButton::clicked, this, [this] {
        // Looked up at the click, since the sheet may not be inside a navigator yet while it is
        // being built.
        if (PageNavigator* navigator = PageNavigator::of(this))
            navigator->maybePop();
    });
    head->addWidget(close);
    column->addLayout(head);
    auto* body = new QWidget;
    m_body = new QVBoxLayout(body);
    m_body->setContentsMargins(0, 0, 6, 0);
    m_body->setSpacing(8);
    // Only the body scrolls; the title and the close button stay in view.
    column->addWidget(new PlainScrollArea(body), 1);
    // The totals pick the theme's colours as they are built.
    connect(&ThemeFollow::instance(), &ThemeFollow::switched, this, &CalendarSheet::rebuild);
    rebuild();
}

// Remakes all that lies under the title row from the screen's current answers. It is called for
// the first fill, after each page or pick, and on a theme switch, so it must not assume an empty
// body.
void CalendarSheet::rebuild()
{
    // The control that had the focus gets it back in the rebuilt sheet.
    const QWidget* focused = QApplication::focusWidget();
    // The name is kept rather than the pointer, as the widget itself is about to be replaced. It
    // is empty when the focus lies outside the sheet, so a theme switch does not pull the focus
    // in.
    const QString focusedName = focused && isAncestorOf(focused) ? focused->objectName() : QString();
    clearLayout(m_body);
    // Without a screen there is nothing to ask, and the body stays empty.
    if (!m_screen)
        return;
    const bool french = ProviderContainer::current().read(localizationProvider) == AppLanguage::french;
    addMonthRow(french);
    addGrid(french);
    m_body->addWidget(new Hairline);
    addSummary(french);
    m_body->addStretch(1);
    showNewChildren(m_body->parentWidget());
    // The sheet is the timer's context, so the call is dropped if the sheet is destroyed before it
    // runs.
    if (!focusedName.isEmpty()) {
        // The old controls leave at the next event round; the focus goes to their successor.
        QTimer::singleShot(0, this, [this, focusedName] {
            QWidget* again = nullptr;
            // Hidden widgets of the same name are passed over, and the last visible one wins. The
            // name "calendarDay31" finds no one in a shorter month, and the focus then goes to the
            // sheet's first control.
            for (QWidget* w : findChildren<QWidget*>(focusedName))
                again = w->isVisible() ? w : again;
            if (again)
                again->setFocus(Qt::TabFocusReason);
            else
                DeskKeyboard::focusFirst(this);
        });
    }
}

void CalendarSheet::addMonthRow(bool french)
{
    auto* line = new QHBoxLayout;
    auto* previous = new DeskPlainIconButton(QStringLiteral("chevron_left"), 22, 32);
    previous->setObjectName(QStringLiteral("calendarPrevious"));
    connect(previous, &QAbstractButton::clicked, this, [this] { page(-1); });
    auto* next = new DeskPlainIconButton(QStringLiteral("chevron_right"), 22, 32);
    next->setObjectName(QStringLiteral("calendarNext"));
    connect(next, &QAbstractButton::clicked, this, [this] { page(1); });
    // Month names follow the language chosen in the application, not the system's.
    const QLocale locale(french ? QLocale::French : QLocale::English);
    auto* month =
        new DeskLabel(capitalized(locale.toString(m_screen->calendarMonth(), QStringLiteral("MMMM yyyy"))),
                      DeskTextStyle(15, 700));
    month->setObjectName(QStringLiteral("calendarMonth"));
    month->setAlignment(Qt::AlignCenter);
    line->addWidget(previous);
    // The label takes the width between two buttons of the same size, which keeps the month
    // centred.
    line->addWidget(month, 1);
    line->addWidget(next);
    m_body->addLayout(line);
}

void CalendarSheet::addGrid(bool french)
{
    auto* grid = new QWidget;
    auto* cells = new QGridLayout(grid);
    cells->setContentsMargins(0, 0, 0, 0);
    cells->setHorizontalSpacing(4);
    cells->setVerticalSpacing(2);
    // Weeks start on Monday. This order has to agree with calendarCells, whose entries are laid
    // out from the same first column.
    const QStringList days = french ? QStringList{"Lun", "Mar", "Mer", "Jeu", "Ven", "Sam", "Dim"}
                                    : QStringList{"Mon", "Tue", "Wed", "Thu", "Fri", "Sat", "Sun"};
    for (int i = 0; i < 7; ++i) {
        auto* label = new DeskLabel(days[i], DeskTextStyle(12, 600, DeskTextTone::muted));
        label->setAlignment(Qt::AlignCenter);
        cells->addWidget(label, 0, i);
        cells->setColumnStretch(i, 1);
    }
    // An entry without a date is a blank place in the grid.
    const QList<std::optional<QDate>> shown = m_screen->calendarCells();
    const QDate selected = m_screen->calendarDay();
    const QDate today = historyNow().date();
    for (int i = 0; i < shown.size(); ++i) {
        // The blank is skipped but still counted in `i`, so the days after it keep their columns.
        if (!shown[i])
            continue;
        const QDate day = *shown[i];
        // The callback holds its own copy of the day, as it runs long after this loop has ended.
        auto* cell = new CalendarSheetDay(day, day == selected, day == today,
                                          m_screen->hasTransactionsOn(day), [this, day] { pick(day); });
        DeskKeyboard::markSelectedChoice(cell, day == selected);
        // Row 0 holds the weekday names. Entry 9, for instance, goes to row 1 + 9 / 7 = 2 and
        // column 9 % 7 = 2, under Wednesday.
        cells->addWidget(cell, 1 + i / 7, i % 7);
    }
    DeskKeyboard::markChoiceList(grid, false);
    m_body->addWidget(grid);
}

// Adds the heading and one row per kind of total. Revenues and expenses are shown even when they
// are empty; internal transfers only when the screen returns a value for them.
void CalendarSheet::addSummary(bool french)
{
    auto* heading = new DeskLabel(m_screen->calendarHeading(),
                                  DeskTextStyle(12, 700, DeskTextTone::muted, QColor(), 0.6));
    heading->setObjectName(QStringLiteral("calendarHeading"));
    m_body->addWidget(heading);
    const bool dark = AppTheme::isDark(this);
    const QColor green(0xFF22C55E);
    const QColor red(0xFFEF4444);
    const QColor blue(0xFF3B82F6);
    // The tile keeps one green, while the amount takes a lighter green on a dark surface and a
    // darker one on a light surface. The other rows use a single colour for both.
    addSummaryRow(zelkText(french, QStringLiteral("revenues")), m_screen->calendarRevenues(),
                  QStringLiteral("arrow_downward"), green, dark ? QColor(0xFF4ADE80) : QColor(0xFF15803D));
    addSummaryRow(zelkText(french, QStringLiteral("expenses")), m_screen->calendarExpenses(),
                  QStringLiteral("arrow_upward"), red, red);
    if (const auto internal = m_screen->calendarInternalTransfers())
        addSummaryRow(french ? QStringLiteral("Transferts internes") : QStringLiteral("Internal transfers"),
                      *internal, QStringLiteral("swap_horiz"), blue, blue);
}

// Lays out one total on a three-column grid: tile, label, amount. A single currency fits on the
// label's line; several get a line each below it.
void CalendarSheet::addSummaryRow(const QString& label, const CurrencyTotals& totals, const QString& icon,
                                  const QColor& accent, const QColor& amountColor)
{
    const DeskTextStyle amountStyle(14, 700, DeskTextTone::text, amountColor);
    auto* row = new QWidget;
    row->setObjectName(QStringLiteral("calendarSummaryRow"));
    row->setAccessibleName(label);
    auto* grid = new QGridLayout(row);
    grid->setContentsMargins(0, 4, 0, 4);
    grid->setHorizontalSpacing(12);
    grid->setVerticalSpacing(4);
    grid->addWidget(new SummaryIconTile(icon, accent), 0, 0, Qt::AlignVCenter);
    grid->addWidget(new DeskLabel(label, DeskTextStyle(14, 600)), 0, 1);
    grid->setColumnStretch(1, 1);
    // Called only inside this method, so capturing by reference is enough.
    const auto amount = [&](const QString& currency, double total, bool withCode) {
        const QString code = withCode ? u' ' + currency : QString();
        auto* value = new AmountText(QString(), amountStyle);
        // The masked text carries the same code as the real one, so a hidden amount still tells
        // its currency.
        value->setAmount(formatZelkAmount(currency, total) + code, kAmountMask + code);
        value->setObjectName(QStringLiteral("calendarAmount"));
        value->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        return value;
    };
    if (totals.size() <= 1) {
        // An empty total is shown as zero in MGA, so the row never lacks an amount.
        const QString currency = totals.isEmpty() ? QStringLiteral("MGA") : totals.front().first;
        grid->addWidget(amount(currency, totals.isEmpty() ? 0 : totals.front().second, true), 0, 2);
    } else {
        // One line per currency under the label: the code on the left, the amount on the right.
        for (int i = 0; i < totals.size(); ++i) {
            // With two currencies, the codes fill rows 1 and 2 of the label's column and the
            // amounts the column beside it; row 0 keeps only the tile and the label.
            auto* code = new DeskLabel(totals[i].first, DeskTextStyle(12, 500, DeskTextTone::muted));
            code->setObjectName(QStringLiteral("calendarCurrency"));
            grid->addWidget(code, 1 + i, 1);
            // No code in the amount here, as it already stands at the left of the line.
            grid->addWidget(amount(totals[i].first, totals[i].second, false), 1 + i, 2);
        }
    }
    m_body->addWidget(row);
}

void CalendarSheet::page(int delta)
{
    // The screen moves its own month first; the rebuild then reads the new one. A delta of -1 goes
    // back, 1 goes forward.
    if (m_screen)
        m_screen->pageCalendar(delta);
    rebuild();
}

void CalendarSheet::pick(const QDate& day)
{
    // `day` refers to the copy held by the tapped cell's callback, so it has to be used before the
    // rebuild clears that cell.
    if (m_screen)
        m_screen->selectCalendarDay(day);
    rebuild();
}
