/*
 * Shows one month as a fixed set of day cells under a headline and two chevrons, and hands the
 * confirmed day or period to the page navigator. The dialog holds all the state: the picked
 * moment, the displayed month and the two ends of a period. select() and changeMonth() alter it
 * and then call refresh(), which derives each cell, text and chevron from it again, so no widget
 * keeps a choice of its own. The constructor ends with retranslate(), which also refreshes, and a
 * language change takes the same path. Two small painted widgets add the motion, a cross-fading
 * headline and an overlay that slides the months.
 */
#include "ui/widgets/calendar_picker_dialog.h"

#include "core/platform/clock.h"
#include "core/platform/platform_registry.h"
#include "core/utils/date_pattern.h"
#include "ui/kit/desk_focus_ring.h"
#include "ui/kit/desk_keyboard.h"
#include "ui/kit/desk_label.h"
#include "ui/kit/desk_palette.h"
#include "ui/theme/app_fonts.h"
#include "ui/theme/app_theme.h"
#include "ui/theme/color_opacity.h"
#include "ui/theme/material_icons.h"
#include "ui/theme/motion.h"
#include "ui/widgets/calendar_day_cell.h"
#include "ui/widgets/dialog_button.h"
#include "ui/widgets/dialog_layer.h"
#include "ui/widgets/page_navigator.h"
#include "ui/widgets/ui_language.h"

#include <QAbstractButton>
#include <QEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QPainter>
#include <QVBoxLayout>
#include <QVariantAnimation>

namespace {
QDate today()
{
    // The platform's clock decides which day is today, in its own time zone: at 23:30 UTC a zone
    // two hours ahead is already on the next day. Without a clock the system's local date stands
    // in.
    const Clock* clock = Platform::current().clock.get();
    return clock ? clock->now().toTimeZone(clock->timeZone()).date() : QDate::currentDate();
}

QDate firstOfMonth(const QDate& date)
{
    // Months are compared and stepped by their first day, so two dates of one month give equal
    // values here.
    return QDate(date.year(), date.month(), 1);
}

// A 36 px round button with a chevron; disabled, the chevron fades to 20 % and clicks do nothing.
class NavButton : public QAbstractButton {
  public:
    explicit NavButton(const QString& icon) : m_icon(icon)
    {
        setFixedSize(36, 36);
        // Half of the 36 px side, so the focus ring is a circle around the disc.
        DeskFocusRing::setRadius(this, 18);
        setCursor(Qt::PointingHandCursor);
        // Reached with Tab only; a click on a chevron does not take the focus away from the days.
        setFocusPolicy(Qt::TabFocus);
    }

  protected:
    void paintEvent(QPaintEvent*) override
    {
        const bool dark = AppTheme::isDark(this);
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(Qt::NoPen);
        painter.setBrush(dark ? QColor(0xFF111111) : withOpacity(DeskPalette::accent(), 0.08));
        // The half-pixel inset keeps the antialiased edge inside the widget, where it would
        // otherwise be cut flat.
        painter.drawEllipse(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5));
        const QColor chevron = dark ? QColor(Qt::white) : DeskPalette::accent();
        MaterialIcons::paint(painter, rect(), m_icon, withOpacity(chevron, isEnabled() ? 1 : 0.2), 22);
    }

  private:
    QString m_icon;
};
} // namespace

// The headline: a change of text cross-fades.
class CalendarPickerDialog::Headline : public QWidget {
  public:
    explicit Headline(qreal size) : m_animation(new QVariantAnimation(this))
    {
        setFont(AppFonts::text(size, 700));
        setFixedHeight(QFontMetrics(font()).height() + 2);
        // The width comes from the column and not from the text, so a long headline is elided in
        // paintEvent() rather than widening the dialog.
        setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);
        m_animation->setDuration(kHeadlineFadeMs);
        m_animation->setStartValue(0.0);
        m_animation->setEndValue(1.0);
        connect(m_animation, &QVariantAnimation::valueChanged, this, [this](const QVariant& v) {
            m_t = v.toReal();
            update();
        });
    }
    QString text() const { return m_text; }
    void setText(const QString& text)
    {
        // refresh() sets the headline on every change, also when only the month moved; an equal
        // text must not start a fade.
        if (text == m_text)
            return;
        m_previous = m_text;
        m_text = text;
        setAccessibleName(text);
        // The constructor sets the first text while the widget is hidden and with no previous one,
        // so it appears at once. Reduced motion takes the same branch.
        if (isVisible() && !Motion::reduced() && !m_previous.isEmpty()) {
            m_t = 0;
            m_animation->start();
        } else {
            m_t = 1;
        }
        update();
    }

  protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.setPen(DeskPalette::text(AppTheme::isDark(this)));
        const auto draw = [&](const QString& text, qreal opacity) {
            painter.setOpacity(opacity);
            painter.drawText(rect(), Qt::AlignLeft | Qt::AlignVCenter,
                             fontMetrics().elidedText(text, Qt::ElideRight, width()));
        };
        // The two opacities add up to 1: a quarter of the way through, the old text is drawn at
        // 0.75 and the new one at 0.25. Once m_t is 1 only the new text is painted.
        if (m_t < 1)
            draw(m_previous, 1 - m_t);
        draw(m_text, m_t);
    }

  private:
    QString m_text;
    QString m_previous;
    qreal m_t = 1;
    QVariantAnimation* m_animation;
};

// The change of month: the old grid slides out and fades while the new one comes in from the side of travel.
class CalendarPickerDialog::MonthSwap : public QWidget {
  public:
    // A child of the grid that lies over the cells without being in their layout. It paints two
    // still pictures, while the real cells beneath already show the new month.
    explicit MonthSwap(QWidget* grid) : QWidget(grid), m_animation(new QVariantAnimation(this))
    {
        // Clicks pass through to the cells below, so a day of the new month can be picked before
        // the slide has ended.
        setAttribute(Qt::WA_TransparentForMouseEvents);
        hide();
        m_animation->setDuration(kMonthSwapMs);
        m_animation->setStartValue(0.0);
        m_animation->setEndValue(1.0);
        m_animation->setEasingCurve(QEasingCurve::OutCubic);
        connect(m_animation, &QVariantAnimation::valueChanged, this, [this](const QVariant& v) {
            m_t = v.toReal();
            update();
        });
        // Hiding uncovers the live cells, which look like the last frame.
        connect(m_animation, &QVariantAnimation::finished, this, &QWidget::hide);
    }
    void play(const QPixmap& before, const QPixmap& after, int direction, QColor base)
    {
        m_before = before;
        m_after = after;
        m_direction = direction;
        m_base = base;
        m_t = 0;
        // No layout sizes this overlay, so it takes the grid's present size at each run.
        setGeometry(parentWidget()->rect());
        show();
        raise();
        // start() does nothing on a running animation; stopping first makes a quick second change
        // of month begin again from 0. stop() does not emit finished, so the overlay stays shown.
        m_animation->stop();
        m_animation->start();
    }

  protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        // The opaque base hides the live cells, which would otherwise show through the half-faded
        // pictures.
        painter.fillRect(rect(), m_base);
        // The travel is 15 % of the width. At 360 px that is 54 px: going forward, the old month
        // moves from 0 to -54 while the new one moves from 54 to 0; going back, the signs turn.
        const qreal shift = 0.15 * width();
        painter.setOpacity(1 - m_t);
        painter.drawPixmap(QPointF(-m_direction * shift * m_t, 0), m_before);
        painter.setOpacity(m_t);
        painter.drawPixmap(QPointF(m_direction * shift * (1 - m_t), 0), m_after);
    }

  private:
    QPixmap m_before;
    QPixmap m_after;
    int m_direction = 1;
    QColor m_base;
    qreal m_t = 1;
    QVariantAnimation* m_animation;
};

QList<QDate> CalendarPickerDialog::gridDays(const QDate& month)
{
    const QDate first = firstOfMonth(month);
    // dayOfWeek() is 1 for Monday, so the list starts with that many invalid dates less one. A
    // month of 31 days starting on a Wednesday gets 2 blanks, its days, then 9 blanks to reach 42.
    // The longest case, 6 blanks and 31 days, makes 37 and still fits.
    QList<QDate> days(first.dayOfWeek() - 1);
    for (int day = 1; day <= first.daysInMonth(); ++day)
        days.append(QDate(first.year(), first.month(), day));
    while (days.size() < kCells)
        days.append(QDate());
    return days;
}

// The initialisers read m_spec because the parameter has been moved from, which needs m_spec
// declared before the members that use it. m_grid must likewise come before m_swap, which is
// created as its child. Widgets made here without a parent get one when their layout is attached.
CalendarPickerDialog::CalendarPickerDialog(Spec spec, QWidget* parent)
    : DialogPanel(20, parent), m_spec(std::move(spec)), m_selected(m_spec.initialDate),
      m_first(m_spec.firstDate.date()), m_last(m_spec.lastDate.date()),
      m_title(new DeskLabel(QString(), {13, 500, DeskTextTone::muted})),
      m_headline(new Headline(isPeriodMode() ? 18 : 22)), m_monthLine(new DeskLabel(QString(), {15, 600})),
      m_back(new NavButton(QStringLiteral("chevron_left"))),
      m_forward(new NavButton(QStringLiteral("chevron_right"))), m_grid(new QWidget),
      m_swap(new MonthSwap(m_grid)), m_cancel(new DialogButton(DialogButton::Kind::Text, QString())),
      m_confirm(new DialogButton(DialogButton::Kind::Filled, QString()))
{
    setObjectName(QStringLiteral("calendarPickerDialog"));
    // In period mode the end day replaces the initial date, so the dialog opens on the month where
    // the period ends.
    if (m_spec.initialRange) {
        m_rangeStart = m_spec.initialRange->start;
        m_rangeEnd = m_spec.initialRange->end;
        m_selected = QDateTime(*m_rangeEnd, m_selected.isValid() ? m_selected.time() : QTime(0, 0));
    }
    m_month = firstOfMonth(m_selected.date());

    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(20, 20, 20, 16);
    column->setSpacing(0);
    column->addWidget(m_title);
    column->addSpacing(4);
    column->addWidget(m_headline);
    column->addSpacing(14);
    auto* monthRow = new QHBoxLayout;
    monthRow->setSpacing(8);
    m_monthLine->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);
    monthRow->addWidget(m_monthLine, 1);
    monthRow->addWidget(m_back);
    monthRow->addWidget(m_forward);
    column->addLayout(monthRow);
    column->addSpacing(10);
    auto* weekdays = new QHBoxLayout;
    weekdays->setSpacing(0);
    // The labels stay empty until retranslate() fills them. Equal stretch and no spacing line them
    // up with the seven columns of days.
    for (int i = 0; i < 7; ++i) {
        auto* label = new DeskLabel(QString(), {12, 600, DeskTextTone::muted});
        label->setAlignment(Qt::AlignCenter);
        label->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);
        weekdays->addWidget(label, 1);
        m_weekdays.append(label);
    }
    column->addLayout(weekdays);
    column->addSpacing(6);
    auto* grid = new QGridLayout(m_grid);
    grid->setContentsMargins(0, 0, 0, 0);
    grid->setHorizontalSpacing(0);
    grid->setVerticalSpacing(4);
    // The cells are created once and reused for every month; only their state changes. Index 9
    // lands in row 1, column 2, a Wednesday.
    for (int i = 0; i < kCells; ++i) {
        auto* cell = new CalendarDayCell([this](QDate day) { select(day); });
        grid->addWidget(cell, i / 7, i % 7);
        m_cells.append(cell);
    }
    // The days move with the arrows; the dialog opens on the picked one, and Enter on it confirms.
    DeskKeyboard::markChoiceList(m_grid, false);
    DeskKeyboard::markMainAction(m_confirm);
    column->addWidget(m_grid);
    column->addSpacing(16);
    auto* buttons = new QHBoxLayout;
    buttons->setSpacing(8);
    buttons->addWidget(m_cancel, 1);
    buttons->addWidget(m_confirm, 2);
    column->addLayout(buttons);

    connect(m_back, &QAbstractButton::clicked, this, [this] { changeMonth(-1); });
    connect(m_forward, &QAbstractButton::clicked, this, [this] { changeMonth(1); });
    connect(m_cancel, &QAbstractButton::clicked, this, [this] {
        if (PageNavigator* navigator = PageNavigator::of(this))
            navigator->pop();
    });
    connect(m_confirm, &QAbstractButton::clicked, this, &CalendarPickerDialog::confirm);
    // Must come last: it writes to the labels, buttons and cells built above, and its refresh()
    // gives them their first content.
    retranslate();
}

QSize CalendarPickerDialog::sizeHint() const
{
    return {400, heightForWidth(400)};
}

bool CalendarPickerDialog::canGoBack() const
{
    // Compared by month, not by day: with a span starting on 15 March, April can go back to March,
    // and March cannot go further although its first days lie before the span.
    return m_month > firstOfMonth(m_first);
}

bool CalendarPickerDialog::canGoForward() const
{
    return m_month < firstOfMonth(m_last);
}

QString CalendarPickerDialog::titleText() const
{
    if (!m_spec.title.isEmpty())
        return m_spec.title;
    return UiLanguage::text(isPeriodMode() ? QStringLiteral("select_a_period")
                                           : QStringLiteral("pick_a_date"));
}

QString CalendarPickerDialog::headline() const
{
    const QLocale locale = UiLanguage::locale();
    // Locales such as French write day and month names in lower case, so the first letter is
    // raised for the headline.
    if (!isPeriodMode())
        return capitalizeFirst(formatDatePattern(
            m_selected.date(), UiLanguage::text(QStringLiteral("eee_mmmm_d_yyyy")), locale));
    const QString pattern = UiLanguage::text(QStringLiteral("mmm_d_yyyy"));
    const QString start = m_rangeStart ? formatDatePattern(*m_rangeStart, pattern, locale) : QString();
    // While the period has only a start, a translated word holds the place of the end day.
    const QString end = m_rangeEnd ? formatDatePattern(*m_rangeEnd, pattern, locale)
                                   : UiLanguage::text(QStringLiteral("end"));
    return start + QStringLiteral("  →  ") + end;
}

QString CalendarPickerDialog::monthLine() const
{
    return capitalizeFirst(UiLanguage::locale().toString(m_month, QStringLiteral("MMMM yyyy")));
}

CalendarDayCell* CalendarPickerDialog::cellFor(const QDate& day) const
{
    for (CalendarDayCell* cell : m_cells) {
        if (cell->state().date == day)
            return cell;
    }
    return nullptr;
}

void CalendarPickerDialog::select(const QDate& day)
{
    // Checked here as well as in the cells, since select() is public and can be called with any
    // date.
    if (!day.isValid() || day < m_first || day > m_last)
        return;
    if (!isPeriodMode()) {
        // Only the day changes; the hour and minute carry over and the seconds drop, so 14:35:20
        // becomes 14:35:00 on the new day.
        const QTime time = m_selected.time();
        m_selected.setDate(day);
        m_selected.setTime(QTime(time.hour(), time.minute()));
    } else if (m_rangeStart && !m_rangeEnd && day >= *m_rangeStart) {
        m_rangeEnd = day;
    } else {
        m_rangeStart = day;
        m_rangeEnd.reset();
    }
    refresh();
}

void CalendarPickerDialog::changeMonth(int step)
{
    if ((step < 0 && !canGoBack()) || (step > 0 && !canGoForward()))
        return;
    const bool animate = m_grid->isVisible() && !Motion::reduced();
    // The old month has to be captured before refresh() rewrites the cells, and the new one after
    // it. Nothing is captured when the grid is hidden or motion is reduced.
    const QPixmap before = animate ? m_grid->grab() : QPixmap();
    m_slideDirection = step;
    m_month = m_month.addMonths(step);
    refresh();
    if (animate)
        m_swap->play(before, m_grid->grab(), m_slideDirection,
                     DialogPanel::fill(isDarkSurface()));
}

void CalendarPickerDialog::confirm()
{
    PageNavigator* navigator = PageNavigator::of(this);
    if (!isPeriodMode()) {
        // Copied before the callback runs, so the callback and the navigator receive the same
        // moment.
        const QDateTime chosen = m_selected;
        if (m_spec.onDateSelected)
            m_spec.onDateSelected(chosen);
        if (navigator)
            navigator->pop(QVariant::fromValue(chosen));
        return;
    }
    if (!m_rangeStart)
        return;
    // An open end counts as the start day, so confirming after a single tap returns a one-day
    // period. onDateSelected is not called in this mode.
    const DateRange period{*m_rangeStart, m_rangeEnd.value_or(*m_rangeStart)};
    if (navigator)
        navigator->pop(QVariant::fromValue(period));
}

void CalendarPickerDialog::refresh()
{
    const QDate now = today();
    // The band needs both ends. A period without an end yet has none, and neither has a single
    // date without rangeStart. With rangeStart on 3 and the pick on 10, days 3 to 10 are shaded
    // but only 10 is picked; a pick before 3 shades nothing.
    std::optional<QDate> shadeFrom;
    std::optional<QDate> shadeTo;
    if (isPeriodMode()) {
        shadeFrom = m_rangeStart;
        shadeTo = m_rangeEnd;
    } else {
        if (m_spec.rangeStart)
            shadeFrom = *m_spec.rangeStart;
        shadeTo = m_selected.date();
    }
    const QList<QDate> days = gridDays(m_month);
    for (int i = 0; i < kCells; ++i) {
        const QDate& day = days[i];
        CalendarDayCell::State state;
        state.date = day;
        // Blank cells keep the default flags, so they are never marked as picked, today or shaded.
        if (day.isValid()) {
            state.isPicked =
                isPeriodMode() ? (day == m_rangeStart || day == m_rangeEnd) : day == m_selected.date();
            state.isToday = day == now;
            state.isDisabled = day < m_first || day > m_last;
            state.inRange = shadeFrom && shadeTo && day >= *shadeFrom && day <= *shadeTo;
            state.isRangeStart = shadeFrom && day == *shadeFrom;
            state.isRangeEnd = shadeTo && day == *shadeTo;
        }
        m_cells[i]->setState(state);
    }
    m_headline->setText(headline());
    m_monthLine->setText(monthLine());
    m_back->setEnabled(canGoBack());
    m_forward->setEnabled(canGoForward());
}

void CalendarPickerDialog::retranslate()
{
    // Both lists start on Monday, the order gridDays() lays the cells out in.
    static const QStringList french{QStringLiteral("L"), QStringLiteral("M"), QStringLiteral("M"),
                                    QStringLiteral("J"), QStringLiteral("V"), QStringLiteral("S"),
                                    QStringLiteral("D")};
    static const QStringList english{QStringLiteral("M"), QStringLiteral("T"), QStringLiteral("W"),
                                     QStringLiteral("T"), QStringLiteral("F"), QStringLiteral("S"),
                                     QStringLiteral("S")};
    const QStringList& names = UiLanguage::isFrench() ? french : english;
    for (int i = 0; i < 7; ++i)
        m_weekdays[i]->setText(names[i]);
    m_title->setText(titleText());
    m_cancel->setText(UiLanguage::text(QStringLiteral("cancel_2")));
    m_confirm->setText(UiLanguage::text(QStringLiteral("confirm")));
    // The headline and the month line depend on the language too, and refresh() is what writes
    // them.
    refresh();
}

void CalendarPickerDialog::changeEvent(QEvent* event)
{
    if (event->type() == QEvent::LanguageChange)
        retranslate();
    DialogPanel::changeEvent(event);
}

QCoro::Task<std::optional<QDateTime>>
showCalendarPickerDialog(QWidget* context, const QDateTime& firstDate, const QDateTime& initialDate,
                         const QDateTime& lastDate, const QString& title, std::optional<QDate> rangeStart)
{
    // The values follow the order of Spec's fields, initial date first, which differs from the
    // order of this function's parameters. The callback is empty because the result travels
    // through the navigator.
    CalendarPickerDialog::Spec spec{initialDate, firstDate,  lastDate,    [](const QDateTime&) {},
                                    title,       rangeStart, std::nullopt};
    // QDateTime is the type confirm() wraps for the navigator in one-date mode; the period variant
    // below uses DateRange in the same way.
    return showAppDialog<QDateTime>([spec] { return new CalendarPickerDialog(spec); }, context);
}

QCoro::Task<std::optional<DateRange>>
showCalendarRangePickerDialog(QWidget* context, const QDateTime& firstDate, const DateRange& initialRange,
                              const QDateTime& lastDate, const QString& title)
{
    // Passing initialRange is what turns on period mode. The end day at midnight serves as the
    // initial date.
    CalendarPickerDialog::Spec spec{QDateTime(initialRange.end, QTime(0, 0)),
                                    firstDate,
                                    lastDate,
                                    [](const QDateTime&) {},
                                    title,
                                    std::nullopt,
                                    initialRange};
    return showAppDialog<DateRange>([spec] { return new CalendarPickerDialog(spec); }, context);
}
