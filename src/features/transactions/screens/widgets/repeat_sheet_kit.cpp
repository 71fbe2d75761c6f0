/*
 * Provides the building blocks of the repeat sheets: a scaffold with title, scrolling body and
 * confirm button, option rows, chips, a grid of month days and the weekday names. The widgets hold
 * only what they display; choices leave through the callbacks handed to them, and the owner
 * answers by calling setters such as setSelected() or setSelectedDay(). A tap therefore ticks
 * nothing by itself. Optional parts of a row are shown or hidden according to their text or
 * callback, and the row's getters report a hidden part as empty.
 */
#include "features/transactions/screens/widgets/repeat_sheet_kit.h"

#include "features/transactions/widgets/sheet_option_row.h"
#include "ui/kit/desk_button.h"
#include "ui/kit/desk_decoration.h"
#include "ui/kit/desk_glyph.h"
#include "ui/kit/desk_label.h"
#include "ui/kit/desk_palette.h"
#include "ui/kit/desk_plain_icon_button.h"
#include "ui/theme/app_theme.h"

#include <QFontMetrics>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QPainter>
#include <QResizeEvent>
#include <QScrollArea>
#include <QVBoxLayout>

namespace {
// A scroll area as high as its content, so that the sheet takes the height it
// needs and scrolls only when the window is too short.
class FittingScrollArea : public QScrollArea {
  public:
    using QScrollArea::QScrollArea;
    // Until the viewport has a width, the content's preferred height is used. Once it has one, the
    // height is computed for that width, so a text that wraps to more lines asks for more room.
    QSize sizeHint() const override
    {
        const QWidget* inner = widget();
        if (!inner)
            return QScrollArea::sizeHint();
        QSize hint = inner->sizeHint();
        // Wrapped texts take the lines of the width they are given, not of
        // their preferred width.
        if (inner->hasHeightForWidth() && viewport()->width() > 0)
            hint.setHeight(inner->heightForWidth(viewport()->width()));
        return hint;
    }
    // The low minimum lets the layout shrink the area below its content's height, which is when
    // scrolling starts.
    QSize minimumSizeHint() const override { return QSize(0, 80); }

  protected:
    void resizeEvent(QResizeEvent* event) override
    {
        QScrollArea::resizeEvent(event);
        // The hint depends on the width, so a new width must make the parent layout ask again. A
        // change of height alone does not alter the hint and is ignored, which avoids needless
        // layout passes.
        if (event->size().width() != event->oldSize().width())
            updateGeometry();
    }
};

QColor accentAt(qreal alpha)
{
    QColor color = DeskPalette::accent();
    color.setAlphaF(alpha);
    return color;
}
} // namespace

QString repeatWeekdayName(int weekday, bool french)
{
    static const char* const fr[] = {"lundi", "mardi", "mercredi", "jeudi", "vendredi", "samedi", "dimanche"};
    static const char* const en[] = {"Monday", "Tuesday",  "Wednesday", "Thursday",
                                     "Friday", "Saturday", "Sunday"};
    // Weekdays run from 1 for Monday to 7 for Sunday, so 7 reads index 6. Values outside that
    // range give a null string instead of reading past the table.
    if (weekday < 1 || weekday > 7)
        return {};
    return QString::fromLatin1(french ? fr[weekday - 1] : en[weekday - 1]);
}

QString repeatWeekdayShortName(int weekday, bool french)
{
    static const char* const fr[] = {"Lun", "Mar", "Mer", "Jeu", "Ven", "Sam", "Dim"};
    static const char* const en[] = {"Mon", "Tue", "Wed", "Thu", "Fri", "Sat", "Sun"};
    if (weekday < 1 || weekday > 7)
        return {};
    return QString::fromLatin1(french ? fr[weekday - 1] : en[weekday - 1]);
}

QString repeatShortMonthsNote(bool french)
{
    return french ? QStringLiteral("Les mois plus courts, ce sera le dernier jour du mois.")
                  : QStringLiteral("In shorter months, the last day of the month is used.");
}

RepeatSheetScaffold::RepeatSheetScaffold(QWidget* parent)
    : QWidget(parent), m_title(new DeskLabel(QString(), DeskTextStyle(20, 700))),
      m_subtitle(new DeskLabel(QString(), DeskTextStyle(13, 400, DeskTextTone::muted))),
      m_confirm(new DeskButton({.label = QString(), .icon = QString(), .onPressed = {}, .primary = true}))
{
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(20, 20, 20, 20);
    column->setSpacing(0);
    m_title->setObjectName(QStringLiteral("repeatSheetTitle"));
    // The Ignored policy keeps a long title from widening the sheet: the label takes the width it
    // is given.
    m_title->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);
    column->addWidget(m_title);
    m_subtitle->setObjectName(QStringLiteral("repeatSheetSubtitle"));
    m_subtitle->setWrap(true);
    m_subtitle->hide();
    column->addSpacing(4);
    column->addWidget(m_subtitle);
    column->addSpacing(14);

    auto* scroll = new FittingScrollArea;
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidgetResizable(true);
    // With no horizontal scrolling and a resizable widget, the body follows the viewport's width,
    // which is what makes its texts wrap.
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    auto* body = new QWidget;
    body->setAutoFillBackground(false);
    // The layout is installed before setWidget(), as QScrollArea requires for its content to show.
    // addBody() can still add views to it later.
    m_body = new QVBoxLayout(body);
    m_body->setContentsMargins(0, 0, 0, 0);
    m_body->setSpacing(14);
    scroll->setWidget(body);
    scroll->viewport()->setAutoFillBackground(false);
    // Only the scroll area stretches, so when height runs short it gives way while the title and
    // the confirm button stay in view.
    column->addWidget(scroll, 1);
    column->addSpacing(16);
    m_confirm->setObjectName(QStringLiteral("repeatSheetConfirm"));
    m_confirm->setMinimumHeight(40);
    m_confirm->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    column->addWidget(m_confirm);
}

void RepeatSheetScaffold::setTitle(const QString& title)
{
    m_title->setText(title);
}

void RepeatSheetScaffold::setSubtitle(const QString& subtitle)
{
    m_subtitle->setText(subtitle);
    m_subtitle->setVisible(!subtitle.isEmpty());
}

void RepeatSheetScaffold::setConfirmLabel(const QString& label)
{
    m_confirm->setLabel(label);
}

void RepeatSheetScaffold::setOnConfirm(std::function<void()> onConfirm)
{
    m_confirm->setOnPressed(std::move(onConfirm));
}

// Adding the view to the layout makes the body its parent, so the scaffold's widget tree owns it
// from then on. Views appear in the order they are added.
void RepeatSheetScaffold::addBody(QWidget* view)
{
    m_body->addWidget(view);
}

RepeatOptionRow::RepeatOptionRow(Spec spec, QWidget* parent)
    : DeskHoverable(150, parent), m_title(new DeskLabel(spec.title, DeskTextStyle(14, 500))),
      m_subtitle(new DeskLabel(spec.subtitle, DeskTextStyle(12, 400, DeskTextTone::muted))),
      m_value(new DeskLabel(spec.value, DeskTextStyle(14, 400, DeskTextTone::muted))),
      m_check(new DeskGlyph(QStringLiteral("check"), 18, DeskTextTone::accent, 22)),
      m_chevron(new DeskGlyph(QStringLiteral("chevron_right"), 18, DeskTextTone::muted, 22)),
      m_clear(new DeskPlainIconButton(QStringLiteral("close"), 16, 24))
{
    setMinimumHeight(48);
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(14, 8, 10, 8);
    row->setSpacing(8);
    auto* texts = new QVBoxLayout;
    texts->setSpacing(2);
    m_title->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);
    m_subtitle->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);
    texts->addWidget(m_title);
    texts->addWidget(m_subtitle);
    row->addLayout(texts, 1);
    row->addWidget(m_value);
    row->addWidget(m_check);
    row->addWidget(m_chevron);
    row->addWidget(m_clear);
    m_clear->setToolTip(QStringLiteral("×"));
    connect(m_clear, &QAbstractButton::clicked, this, [this] {
        if (m_onClear)
            m_onClear();
    });
    // Visibility is set from here on, after the layouts have given the labels and icons a parent;
    // showing a widget without one would open it as a window. m_wantsChevron must be set before
    // setOnClear(), which reads it.
    setOnTap(std::move(spec.onTap));
    m_selected = spec.selected;
    m_wantsChevron = spec.chevron;
    setOnClear(std::move(spec.onClear));
    restyle();
}

void RepeatOptionRow::setTitle(const QString& title)
{
    m_title->setText(title);
}

void RepeatOptionRow::setSubtitle(const QString& subtitle)
{
    m_subtitle->setText(subtitle);
    m_subtitle->setVisible(!subtitle.isEmpty());
}

void RepeatOptionRow::setValue(const QString& value)
{
    m_value->setText(value);
    m_value->setVisible(!value.isEmpty());
}

void RepeatOptionRow::setSelected(bool selected)
{
    m_selected = selected;
    restyle();
}

void RepeatOptionRow::setChevron(bool chevron)
{
    m_wantsChevron = chevron;
    // The clear button takes the chevron's place. The wish is remembered, so the chevron returns
    // when the clear callback is removed.
    m_chevron->setVisible(m_wantsChevron && !m_onClear);
}

void RepeatOptionRow::setOnClear(std::function<void()> onClear)
{
    m_onClear = std::move(onClear);
    m_clear->setVisible(bool(m_onClear));
    m_chevron->setVisible(m_wantsChevron && !m_onClear);
}

QString RepeatOptionRow::title() const
{
    return m_title->text();
}

QString RepeatOptionRow::subtitle() const
{
    // isVisibleTo() ignores whether the row itself is on screen, so the text can be read before
    // the sheet is shown. A subtitle hidden for being empty gives an empty string.
    return m_subtitle->isVisibleTo(this) ? m_subtitle->text() : QString();
}

QString RepeatOptionRow::value() const
{
    return m_value->isVisibleTo(this) ? m_value->text() : QString();
}

bool RepeatOptionRow::hasChevron() const
{
    return m_chevron->isVisibleTo(this);
}

void RepeatOptionRow::tap()
{
    // The tap goes through the row's own key handler as a press of Space, so it takes the
    // keyboard's path and not a separate one. A row that is not clickable ignores it.
    QKeyEvent press(QEvent::KeyPress, Qt::Key_Space, Qt::NoModifier, QStringLiteral(" "));
    if (isClickable())
        keyPressEvent(&press);
}

void RepeatOptionRow::restyle()
{
    // The selected title is heavier as well as ticked, so its style is set again on each change of
    // selection.
    m_title->setTextStyle(DeskTextStyle(14, m_selected ? 650 : 500));
    m_check->setVisible(m_selected);
    m_subtitle->setVisible(!m_subtitle->text().isEmpty());
    m_value->setVisible(!m_value->text().isEmpty());
}

void RepeatOptionRow::paintEvent(QPaintEvent*)
{
    SheetOptionRow::paintHover(*this);
}

RepeatChip::RepeatChip(Kind kind, const QString& label, std::function<void()> onTap, QWidget* parent)
    : QAbstractButton(parent), m_kind(kind)
{
    setText(label);
    setCursor(Qt::PointingHandCursor);
    setFocusPolicy(Qt::TabFocus);
    setAttribute(Qt::WA_Hover);
    // The callback is fixed at construction and may be empty; the click then does nothing.
    connect(this, &QAbstractButton::clicked, this, [onTap = std::move(onTap)] {
        if (onTap)
            onTap();
    });
}

void RepeatChip::setSelected(bool selected)
{
    if (m_selected == selected)
        return;
    m_selected = selected;
    update();
}

QSize RepeatChip::sizeHint() const
{
    // Measuring with the heavier font in both states keeps the chip's width unchanged when it is
    // selected, so its neighbours do not shift.
    QFont font = DeskTextStyle(13, 650).font(); // the selected look is the wider one
    const int textWidth = QFontMetrics(font).horizontalAdvance(text());
    // Day chips are at least 36 wide: a text of 14 gives max(36, 30) = 36, and one of 30 gives 46.
    // Other chips grow with their text, so 30 gives 58.
    if (m_kind == Kind::day)
        return QSize(std::max(36, textWidth + 16), 36);
    return QSize(textWidth + 28, 32);
}

void RepeatChip::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const bool dark = AppTheme::isDark(this);
    const QRectF box = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    // A day has slightly rounded corners, while other chips are pills. At a height of 32 the inset
    // box is 31 high, so the radius is 15.5.
    const qreal radius = m_kind == Kind::day ? 10 : box.height() / 2;
    QColor fill;
    QColor border;
    QColor ink;
    // A selected day is filled solid with white text and no border. Other selected chips get a
    // translucent accent, stronger in dark mode, with an outline and text in the accent colour.
    if (m_kind == Kind::day && m_selected) {
        fill = DeskPalette::accent();
        ink = Qt::white;
    } else if (m_selected) {
        fill = accentAt(dark ? 0.22 : 0.12);
        border = DeskPalette::accentText(dark);
        ink = DeskPalette::accentText(dark);
    } else {
        const DeskDecoration control = glassControlDecoration(dark, radius);
        fill = control.fill;
        border = control.border;
        ink = DeskPalette::text(dark);
    }
    // A selected day keeps its colour under the pointer. For the rest, 130 brightens the fill in
    // dark mode, while 97 darkens it slightly in light mode, since QColor::lighter() darkens below
    // 100.
    if (m_hovered && isEnabled() && !(m_kind == Kind::day && m_selected))
        fill = fill.isValid() ? fill.lighter(dark ? 130 : 97) : fill;
    DeskDecoration{fill, border, radius}.paint(painter, box);
    painter.setPen(isEnabled() ? ink : DeskPalette::muted(dark));
    painter.setFont(DeskTextStyle(13, m_selected ? 650 : 500).font());
    painter.drawText(rect(), Qt::AlignCenter, text());
}

void RepeatChip::enterEvent(QEnterEvent* event)
{
    m_hovered = true;
    update();
    QAbstractButton::enterEvent(event);
}

void RepeatChip::leaveEvent(QEvent* event)
{
    m_hovered = false;
    update();
    QAbstractButton::leaveEvent(event);
}

// The label has no parent yet; it is owned once the caller adds it to a layout or widget.
DeskLabel* repeatSectionLabel(const QString& text)
{
    auto* label = new DeskLabel(text, DeskTextStyle(12, 600, DeskTextTone::muted));
    label->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);
    return label;
}

RepeatMonthDayGrid::RepeatMonthDayGrid(std::function<void(int day)> onPick, QWidget* parent) : QWidget(parent)
{
    auto* grid = new QGridLayout(this);
    grid->setContentsMargins(0, 0, 0, 0);
    grid->setSpacing(6);
    for (int day = 1; day <= 31; ++day) {
        // Each chip's callback holds its own copy of onPick and its day number, so it does not
        // depend on the loop variable or the constructor's argument.
        auto* chip = new RepeatChip(RepeatChip::Kind::day, QString::number(day), [onPick, day] {
            if (onPick)
                onPick(day);
        });
        // Seven chips fill a row, by number and not by weekday: day 8 goes to row 1, column 0, and
        // day 31 to row 4, column 2.
        grid->addWidget(chip, (day - 1) / 7, (day - 1) % 7);
        m_chips.append(chip);
    }
}

void RepeatMonthDayGrid::setSelectedDay(int day)
{
    // Index i holds day i + 1, so at most one chip ends up selected. A day outside 1 to 31, such
    // as 0, clears the whole grid.
    for (int i = 0; i < m_chips.size(); ++i)
        m_chips[i]->setSelected(i + 1 == day);
}
