/*
 * Keeps the chosen date as three integers that the day, month and year wheels edit separately, and
 * joins them into a QDate only in confirm(). Wheel items count from 0 but days and months from 1,
 * so handlers add one and jumps subtract one; a year item is an index into m_years. Month and year
 * changes go through updateAvailableDays(), which fits the day list and the day to the new month.
 * Headings, title and month names come from retranslate(), which also runs on a language change.
 */
#include "ui/widgets/custom_date_picker_dialog.h"

#include "ui/kit/desk_label.h"
#include "ui/kit/desk_palette.h"
#include "ui/kit/desk_plain_icon_button.h"
#include "ui/theme/color_opacity.h"
#include "ui/widgets/dialog_button.h"
#include "ui/widgets/page_navigator.h"
#include "ui/theme/app_theme.h"
#include "ui/widgets/ui_language.h"
#include "ui/widgets/wheel_picker.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QPainter>
#include <QVBoxLayout>
#include <algorithm>

namespace {
// The selected item takes the theme's text colour; the others a grey that reads on both surfaces.
WheelPicker::Look wheelLook()
{
    WheelPicker::Look look;
    look.itemHeight = 50;
    look.fontSize = 18;
    look.selectedWeight = 700;
    look.otherColor = QColor(0xFFB0B6BE);
    look.otherWeight = 400;
    return look;
}

// Two-digit labels, "01" to "31" for a count of 31; item i stands for day i + 1.
QStringList dayLabels(int count)
{
    QStringList labels;
    for (int day = 1; day <= count; ++day)
        labels.append(QStringLiteral("%1").arg(day, 2, 10, QLatin1Char('0')));
    return labels;
}

class Line : public QWidget {
  public:
    explicit Line(Qt::Orientation orientation)
    {
        if (orientation == Qt::Horizontal)
            setFixedHeight(1);
        else
            setFixedWidth(1);
    }

  protected:
    void paintEvent(QPaintEvent*) override
    {
        // The colour is looked up at each paint, so a repaint is enough to follow a theme change.
        QPainter(this).fillRect(rect(), DeskPalette::hairline(AppTheme::isDark(this)));
    }
};
} // namespace

// Both lists must stay in calendar order: the index plus one is the month number.
QStringList CustomDatePickerDialog::monthNames(bool french)
{
    if (french)
        return {QStringLiteral("Janvier"), QStringLiteral("Février"),  QStringLiteral("Mars"),
                QStringLiteral("Avril"),   QStringLiteral("Mai"),      QStringLiteral("Juin"),
                QStringLiteral("Juillet"), QStringLiteral("Août"),     QStringLiteral("Septembre"),
                QStringLiteral("Octobre"), QStringLiteral("Novembre"), QStringLiteral("Décembre")};
    return {QStringLiteral("January"), QStringLiteral("February"), QStringLiteral("March"),
            QStringLiteral("April"),   QStringLiteral("May"),      QStringLiteral("June"),
            QStringLiteral("July"),    QStringLiteral("August"),   QStringLiteral("September"),
            QStringLiteral("October"), QStringLiteral("November"), QStringLiteral("December")};
}

QStringList CustomDatePickerDialog::shortMonthNames(bool french)
{
    // Three letters, one more where two months would read alike ("Juin", "Juil").
    const QStringList full = monthNames(french);
    QStringList names;
    for (const QString& name : full) {
        qsizetype length = 3;
        // The count includes the name itself, so more than 1 means another month starts alike.
        // Since length is captured by reference, each pass tests the longer prefix: "Jui" fits
        // both "Juin" and "Juillet", then "Juin" and "Juil" fit one name each.
        const auto shared = [&] {
            return std::count_if(full.begin(), full.end(), [&](const QString& other) {
                       return other.left(length) == name.left(length);
                   }) > 1;
        };
        // The size check ends the loop at the whole name, so a three-letter "Mai" is never
        // lengthened.
        while (length < name.size() && shared())
            ++length;
        names.append(name.left(length));
    }
    return names;
}

// The date parts are read from m_spec because the parameter has been moved from by then; m_spec
// must stay declared before them.
CustomDatePickerDialog::CustomDatePickerDialog(Spec spec, QWidget* parent)
    : DialogPanel(20, parent), m_spec(std::move(spec)), m_day(m_spec.initialDate.day()),
      m_month(m_spec.initialDate.month()), m_year(m_spec.initialDate.year()),
      m_title(new DeskLabel(QString(), {15, 600, DeskTextTone::accent})),
      m_dayWheel(new WheelPicker({}, 1, wheelLook())), m_monthWheel(new WheelPicker({}, 1, wheelLook())),
      m_yearWheel(new WheelPicker({}, 1, wheelLook())),
      m_close(new DeskPlainIconButton(QStringLiteral("close"), 20, 36)),
      m_confirm(new DialogButton(DialogButton::Kind::Filled, QString()))
{
    setObjectName(QStringLiteral("customDatePickerDialog"));
    // Both end years are listed: 1990 to 1992 gives three items.
    for (int year = m_spec.firstDate.year(); year <= m_spec.lastDate.year(); ++year)
        m_years.append(year);
    QStringList yearLabels;
    for (int year : std::as_const(m_years))
        yearLabels.append(QString::number(year));
    m_yearWheel->setLabels(yearLabels);

    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 8, 0, 16);
    column->setSpacing(0);
    auto* titleRow = new QHBoxLayout;
    titleRow->setContentsMargins(48, 0, 12, 8);
    m_title->setAlignment(Qt::AlignCenter);
    m_title->setWrap(true);
    titleRow->addWidget(m_title, 1);
    titleRow->addWidget(m_close, 0, Qt::AlignVCenter);
    column->addLayout(titleRow);
    column->addWidget(new Line(Qt::Horizontal));
    auto* wheels = new QHBoxLayout;
    wheels->setContentsMargins(0, 0, 0, 0);
    wheels->setSpacing(0);
    // This order also fixes the order of m_headings, which retranslate() addresses by index 0, 1
    // and 2.
    const QList<WheelPicker*> all{m_dayWheel, m_monthWheel, m_yearWheel};
    for (int i = 0; i < all.size(); ++i) {
        if (i > 0)
            wheels->addWidget(new Line(Qt::Vertical));
        auto* wheelColumn = new QVBoxLayout;
        wheelColumn->setContentsMargins(0, 10, 0, 0);
        auto* heading = new DeskLabel(QString(), {13, 600, DeskTextTone::muted});
        heading->setAlignment(Qt::AlignCenter);
        m_headings.append(heading);
        wheelColumn->addWidget(heading);
        // Ignored drops the wheel's own width hint, so that the equal stretches, not the label
        // lengths, share out the width.
        all[i]->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Expanding);
        wheelColumn->addWidget(all[i], 1);
        wheels->addLayout(wheelColumn, 1);
    }
    column->addLayout(wheels, 1);
    column->addWidget(new Line(Qt::Horizontal));
    column->addSpacing(12);
    auto* confirmRow = new QHBoxLayout;
    confirmRow->setContentsMargins(16, 0, 16, 0);
    confirmRow->addWidget(m_confirm);
    column->addLayout(confirmRow);
    // The wheels were created with empty lists, so each gets its labels before it is moved to an
    // item.
    m_monthWheel->setLabels(shortMonthNames(UiLanguage::isFrench()));
    updateAvailableDays();
    m_dayWheel->jumpTo(m_day - 1);
    m_monthWheel->jumpTo(m_month - 1);
    // With years 1920 to 2010, an initial 1900 starts at item 0 and 2015 at item 90, the last one.
    const qsizetype yearIndex = m_years.indexOf(m_year);
    // A stored year outside the span has no item: the wheel starts at the nearest end and
    // the year stays as it was until the wheel moves.
    m_yearWheel->jumpTo(yearIndex >= 0
                            ? int(yearIndex)
                            : (m_years.isEmpty() || m_year < m_years.front() ? 0 : int(m_years.size()) - 1));
    // Connected only after the jumps above, so nothing a wheel emits while being positioned can
    // replace an initial year outside the span with the nearest listed one.
    connect(m_dayWheel, &WheelPicker::itemChanged, this, [this](int item) { m_day = item + 1; });
    connect(m_monthWheel, &WheelPicker::itemChanged, this, &CustomDatePickerDialog::onMonthChanged);
    connect(m_yearWheel, &WheelPicker::itemChanged, this, &CustomDatePickerDialog::onYearChanged);
    connect(m_close, &QAbstractButton::clicked, this, [this] {
        if (PageNavigator* navigator = PageNavigator::of(this))
            navigator->pop();
    });
    connect(m_confirm, &QAbstractButton::clicked, this, &CustomDatePickerDialog::confirm);
    retranslate();
}

// Brings the day in line with m_month and m_year, which must already hold the new values. From 31
// January 2023 to February, days is 28 and the day becomes 28; a move on to March keeps 28, as the
// earlier 31 is not remembered.
void CustomDatePickerDialog::updateAvailableDays()
{
    const int days = QDate(m_year, m_month, 1).daysInMonth();
    // Cut the day first: the jump below needs an item that exists in the new list.
    m_day = qMin(m_day, days);
    // Months of equal length share their labels, so going from July to August leaves the list
    // alone.
    if (m_dayWheel->labels().size() != days)
        m_dayWheel->setLabels(dayLabels(days));
    if (m_dayWheel->currentItem() != m_day - 1)
        m_dayWheel->jumpTo(m_day - 1);
}

void CustomDatePickerDialog::onMonthChanged(int item)
{
    m_month = item + 1;
    updateAvailableDays();
}

void CustomDatePickerDialog::onYearChanged(int item)
{
    // An index outside the list, as with an empty span, leaves the year unchanged.
    if (item < 0 || item >= m_years.size())
        return;
    m_year = m_years[item];
    updateAvailableDays();
}

void CustomDatePickerDialog::confirm()
{
    const QDate chosen(m_year, m_month, m_day);
    PageNavigator* navigator = PageNavigator::of(this);
    // The callback gets the date while the dialog is still open. The navigator was found
    // beforehand, so closing afterwards reads no member of this dialog.
    if (m_spec.onDateSelected)
        m_spec.onDateSelected(chosen);
    if (navigator)
        navigator->pop();
}

void CustomDatePickerDialog::retranslate()
{
    const bool french = UiLanguage::isFrench();
    m_title->setText(french ? QStringLiteral("Sélectionnez votre date de naissance")
                            : QStringLiteral("Select your date of birth"));
    m_headings[0]->setText(french ? QStringLiteral("Jour") : QStringLiteral("Day"));
    m_headings[1]->setText(french ? QStringLiteral("Mois") : QStringLiteral("Month"));
    m_headings[2]->setText(french ? QStringLiteral("Année") : QStringLiteral("Year"));
    m_confirm->setText(french ? QStringLiteral("Confirmer") : QStringLiteral("Confirm"));
    // A month has the same item number in both languages, so m_month needs no change here.
    m_monthWheel->setLabels(shortMonthNames(french));
}

void CustomDatePickerDialog::changeEvent(QEvent* event)
{
    if (event->type() == QEvent::LanguageChange)
        retranslate();
    DialogPanel::changeEvent(event);
}
