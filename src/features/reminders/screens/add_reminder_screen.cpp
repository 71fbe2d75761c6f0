/*
 * Implements the new-reminder form and its zone chooser. A click on a field starts a coroutine
 * that awaits a picker and passes the choice to a setter; the setters change m_time or m_zone and
 * call refresh, which copies the state to the widgets. Saving creates the reminder through the
 * service, schedules its notification on the device, invalidates the reminders list and closes the
 * page with true. The screen may be destroyed during any of these waits, so each coroutine holds a
 * QPointer to it and checks that before touching members again.
 */
#include "features/reminders/screens/add_reminder_screen.h"

#include "core/localization/localization_notifier.h"
#include "core/localization/text_tables.h"
#include "core/platform/crash_hooks.h"
#include "core/services/reminder_notifications.h"
#include "core/utils/app_error_mapper.h"
#include "core/utils/device_timezone.h"
#include "features/reminders/providers/reminders_providers.h"
#include "ui/kit/desk_label.h"
#include "ui/kit/desk_tone.h"
#include "ui/kit/desk_window_header.h"
#include "ui/theme/app_fonts.h"
#include "ui/theme/app_theme.h"
#include "ui/theme/material_icons.h"
#include "ui/widgets/page_navigator.h"
#include "ui/widgets/progress_spinner.h"
#include "ui/widgets/time_picker_dialog.h"
#include "ui/widgets/zelk_sheet.h"
#include "ui/widgets/zelk_snack_bar.h"

#include <QAbstractButton>
#include <QHBoxLayout>
#include <QLocale>
#include <QPainter>
#include <QPointer>
#include <QVBoxLayout>

namespace {
const QColor kAccent(0xFF0A66C2);

// A field that opens a chooser: an icon, the value and a chevron in a rounded box.
class ChooserField : public QAbstractButton {
  public:
    explicit ChooserField(QString icon) : m_icon(std::move(icon))
    {
        setCursor(Qt::PointingHandCursor);
        setFixedHeight(48);
        // WA_Hover makes Qt repaint the field when the pointer enters or leaves, which the
        // underMouse() fill in paintEvent relies on.
        setAttribute(Qt::WA_Hover);
    }

  protected:
    void paintEvent(QPaintEvent*) override
    {
        const bool dark = AppTheme::isDark(this);
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(QPen(dark ? QColor(255, 255, 255, 40) : QColor(0, 0, 0, 30), 1));
        p.setBrush(underMouse() ? (dark ? QColor(255, 255, 255, 14) : QColor(0, 0, 0, 8)) : Qt::transparent);
        p.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 12, 12);
        MaterialIcons::paint(p, QRectF(14, 0, 20, height()), m_icon, kAccent, 20);
        p.setPen(DeskTone::text(dark));
        p.setFont(AppFonts::text(14, 500));
        // The text begins after the icon and leaves 40 pixels on the right for the chevron: in a
        // field 300 wide it runs from 44 to 260, and the chevron from 266 to 286.
        p.drawText(QRectF(44, 0, width() - 44 - 40, height()), Qt::AlignVCenter | Qt::AlignLeft, text());
        MaterialIcons::paint(p, QRectF(width() - 34, 0, 20, height()), QStringLiteral("chevron_right"),
                             DeskTone::muted(dark), 20);
    }

  private:
    QString m_icon;
};

// The full-width save button: its text, or a small spinner while saving.
class SaveButton : public QAbstractButton {
  public:
    SaveButton()
    {
        setCursor(Qt::PointingHandCursor);
        setFixedHeight(56);
        m_spinner = new ProgressSpinner(20, Qt::white, 2, this);
        m_spinner->hide();
    }
    // Disabling the button blocks further clicks and also selects the paler fill, as paintEvent
    // reads isEnabled(). The spinner takes the place of the text while it is visible.
    void setSaving(bool saving)
    {
        setEnabled(!saving);
        m_spinner->setVisible(saving);
        update();
    }
    ProgressSpinner* spinner() const { return m_spinner; }

  protected:
    void resizeEvent(QResizeEvent*) override
    {
        // The spinner is in no layout, so it has to be centred again at each resize.
        m_spinner->move((width() - m_spinner->width()) / 2, (height() - m_spinner->height()) / 2);
    }
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(Qt::NoPen);
        p.setBrush(isEnabled() ? kAccent : kAccent.lighter(140));
        p.drawRoundedRect(QRectF(rect()), 14, 14);
        if (m_spinner->isVisible())
            return;
        p.setPen(Qt::white);
        p.setFont(AppFonts::text(15, 600));
        p.drawText(rect(), Qt::AlignCenter, text());
    }

  private:
    ProgressSpinner* m_spinner;
};

// One zone in the chooser, accented and checked when it is the selected one. The selection is
// fixed at construction because a click closes the sheet.
class ZoneRow : public QAbstractButton {
  public:
    ZoneRow(const QString& zone, bool selected) : m_selected(selected)
    {
        setText(zone);
        setCursor(Qt::PointingHandCursor);
        setFixedHeight(44);
        setAttribute(Qt::WA_Hover);
        setCheckable(false);
        // Makes the selection readable from outside, as m_selected has no accessor.
        setProperty("selected", selected);
    }

  protected:
    void paintEvent(QPaintEvent*) override
    {
        const bool dark = AppTheme::isDark(this);
        QPainter p(this);
        if (underMouse())
            p.fillRect(rect(), dark ? QColor(255, 255, 255, 14) : QColor(0, 0, 0, 8));
        p.setPen(m_selected ? kAccent : DeskTone::text(dark));
        p.setFont(AppFonts::text(14, m_selected ? 600 : 400));
        p.drawText(QRectF(20, 0, width() - 60, height()), Qt::AlignVCenter | Qt::AlignLeft, text());
        if (m_selected)
            MaterialIcons::paint(p, QRectF(width() - 44, 0, 20, height()), QStringLiteral("check"), kAccent,
                                 20);
    }

  private:
    bool m_selected;
};

} // namespace

TimezonePicker::TimezonePicker(QStringList zones, QString selected, QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("timezonePicker"));
    const bool french = ProviderContainer::current().read(localizationProvider) == AppLanguage::french;
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 8);
    column->setSpacing(0);
    column->addWidget(deskWindowHeader(zelkText(french, QStringLiteral("select_timezone"))));
    auto* divider = new QWidget;
    divider->setFixedHeight(1);
    divider->setStyleSheet(QStringLiteral("background: rgba(128,128,128,0.25);"));
    column->addWidget(divider);
    for (const QString& zone : zones) {
        // Names are compared exactly, so no row is marked when `selected` is not in the list.
        auto* row = new ZoneRow(zone, zone == selected);
        row->setObjectName(QStringLiteral("zoneRow"));
        // The zone is captured by value because the loop's reference does not outlive the
        // constructor. It is popped as a QString, the type pickZone asks showZelkSheet for.
        connect(row, &QAbstractButton::clicked, this, [this, zone] {
            if (PageNavigator* navigator = PageNavigator::of(this))
                navigator->pop(QVariant::fromValue(zone));
        });
        m_rows.append(row);
        column->addWidget(row);
    }
    // The stretch takes any spare height, so the rows stay packed under the header.
    column->addStretch(1);
}

AddReminderScreen::AddReminderScreen(QString detectedZone, QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("addReminderScreen"));
    m_zone = detectedZone.isEmpty() ? detectDeviceTimezone() : detectedZone;
    // Kept as the baseline that holdsUnsavedInput compares with; later picks change only m_zone.
    m_openingZone = m_zone;
    m_zones = zonesFor(m_zone);
    const bool french = isFrench();
    // The labels are looked up once, here, so they keep the language the form was opened in.
    auto text = [french](const char* key) { return zelkText(french, QString::fromLatin1(key)); };

    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    column->addWidget(deskWindowHeader(text("add_reminder")));
    auto* body = new QWidget;
    auto* form = new QVBoxLayout(body);
    form->setContentsMargins(24, 8, 24, 24);
    form->setSpacing(8);

    auto* info = new QWidget;
    info->setObjectName(QStringLiteral("reminderInfo"));
    // The selector limits the style to this box; without it the background would also apply to the
    // child widgets.
    info->setStyleSheet(
        QStringLiteral("#reminderInfo { background: rgba(10,102,194,0.08); border-radius: 12px; }"));
    auto* infoRow = new QHBoxLayout(info);
    infoRow->setContentsMargins(14, 12, 14, 12);
    infoRow->setSpacing(10);
    class InfoGlyph : public QWidget {
      protected:
        void paintEvent(QPaintEvent*) override
        {
            QPainter p(this);
            MaterialIcons::paint(p, rect(), QStringLiteral("info_outline"), kAccent, 20);
        }
    };
    auto* glyph = new InfoGlyph;
    glyph->setFixedSize(20, 20);
    infoRow->addWidget(glyph, 0, Qt::AlignTop);
    auto* infoText = new DeskLabel(text("set_daily_reminder_desc"), DeskTextStyle(13, 400));
    infoText->setWrap(true);
    infoRow->addWidget(infoText, 1);
    form->addWidget(info);
    form->addSpacing(12);

    form->addWidget(new DeskLabel(text("time"), DeskTextStyle(13, 600, DeskTextTone::muted)));
    m_timeField = new ChooserField(QStringLiteral("access_time"));
    m_timeField->setObjectName(QStringLiteral("reminderTimeField"));
    // A slot cannot await, so the coroutine is handed to startDetached. The same goes for the zone
    // and save buttons.
    connect(m_timeField, &QAbstractButton::clicked, this, [this] { startDetached(pickTime()); });
    form->addWidget(m_timeField);
    form->addSpacing(8);

    form->addWidget(new DeskLabel(text("timezone"), DeskTextStyle(13, 600, DeskTextTone::muted)));
    m_zoneField = new ChooserField(QStringLiteral("public"));
    m_zoneField->setObjectName(QStringLiteral("reminderZoneField"));
    connect(m_zoneField, &QAbstractButton::clicked, this, [this] { startDetached(pickZone()); });
    form->addWidget(m_zoneField);
    form->addSpacing(20);

    auto* save = new SaveButton;
    save->setObjectName(QStringLiteral("saveReminderButton"));
    save->setText(text("save_reminder"));
    m_save = save;
    connect(m_save, &QAbstractButton::clicked, this, [this] { startDetached(saveReminder()); });
    form->addWidget(m_save);
    column->addWidget(body);
    // Has to come after the fields and the button exist, since refresh uses all three pointers.
    refresh();
}

bool AddReminderScreen::holdsUnsavedInput() const
{
    // Returning to the opening values counts as no change: 17:00 to 18:00 and back gives false.
    // During a save the answer is false, and after a failed one the edits count again.
    return !m_saving && (m_time != m_openingTime || m_zone != m_openingZone);
}

const QStringList& AddReminderScreen::offeredZones()
{
    static const QStringList zones{
        QStringLiteral("UTC"),
        QStringLiteral("America/New_York"),
        QStringLiteral("America/Los_Angeles"),
        QStringLiteral("America/Chicago"),
        QStringLiteral("America/Denver"),
        QStringLiteral("Europe/London"),
        QStringLiteral("Europe/Paris"),
        QStringLiteral("Europe/Berlin"),
        QStringLiteral("Indian/Antananarivo"),
        QStringLiteral("Indian/Reunion"),
        QStringLiteral("Indian/Mauritius"),
        QStringLiteral("Africa/Cairo"),
        QStringLiteral("Africa/Johannesburg"),
        QStringLiteral("Asia/Tokyo"),
        QStringLiteral("Asia/Shanghai"),
        QStringLiteral("Asia/Dubai"),
        QStringLiteral("Australia/Sydney"),
    };
    return zones;
}

QStringList AddReminderScreen::zonesFor(const QString& detected)
{
    // Works on a copy, so the shared static list is never changed.
    QStringList zones = offeredZones();
    // Europe/Madrid is not among the 17 offered zones, so it is put first and makes 18.
    // Europe/Paris is already there and keeps its place.
    if (!detected.isEmpty() && !zones.contains(detected))
        zones.prepend(detected);
    return zones;
}

bool AddReminderScreen::isFrench() const
{
    return ProviderContainer::current().read(localizationProvider) == AppLanguage::french;
}

void AddReminderScreen::setSelectedTime(QTime time)
{
    // Seconds are cut off, 08:30:45 becoming 08:30, so the comparison with the opening time
    // matches the minutes that are shown and saved. An invalid time leaves the previous one in
    // place.
    if (time.isValid())
        m_time = QTime(time.hour(), time.minute());
    refresh();
}

void AddReminderScreen::setSelectedZone(const QString& zone)
{
    // An empty name keeps the current zone. Other names are taken as they are, without a look at
    // m_zones.
    if (!zone.isEmpty())
        m_zone = zone;
    refresh();
}

void AddReminderScreen::refresh()
{
    // The system's time format; without a real system locale (C, as under a bare X server, which would
    // show seconds) the app language's.
    const QLocale system = QLocale::system();
    const QLocale locale = system.language() == QLocale::C ? QLocale() : system;
    m_timeField->setText(locale.toString(m_time, QLocale::ShortFormat));
    m_timeField->update();
    m_zoneField->setText(m_zone);
    m_zoneField->update();
    // The cast holds because the constructor stores a SaveButton in m_save. That class exists only
    // in this file, so the header knows it as a QAbstractButton.
    static_cast<SaveButton*>(m_save)->setSaving(m_saving);
}

QCoro::Task<void> AddReminderScreen::pickTime()
{
    QPointer<AddReminderScreen> guard(this);
    const std::optional<QTime> picked = co_await showAppTimePicker(this, m_time);
    // The guard must be tested first: the last comparison reads m_time, which is gone if the
    // screen was destroyed while the picker was open.
    if (!guard || !picked || *picked == m_time)
        co_return;
    setSelectedTime(*picked);
}

QCoro::Task<void> AddReminderScreen::pickZone()
{
    QPointer<AddReminderScreen> guard(this);
    // The builder captures copies and not `this`, so creating the chooser does not depend on the
    // screen's members.
    const QStringList zones = m_zones;
    const QString selected = m_zone;
    std::function<QWidget*()> builder = [zones, selected] { return new TimezonePicker(zones, selected); };
    const std::optional<QString> zone =
        co_await showZelkSheet<QString>(std::move(builder), this, {.maxWidth = 420});
    if (!guard || !zone)
        co_return;
    setSelectedZone(*zone);
}

QCoro::Task<void> AddReminderScreen::saveReminder()
{
    // The flag is set before the first wait, so a second call made while a save is pending ends
    // here.
    if (m_saving)
        co_return;
    m_saving = true;
    refresh();
    QPointer<AddReminderScreen> guard(this);
    // The time is sent in 24-hour form whatever format the field displays, so five in the
    // afternoon is "17:00". Time and zone are copied before the waits, so the request does not
    // read the screen's members.
    const QString time = m_time.toString(QStringLiteral("HH:mm"));
    const QString zone = m_zone;
    // The shared pointers held in the coroutine keep the service and the notifications object
    // alive until it ends, even if the screen goes first.
    const std::shared_ptr<ReminderService> service =
        ProviderContainer::current().read(reminderServiceProvider);
    const std::shared_ptr<ReminderNotifications> device = ReminderNotifications::current();
    // The exception is stored and not handled in the catch block, so that success and failure both
    // pass the guard check below.
    std::exception_ptr failure;
    try {
        // The notification is scheduled from the reminder the service returned, so creation has to
        // finish first.
        const Reminder created = co_await service->createReminder(time, zone);
        co_await device->scheduleReminderNotification(created);
    } catch (...) {
        failure = std::current_exception();
    }
    if (!guard)
        co_return;
    if (!failure) {
        // The cached list lacks the new reminder, so it is dropped before the page closes.
        ProviderContainer::current().invalidate(remindersProvider);
        m_saving = false;
        if (PageNavigator* navigator = PageNavigator::of(this))
            navigator->pop(QVariant(true));
        co_return;
    }
    // The language is read again here, so the message follows the one in use when the save failed.
    const QString code = isFrench() ? QStringLiteral("fr") : QStringLiteral("en");
    ZelkSnackBar::show(
        this,
        AppErrorMapper::toUserMessage(failure, code,
                                      {.en = QStringLiteral("Unable to create reminder."),
                                       .fr = QStringLiteral("Impossible de créer le rappel.")}),
        ZelkSnackBar::Tone::Error);
    // Clearing the flag before refresh enables the button and restores its text. The chosen time
    // and zone are untouched, so the user can try again.
    m_saving = false;
    refresh();
}
