/*
 * Asks the user for a recap period through sheets and turns the answer into a small JSON request.
 * showRecapMenu() awaits the menu sheet, which yields a key; day, week and month become a request
 * at once, while the two other keys open a second picker for a month or a range. The sheets return
 * their choice by popping a value from the PageNavigator around them, and its type must be the one
 * the coroutine awaits. Cancelling at either step, or losing the context widget meanwhile, ends
 * with no request.
 */
#include "features/ask_zelk/widgets/recap_menu.h"

#include "core/platform/clock.h"
#include "core/platform/platform_registry.h"
#include "features/ask_zelk/widgets/chat_pressable.h"
#include "ui/kit/desk_focus_ring.h"
#include "ui/kit/desk_glyph.h"
#include "ui/kit/desk_keyboard.h"
#include "ui/kit/desk_label.h"
#include "ui/theme/material_icons.h"
#include "ui/widgets/calendar_picker_dialog.h"
#include "ui/widgets/page_navigator.h"
#include "ui/widgets/zelk_sheet.h"
#include "ui/widgets/zelk_snack_bar.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QPointer>
#include <QToolButton>
#include <QVBoxLayout>

namespace {
// The lower limit of both the year arrows and the range calendar.
constexpr int kFirstYear = 2020;
// Compared with the difference between the two days, so a range may hold 731 days when both ends
// are counted.
constexpr int kLongestRangeDays = 730;

QString pick(bool french, const char* fr, const char* en)
{
    return QString::fromUtf8(french ? fr : en);
}

QDate today()
{
    const auto& clock = Platform::current().clock;
    // The instant is moved to the clock's time zone before the day is taken: 22:30 UTC is already
    // the next day in a zone three hours ahead. Without a registered clock the system's date is
    // used.
    return clock ? clock->now().toTimeZone(clock->timeZone()).date() : QDate::currentDate();
}

// The type inside the value matters: the menu sends a QString and the month picker a QDate,
// matching the showZelkSheet<> calls below. Outside a navigator the call does nothing.
void closeWith(QWidget* content, const QVariant& value)
{
    if (PageNavigator* navigator = PageNavigator::of(content))
        navigator->pop(value);
}

// The frame of the menu's sheets: a handle, the title and the subtitle.
QVBoxLayout* sheetFrame(QWidget* sheet, const QString& title, const QString& subtitle)
{
    // Installed on the sheet, which owns it; the caller adds its own content below through the
    // returned pointer.
    auto* column = new QVBoxLayout(sheet);
    column->setContentsMargins(20, 10, 20, 20);
    column->setSpacing(6);
    auto* handle = new QWidget;
    handle->setFixedSize(36, 4);
    handle->setStyleSheet(QStringLiteral("background: rgba(128,128,128,0.35); border-radius: 2px;"));
    column->addWidget(handle, 0, Qt::AlignHCenter);
    column->addSpacing(8);
    auto* titleLabel = new DeskLabel(title, DeskTextStyle(18, 700, DeskTextTone::text));
    titleLabel->setObjectName(QStringLiteral("sheetTitle"));
    column->addWidget(titleLabel);
    // The month picker passes an empty subtitle and gets no blank line for it.
    if (!subtitle.isEmpty()) {
        auto* sub = new DeskLabel(subtitle, DeskTextStyle(13, 400, DeskTextTone::muted));
        sub->setWrap(true);
        column->addWidget(sub);
    }
    column->addSpacing(8);
    return column;
}
} // namespace

// Month and day are padded to two digits, so 5 March 2024 gives "2024-03-05", independent of the
// interface language.
QString recapIsoDay(const QDate& day)
{
    return QStringLiteral("%1-%2-%3")
        .arg(day.year())
        .arg(day.month(), 2, 10, QLatin1Char('0'))
        .arg(day.day(), 2, 10, QLatin1Char('0'));
}

QJsonObject recapPeriodRequest(const QString& key)
{
    return {{QStringLiteral("period"), key}};
}

// Only the year and the month are read, so another day of the same month gives the same request.
// These two fields distinguish it from the plain "month" request of recapPeriodRequest().
QJsonObject recapMonthRequest(const QDate& firstDay)
{
    return {{QStringLiteral("period"), QStringLiteral("month")},
            {QStringLiteral("year"), firstDay.year()},
            {QStringLiteral("month"), firstDay.month()}};
}

std::optional<QJsonObject> recapRangeRequest(const DateRange& range)
{
    // Validity is tested first because daysTo() returns 0 for an invalid date, which would pass as
    // a short range. From 1 January 2024 to 31 December 2025 is 730 and accepted; one day more is
    // refused.
    if (!range.start.isValid() || !range.end.isValid() || range.start.daysTo(range.end) > kLongestRangeDays)
        return std::nullopt;
    return QJsonObject{{QStringLiteral("period"), QStringLiteral("range")},
                       {QStringLiteral("from"), recapIsoDay(range.start)},
                       {QStringLiteral("to"), recapIsoDay(range.end)}};
}

RecapMenuSheet::RecapMenuSheet(bool french, QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("recapMenuSheet"));
    QVBoxLayout* column = sheetFrame(this, pick(french, "Récap", "Recap"),
                                     pick(french, "Dépenses, revenus et transferts, détaillés par catégorie.",
                                          "Expenses, income and transfers, broken down by category."));
    // The key names the row's widget and is also the value the sheet returns, so a new key needs
    // its own branch in showRecapMenu(), or choosing it gives no request.
    struct Row {
        const char* key;
        const char* icon;
        const char* titleFr;
        const char* titleEn;
        const char* subFr;
        const char* subEn;
    };
    static const Row rows[] = {
        {"day", "today", "Aujourd'hui", "Today", "Comparé à hier", "Compared with yesterday"},
        {"week", "view_week", "Cette semaine", "This week", "Depuis lundi", "Since Monday"},
        {"month", "calendar_month", "Ce mois-ci", "This month", "Depuis le 1er du mois",
         "Since the 1st of the month"},
        {"pick_month", "event_note", "Choisir un mois", "Choose a month", "Un mois passé en entier",
         "A whole past month"},
        {"range", "date_range", "Choisir des dates", "Choose dates", "Du jour de début au jour de fin",
         "From a start day to an end day"},
    };
    // The sheet opens on the first period; the arrows move, Enter or Space chooses.
    auto* list = new QWidget;
    // The rows sit in a widget of their own so that the keyboard's choice list covers them and not
    // the title; the spacing is copied to keep the sheet's rhythm.
    auto* listRows = new QVBoxLayout(list);
    listRows->setContentsMargins(0, 0, 0, 0);
    listRows->setSpacing(column->spacing());
    DeskKeyboard::markChoiceList(list, false);
    column->addWidget(list);
    for (const Row& row : rows) {
        const QString key = QString::fromLatin1(row.key);
        auto* item = new ChatPressable;
        item->setObjectName(QStringLiteral("recap_") + key);
        item->setCursor(Qt::PointingHandCursor);
        // Lets the row take the focus by Tab as well as by click.
        item->setFocusPolicy(Qt::StrongFocus);
        DeskFocusRing::setRadius(item, 10);
        auto* line = new QHBoxLayout(item);
        line->setContentsMargins(0, 8, 0, 8);
        line->setSpacing(12);
        auto* tile = new DeskGlyph(QString::fromLatin1(row.icon), 22, DeskTextTone::accent, 40);
        tile->setStyleSheet(QStringLiteral("background: rgba(10,102,194,0.10); border-radius: 10px;"));
        // Asks Qt to draw the style sheet's background, which a custom widget does not necessarily
        // do by itself.
        tile->setAttribute(Qt::WA_StyledBackground);
        line->addWidget(tile);
        auto* texts = new QVBoxLayout;
        texts->setSpacing(1);
        texts->addWidget(new DeskLabel(pick(french, row.titleFr, row.titleEn), DeskTextStyle(15, 600)));
        texts->addWidget(
            new DeskLabel(pick(french, row.subFr, row.subEn), DeskTextStyle(12.5, 400, DeskTextTone::muted)));
        line->addLayout(texts, 1);
        line->addWidget(new DeskGlyph(QStringLiteral("chevron_right"), 20, DeskTextTone::muted));
        // The key is copied into the callback, since the loop's variable is gone by the time of
        // the click.
        item->onClick = [this, key] { closeWith(this, key); };
        listRows->addWidget(item);
    }
}

// The current day is passed in rather than read here, so the sheet keeps one idea of today for as
// long as it is open. It sets both the year shown first and the last month that can be chosen.
MonthPickerSheet::MonthPickerSheet(bool french, QDate today, QWidget* parent)
    : QWidget(parent), m_french(french), m_today(today), m_year(today.year())
{
    setObjectName(QStringLiteral("monthPickerSheet"));
    QVBoxLayout* column = sheetFrame(this, pick(french, "Choisir un mois", "Choose a month"), {});
    auto* header = new QHBoxLayout;
    auto arrow = [](const QString& name, const QString& icon, const QString& tip) {
        auto* button = new QToolButton;
        button->setObjectName(name);
        button->setToolTip(tip);
        button->setAutoRaise(true);
        button->setIcon(MaterialIcons::icon(icon, QColor(0xFF8E8E93), 22));
        return button;
    };
    m_previous = arrow(QStringLiteral("previousYear"), QStringLiteral("chevron_left"),
                       pick(french, "Année précédente", "Previous year"));
    m_next = arrow(QStringLiteral("nextYear"), QStringLiteral("chevron_right"),
                   pick(french, "Année suivante", "Next year"));
    // Left empty until showYear() fills it at the end of the constructor.
    m_yearLabel = new DeskLabel({}, DeskTextStyle(16, 700));
    m_yearLabel->setObjectName(QStringLiteral("shownYear"));
    m_yearLabel->setAlignment(Qt::AlignCenter);
    header->addWidget(m_previous);
    header->addWidget(m_yearLabel, 1);
    header->addWidget(m_next);
    column->addLayout(header);
    // The arrows need no limit of their own: showYear() clamps the year it is given.
    connect(m_previous, &QToolButton::clicked, this, [this] { showYear(m_year - 1); });
    connect(m_next, &QToolButton::clicked, this, [this] { showYear(m_year + 1); });

    // The months move with the arrows; the sheet opens on the current one.
    auto* months = new QWidget;
    DeskKeyboard::markChoiceList(months, false);
    m_grid = new QGridLayout(months);
    m_grid->setContentsMargins(0, 0, 0, 0);
    m_grid->setSpacing(8);
    static const char* namesFr[] = {"Janvier", "Février", "Mars",      "Avril",   "Mai",      "Juin",
                                    "Juillet", "Août",    "Septembre", "Octobre", "Novembre", "Décembre"};
    static const char* namesEn[] = {"January", "February", "March",     "April",   "May",      "June",
                                    "July",    "August",   "September", "October", "November", "December"};
    for (int month = 1; month <= 12; ++month) {
        auto* button = new QToolButton;
        button->setObjectName(QStringLiteral("month_%1").arg(month));
        button->setText(pick(french, namesFr[month - 1], namesEn[month - 1]));
        button->setMinimumSize(110, 46);
        button->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
        // The month is fixed for each button, but the year is read at the click, so the same
        // twelve buttons serve every year. The answer is the first day of the month.
        connect(button, &QToolButton::clicked, this,
                [this, month] { closeWith(this, QDate(m_year, month, 1)); });
        // Three months to a row: May, month 5, lands in row 1, column 1, both counted from 0.
        m_grid->addWidget(button, (month - 1) / 3, (month - 1) % 3);
        m_months << button;
    }
    column->addWidget(months);
    // Has to come after the loop, because showYear() reaches into m_months for twelve buttons.
    showYear(m_year);
}

QToolButton* MonthPickerSheet::monthButton(int month) const
{
    // The list starts at 0 and months at 1; a month outside 1 to 12 gives null.
    return month >= 1 && month <= 12 ? m_months[month - 1] : nullptr;
}

void MonthPickerSheet::showYear(int year)
{
    // std::clamp needs its upper bound not to be below the lower one, so today must be in 2020 or
    // later. A step past either end stays on the same year.
    m_year = std::clamp(year, kFirstYear, m_today.year());
    m_yearLabel->setText(QString::number(m_year));
    m_previous->setEnabled(m_year > kFirstYear);
    m_next->setEnabled(m_year < m_today.year());
    for (int month = 1; month <= 12; ++month) {
        QToolButton* button = m_months[month - 1];
        // With today in May 2025, the year 2025 highlights May and disables June to December,
        // while 2024 highlights none and enables the whole year.
        const bool current = m_year == m_today.year() && month == m_today.month();
        const bool future = m_year == m_today.year() && month > m_today.month();
        button->setEnabled(!future);
        button->setProperty("highlighted", current);
        DeskKeyboard::markSelectedChoice(button, current);
        // Both looks are written out on each call, because the same button is the current month in
        // one year and an ordinary one in the next.
        button->setStyleSheet(
            current ? QStringLiteral(
                          "QToolButton { background: #0A66C2; color: white; border: none; border-radius: "
                          "10px; font-weight: 600; }")
                    : QStringLiteral(
                          "QToolButton { background: rgba(128,128,128,0.10); border: none; border-radius: "
                          "10px; } QToolButton:disabled { color: rgba(128,128,128,0.45); }"));
    }
}

QCoro::Task<std::optional<QJsonObject>> showRecapMenu(QWidget* context, bool french)
{
    // The context can be destroyed while a sheet is open, so this pointer is checked after each
    // wait before the context is used again.
    QPointer<QWidget> guard(context);
    // A named local stays in the coroutine's frame for the whole wait, unlike a temporary tied to
    // a single expression.
    std::function<QWidget*()> menu = [french] { return new RecapMenuSheet(french); };
    const std::optional<QString> key = co_await showZelkSheet<QString>(menu, context, {.maxWidth = 420});
    if (!key || !guard)
        co_return std::nullopt;
    // These three need no second question, and the request carries just the key; no dates are
    // worked out here.
    if (*key == u"day" || *key == u"week" || *key == u"month")
        co_return recapPeriodRequest(*key);
    // Read once, after the menu closes, so that a picker's limits and its initial choice come from
    // the same day.
    const QDate now = today();
    if (*key == u"pick_month") {
        std::function<QWidget*()> picker = [french, now] { return new MonthPickerSheet(french, now); };
        const std::optional<QDate> month = co_await showZelkSheet<QDate>(picker, context, {.maxWidth = 420});
        if (!month || !guard)
            co_return std::nullopt;
        co_return recapMonthRequest(*month);
    }
    if (*key == u"range") {
        // The calendar runs from 1 January 2020 to today and opens on the current month so far; on
        // the first of a month that is a single day.
        const QDateTime first(QDate(kFirstYear, 1, 1), QTime(0, 0));
        const QDateTime last(now, QTime(0, 0));
        const DateRange initial{QDate(now.year(), now.month(), 1), now};
        const QString title = pick(french, "Choisir les dates du récap", "Choose the recap dates");
        const std::optional<DateRange> range =
            co_await showCalendarRangePickerDialog(context, first, initial, last, title);
        if (!range || !guard)
            co_return std::nullopt;
        // A range that is too long gives no request, like a cancel, but the user is told why. The
        // calendar's limits alone do not prevent this, since they span more than two years once
        // today is past 2022.
        std::optional<QJsonObject> request = recapRangeRequest(*range);
        if (!request)
            ZelkSnackBar::show(context, pick(french, "Choisissez une période de deux ans au plus.",
                                             "Choose a period of two years at most."));
        co_return request;
    }
    // Reached only by a key that none of the branches above knows.
    co_return std::nullopt;
}
