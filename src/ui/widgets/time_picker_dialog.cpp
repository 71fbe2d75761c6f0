/*
 * Lets the user pick an hour and a minute on two wheels and hands the result to the page
 * navigator. The wheels are the source of the time: their itemChanged signals update m_hour and
 * m_minute and refresh the large text, while the chips only send the wheels to a new item. Wheel
 * items count on through many turns, so a value is always the item modulo 24 or 60. Confirm pops
 * the page with the time, cancel pops it without a value.
 */
#include "ui/widgets/time_picker_dialog.h"

#include "core/platform/clock.h"
#include "core/platform/platform_registry.h"
#include "ui/kit/desk_label.h"
#include "ui/kit/desk_palette.h"
#include "ui/theme/app_theme.h"
#include "ui/theme/color_opacity.h"
#include "ui/widgets/dialog_button.h"
#include "ui/widgets/dialog_layer.h"
#include "ui/widgets/page_navigator.h"
#include "ui/widgets/ui_language.h"
#include "ui/widgets/wheel_picker.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QPainter>
#include <QVBoxLayout>
#include <algorithm>
#include <array>

namespace {
constexpr int kItemHeight = 52;
constexpr int kWheelArea = 208;

QString two(int value)
{
    return QStringLiteral("%1").arg(value, 2, 10, QLatin1Char('0'));
}

QStringList values(int count)
{
    QStringList labels;
    for (int i = 0; i < count; ++i)
        labels.append(two(i));
    return labels;
}

WheelPicker::Look wheelLook()
{
    WheelPicker::Look look;
    look.itemHeight = kItemHeight;
    look.fontSize = 30;
    look.selectedColor = DeskPalette::accent();
    look.selectedWeight = 700;
    look.otherWeight = 500;
    look.offCentreOpacity = 0.35;
    look.diameterRatio = 1.6;
    return look;
}

QTime clockNow()
{
    // Without a platform clock the system's local time is used; with one, its own time zone
    // decides the hour.
    const Clock* clock = Platform::current().clock.get();
    return clock ? clock->now().toTimeZone(clock->timeZone()).time() : QTime::currentTime();
}

// The 52 px band behind the wheels' centre row.
class WheelArea : public QWidget {
  public:
    WheelArea() { setFixedHeight(kWheelArea); }

  protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(Qt::NoPen);
        const bool dark = AppTheme::isDark(this);
        painter.setBrush(withOpacity(DeskPalette::accent(), dark ? 0.18 : 0.08));
        // Centred in the 208 px area, the band covers 78 to 130 px. The wheels have the same
        // height and row size, which keeps their middle row on it.
        painter.drawRoundedRect(QRectF(0, (height() - kItemHeight) / 2.0, width(), kItemHeight), 12, 12);
    }
};
} // namespace

int TimePickerDialog::wheelTarget(int current, int count, int value)
{
    // The first item of the current turn. From item 1223 (23 h), the base is 1200, and 1 h may be
    // 1177, 1201 or 1225; the last is nearest, two rows ahead.
    const int base = current - current % count;
    // Listed in rising order, which the stable sort keeps on equal distances: from 1200 to 12 h,
    // 1188 and 1212 are both 12 away and 1188 wins.
    std::array<int, 3> candidates{base + value - count, base + value, base + value + count};
    std::stable_sort(candidates.begin(), candidates.end(),
                     [current](int a, int b) { return std::abs(a - current) < std::abs(b - current); });
    return candidates.front();
}

// An invalid initial time opens the dialog at 00:00. Captions start empty and are filled by
// retranslate() at the end.
TimePickerDialog::TimePickerDialog(QTime initialTime, QWidget* parent)
    : DialogPanel(20, parent), m_hour(initialTime.isValid() ? initialTime.hour() : 0),
      m_minute(initialTime.isValid() ? initialTime.minute() : 0),
      m_caption(new DeskLabel(QString(), {13, 500, DeskTextTone::muted})),
      m_time(new DeskLabel(QString(), {34, 700})), m_hourWheel(new WheelPicker(values(24), 100, wheelLook())),
      m_minuteWheel(new WheelPicker(values(60), 100, wheelLook())),
      m_cancel(new DialogButton(DialogButton::Kind::Text, QString())),
      m_confirm(new DialogButton(DialogButton::Kind::Filled, QString()))
{
    setObjectName(QStringLiteral("timePickerDialog"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(20, 20, 20, 20);
    column->setSpacing(0);
    column->addWidget(m_caption);
    column->addSpacing(4);
    column->addWidget(m_time);
    column->addSpacing(12);

    auto* area = new WheelArea;
    auto* wheels = new QHBoxLayout(area);
    wheels->setContentsMargins(0, 0, 0, 0);
    wheels->setSpacing(4);
    wheels->addStretch(1);
    for (WheelPicker* wheel : {m_hourWheel, m_minuteWheel}) {
        wheel->setFixedSize(76, kWheelArea);
        wheels->addWidget(wheel);
        if (wheel == m_hourWheel) {
            auto* colon = new DeskLabel(QStringLiteral(":"), {30, 700, DeskTextTone::accent});
            colon->setAlignment(Qt::AlignCenter);
            wheels->addWidget(colon);
        }
    }
    wheels->addStretch(1);
    column->addWidget(area);
    column->addSpacing(12);

    auto* chips = new QHBoxLayout;
    chips->setSpacing(8);
    const std::array<QTime, 3> presets{QTime(8, 0), QTime(12, 0), QTime(18, 0)};
    auto* nowChip = new DialogButton(DialogButton::Kind::Chip, QString());
    // The clock is read at the click, not when the dialog is built.
    connect(nowChip, &QAbstractButton::clicked, this, [this] { jumpTo(clockNow()); });
    // This chip must stay first in the list, because retranslate() sets its label through front().
    m_chips.append(nowChip);
    for (const QTime& preset : presets) {
        auto* chip = new DialogButton(DialogButton::Kind::Chip, preset.toString(QStringLiteral("HH:mm")));
        connect(chip, &QAbstractButton::clicked, this, [this, preset] { jumpTo(preset); });
        m_chips.append(chip);
    }
    for (DialogButton* chip : std::as_const(m_chips))
        chips->addWidget(chip, 1);
    column->addLayout(chips);
    column->addSpacing(16);

    auto* buttons = new QHBoxLayout;
    buttons->setSpacing(8);
    buttons->addWidget(m_cancel, 1);
    buttons->addWidget(m_confirm, 2);
    column->addLayout(buttons);

    // Starting fifty turns in leaves rows to scroll in both directions. The wheels are placed
    // before their signals are connected, as both fields already hold the initial time.
    m_hourWheel->jumpTo(kHourStart + m_hour);
    m_minuteWheel->jumpTo(kMinuteStart + m_minute);
    connect(m_hourWheel, &WheelPicker::itemChanged, this, [this](int item) {
        // Item 1231 is 51 full turns and 7 more, so 7 h.
        m_hour = item % 24;
        refresh();
    });
    connect(m_minuteWheel, &WheelPicker::itemChanged, this, [this](int item) {
        m_minute = item % 60;
        refresh();
    });
    connect(m_cancel, &QAbstractButton::clicked, this, [this] {
        // Outside a navigator there is no page to close, and the click does nothing.
        if (PageNavigator* navigator = PageNavigator::of(this))
            navigator->pop();
    });
    connect(m_confirm, &QAbstractButton::clicked, this, [this] {
        // The value is wrapped as a QTime, the type showAppTimePicker asks showAppDialog for.
        if (PageNavigator* navigator = PageNavigator::of(this))
            navigator->pop(QVariant::fromValue(time()));
    });
    retranslate();
}

QString TimePickerDialog::timeText() const
{
    return two(m_hour) + QLatin1Char(':') + two(m_minute);
}

void TimePickerDialog::jumpTo(QTime time)
{
    // The fields are not set here: they follow as the wheels report their items, so the text runs
    // along with the turn.
    m_hourWheel->animateTo(wheelTarget(m_hourWheel->currentItem(), 24, time.hour()), kJumpMs);
    m_minuteWheel->animateTo(wheelTarget(m_minuteWheel->currentItem(), 60, time.minute()), kJumpMs);
}

void TimePickerDialog::refresh()
{
    m_time->setText(timeText());
}

void TimePickerDialog::retranslate()
{
    m_caption->setText(UiLanguage::text(QStringLiteral("pick_a_time")));
    m_chips.front()->setText(UiLanguage::text(QStringLiteral("now")));
    m_cancel->setText(UiLanguage::text(QStringLiteral("cancel_2")));
    m_confirm->setText(UiLanguage::text(QStringLiteral("confirm")));
    refresh();
}

void TimePickerDialog::changeEvent(QEvent* event)
{
    // The base class still gets the event afterwards, whatever its type.
    if (event->type() == QEvent::LanguageChange)
        retranslate();
    DialogPanel::changeEvent(event);
}

QSize TimePickerDialog::sizeHint() const
{
    // Prefers a width of 400 px and leaves the height to the layout.
    return {400, DialogPanel::sizeHint().height()};
}

QCoro::Task<std::optional<QTime>> showAppTimePicker(QWidget* context, QTime initialTime)
{
    // The time is captured by value, so the factory does not depend on this call's parameters
    // still being alive.
    return showAppDialog<QTime>([initialTime] { return new TimePickerDialog(initialTime); }, context);
}
