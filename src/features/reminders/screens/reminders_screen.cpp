/*
 * Shows the daily reminders held by remindersProvider and passes the user's changes on to the
 * server and to the device's notifications. Data runs one way: the provider's listener calls
 * listChanged, which keeps the newest loaded list in m_known, syncs the device when that list
 * differs, and has render rebuild the body. The methods that change a reminder do not edit
 * m_known; they invalidate the provider, and the result comes back by the same path. toggle and
 * remove share m_busy, so a reminder has one change under way at a time. Coroutines hold a
 * QPointer to the screen, which may be destroyed while they are suspended.
 */
#include "features/reminders/screens/reminders_screen.h"

#include "core/localization/localization_notifier.h"
#include "core/localization/text_tables.h"
#include "core/network/server_reachability.h"
#include "core/platform/crash_hooks.h"
#include "core/services/reminder_notifications.h"
#include "features/reminders/providers/reminders_providers.h"
#include "features/reminders/screens/add_reminder_screen.h"
#include "ui/kit/desk_button.h"
#include "ui/kit/desk_empty.h"
#include "ui/kit/desk_grid.h"
#include "ui/kit/desk_label.h"
#include "ui/kit/desk_menu.h"
#include "ui/kit/desk_menu_popup.h"
#include "ui/kit/desk_page.h"
#include "ui/kit/desk_skeletons.h"
#include "ui/kit/desk_switch.h"
#include "ui/kit/desk_tile.h"
#include "ui/kit/desk_tone.h"
#include "ui/kit/layout_rebuild.h"
#include "ui/theme/app_fonts.h"
#include "ui/theme/app_theme.h"
#include "ui/theme/material_icons.h"
#include "ui/widgets/confirm_dialog.h"
#include "ui/widgets/zelk_sheet.h"
#include "ui/widgets/zelk_snack_bar.h"

#include <QHBoxLayout>
#include <QPainter>
#include <QPointer>
#include <QVBoxLayout>

namespace {
const QColor kAccent(0xFF0A66C2);

// A round badge with an alarm glyph, accent when active, grey when not.
class AlarmBadge : public QWidget {
  public:
    explicit AlarmBadge(bool active) : m_active(active) { setFixedSize(36, 36); }

  protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        QColor base = m_active ? kAccent : QColor(0xFF9E9E9E);
        // The fill is a copy of the base colour at 15 % opacity, so lowering its alpha leaves the
        // glyph at full strength.
        QColor fill = base;
        fill.setAlphaF(0.15);
        p.setPen(Qt::NoPen);
        p.setBrush(fill);
        p.drawRoundedRect(QRectF(rect()), 10, 10);
        MaterialIcons::paint(p, rect(), QStringLiteral("alarm"), base, 20);
    }

  private:
    // Fixed for the badge's life: a new state arrives as a new badge, because render builds the
    // tiles again.
    bool m_active;
};
} // namespace

// The page, its title and the new-reminder button are built once here. Later renders change only
// the page's subtitle and the widgets inside m_contentLayout.
RemindersScreen::RemindersScreen(QWidget* parent)
    : QWidget(parent), m_content(new QWidget), m_contentLayout(new QVBoxLayout(m_content))
{
    setObjectName(QStringLiteral("remindersScreen"));
    m_contentLayout->setContentsMargins(0, 0, 0, 0);
    m_new = new DeskButton({.label = text(QStringLiteral("new_reminder")),
                            .icon = QStringLiteral("add"),
                            .onPressed = [this] { startDetached(openAddReminder()); },
                            .primary = true});
    m_new->setObjectName(QStringLiteral("newReminderButton"));
    m_page = new DeskPage({.title = text(QStringLiteral("transaction_reminders")),
                           .actions = {m_new},
                           .children = {m_content},
                           .maxWidth = 1100});
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_page);

    ProviderContainer& container = ProviderContainer::current();
    m_subscription = container.listen(
        remindersProvider, [this](const AsyncValue<QList<Reminder>>&, const AsyncValue<QList<Reminder>>&) {
            // A copy, taken before listChanged overwrites m_known. Passing m_known itself by
            // reference would compare the new list with itself, and the device would not be
            // synced.
            const std::optional<QList<Reminder>> previous = m_known;
            listChanged(previous);
        });
    // Draws the provider's present state without waiting for a change. With nullopt as the
    // previous list, a list that is already loaded counts as new and is synced, even when it is
    // empty.
    listChanged(std::nullopt);
}

RemindersScreen::~RemindersScreen() = default;

// Read afresh on each call, so a render uses the language set at that moment. A language other
// than French gets the English texts.
bool RemindersScreen::isFrench() const
{
    return ProviderContainer::current().read(localizationProvider) == AppLanguage::french;
}

QString RemindersScreen::text(const QString& key) const
{
    return zelkText(isFrench(), key);
}

// The plural "s" starts at two active reminders, as French treats 0 and 1 as singular: 1 of 3
// gives "1 actif sur 3", 2 of 3 gives "2 actifs sur 3". The empty string must still be passed as
// an argument, or the total would land in %2.
QString RemindersScreen::subtitleFor(bool french, int active, int total)
{
    if (french)
        return QStringLiteral("%1 actif%2 sur %3 · Zelk vous rappelle de noter vos dépenses")
            .arg(active)
            .arg(active >= 2 ? QStringLiteral("s") : QString())
            .arg(total);
    return QStringLiteral("%1 of %2 active · Zelk reminds you to log your spending").arg(active).arg(total);
}

// Takes the provider's state as it is now. When that state carries no value, m_known keeps the
// last loaded list, so a list once shown stays on screen through a failed or pending read that has
// none.
void RemindersScreen::listChanged(const std::optional<QList<Reminder>>& previous)
{
    const AsyncValue<QList<Reminder>> value = ProviderContainer::current().read(remindersProvider);
    if (value.hasValue()) {
        m_known = value.value();
        // The device's reminders follow each newly loaded list.
        if (previous != m_known) {
            // The call is given its own copy to consume, since render still needs m_known right
            // after.
            QList<Reminder> list = *m_known;
            startDetached(ReminderNotifications::current()->syncReminders(std::move(list)));
        }
    }
    render();
}

// Rebuilds the whole body from m_known and sets m_bodyState to match. The provider's state matters
// only before the first list has arrived, to tell an error from loading.
void RemindersScreen::render()
{
    clearLayout(m_contentLayout);
    const AsyncValue<QList<Reminder>> value = ProviderContainer::current().read(remindersProvider);
    // Unset means that no list was ever loaded, which differs from a loaded list with no entries;
    // that case is handled further down as "empty".
    if (!m_known) {
        m_page->setSubtitle(QString());
        if (value.hasError()) {
            m_bodyState = QStringLiteral("error");
            auto* retry = new DeskButton(
                {.label = text(QStringLiteral("retry_2")),
                 .icon = QStringLiteral("refresh"),
                 .onPressed = [] { ProviderContainer::current().invalidate(remindersProvider); }});
            retry->setObjectName(QStringLiteral("retryRemindersButton"));
            // The return of the server triggers the same new read as a press on the button.
            ServerReachability::whenBackOnline(
                retry, [] { ProviderContainer::current().invalidate(remindersProvider); });
            m_contentLayout->addWidget(
                new DeskEmpty({.icon = QStringLiteral("cloud_off"),
                               .title = text(QStringLiteral("unable_to_load_reminders")),
                               .action = retry}));
        } else {
            m_bodyState = QStringLiteral("loading");
            m_contentLayout->addWidget(new DeskSkeletonGrid(3, true));
        }
        return;
    }
    int active = 0;
    for (const Reminder& reminder : *m_known)
        active += reminder.isActive ? 1 : 0;
    // Counts come from the list on screen: three reminders, two of them active, give "2 of 3
    // active".
    m_page->setSubtitle(subtitleFor(isFrench(), active, int(m_known->size())));
    if (m_known->isEmpty()) {
        m_bodyState = QStringLiteral("empty");
        auto* create = new DeskButton({.label = text(QStringLiteral("create_a_reminder")),
                                       .icon = QStringLiteral("add"),
                                       .onPressed = [this] { startDetached(openAddReminder()); },
                                       .primary = true});
        create->setObjectName(QStringLiteral("createReminderButton"));
        m_contentLayout->addWidget(
            new DeskEmpty({.icon = QStringLiteral("alarm"),
                           .title = text(QStringLiteral("no_reminder")),
                           .hint = text(QStringLiteral("pick_a_time_every_day_zelk_reminds_you_to_lo")),
                           .action = create}));
        return;
    }
    m_bodyState = QStringLiteral("list");
    auto* grid = new DeskGrid({}, 260, 3);
    grid->setObjectName(QStringLiteral("remindersGrid"));
    for (const Reminder& reminder : *m_known)
        grid->addTile(tileFor(reminder));
    m_contentLayout->addWidget(grid);
}

// Builds one tile from a snapshot of the reminder. Nothing here is updated in place; a changed
// reminder gets a new tile at the next render.
QWidget* RemindersScreen::tileFor(const Reminder& reminder)
{
    const bool french = isFrench();
    auto* body = new QWidget;
    auto* row = new QHBoxLayout(body);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(12);
    row->addWidget(new AlarmBadge(reminder.isActive), 0, Qt::AlignTop);
    auto* texts = new QVBoxLayout;
    texts->setSpacing(2);
    DeskTextStyle timeStyle(24, 700, reminder.isActive ? DeskTextTone::text : DeskTextTone::muted);
    auto* time = new DeskLabel(reminder.time, timeStyle);
    time->setObjectName(QStringLiteral("reminderTime"));
    texts->addWidget(time);
    auto* zone = new DeskLabel((french ? QStringLiteral("Chaque jour · ") : QStringLiteral("Every day · ")) +
                                   reminder.timezone,
                               DeskTextStyle(12.5, 400, DeskTextTone::muted));
    zone->setObjectName(QStringLiteral("reminderZone"));
    texts->addWidget(zone);
    row->addLayout(texts, 1);
    // A switch at three quarters of its size, on a plain grey track. It shows the
    // server's value: it moves only once the list is read again.
    auto* toggleSwitch = new DeskSwitch(reminder.isActive, {.size = {39, 24},
                                                            .inset = {1, 2, 1, 2},
                                                            .offLight = QColor(0xFFBDBDBD),
                                                            .offDark = QColor(0xFFBDBDBD)});
    toggleSwitch->setObjectName(QStringLiteral("reminderSwitch"));
    // The reminder is captured by value because m_known may be replaced while the tile exists.
    // toggle and remove also take it by value, so a suspended coroutine does not depend on a tile
    // that render has cleared.
    connect(toggleSwitch, &DeskSwitch::changeRequested, this,
            [this, reminder](bool on) { startDetached(toggle(reminder, on)); });
    row->addWidget(toggleSwitch, 0, Qt::AlignTop);
    auto* menu = new DeskMenu({{.label = text(QStringLiteral("delete")),
                                .onTap = [this, reminder] { startDetached(remove(reminder)); },
                                .danger = true}});
    menu->setObjectName(QStringLiteral("reminderMenu"));
    row->addWidget(menu, 0, Qt::AlignTop);
    auto* tile = new DeskTile(body);
    tile->setObjectName(QStringLiteral("reminderTile-%1").arg(reminder.id));
    return tile;
}

// Opens the form in a sheet and reads the list again only if the form reports a creation.
QCoro::Task<void> RemindersScreen::openAddReminder()
{
    QPointer<RemindersScreen> guard(this);
    std::function<QWidget*()> builder = [] { return new AddReminderScreen; };
    const std::optional<bool> created =
        co_await showZelkSheet<bool>(std::move(builder), this, {.maxWidth = 520});
    // A sheet closed without a result gives nullopt, which counts as nothing created.
    if (!guard || !created.value_or(false))
        co_return;
    ProviderContainer::current().invalidate(remindersProvider);
}

// Sends the change to the server first and touches the device's notification only once the server
// has accepted it. If the server call throws, the device keeps its schedule and the switch keeps
// its position.
QCoro::Task<void> RemindersScreen::toggle(Reminder reminder, bool active)
{
    // One change at a time for a reminder: repeat clicks while it is sent are ignored.
    if (m_busy.contains(reminder.id))
        co_return;
    // Marked before the first co_await, so no second click can slip in between the check and the
    // mark.
    m_busy.insert(reminder.id);
    QPointer<RemindersScreen> guard(this);
    const std::shared_ptr<ReminderService> service =
        ProviderContainer::current().read(reminderServiceProvider);
    const std::shared_ptr<ReminderNotifications> device = ReminderNotifications::current();
    bool failed = false;
    try {
        // Scheduling uses the reminder as the server returned it, not the copy held by the tile.
        // Cancelling needs only the id.
        const Reminder updated = co_await service->updateReminder(reminder.id, active);
        if (active)
            co_await device->scheduleReminderNotification(updated);
        else
            co_await device->cancelReminderNotification(reminder.id);
        // Goes through the container and not through this object, so it is valid even if the
        // screen was closed during the calls.
        ProviderContainer::current().invalidate(remindersProvider);
    } catch (...) {
        failed = true;
    }
    // From here on members are used, so a destroyed screen must stop. Otherwise the id is released
    // after success and failure alike, or the reminder would ignore clicks from then on.
    if (!guard)
        co_return;
    m_busy.remove(reminder.id);
    if (failed)
        ZelkSnackBar::show(this, text(QStringLiteral("unable_to_update_reminder")),
                           ZelkSnackBar::Tone::Error);
}

// The id is held from before the question until the end, so a second deletion or a switch change
// of the same reminder is ignored while the dialog is open.
QCoro::Task<void> RemindersScreen::remove(Reminder reminder)
{
    if (m_busy.contains(reminder.id))
        co_return;
    m_busy.insert(reminder.id);
    QPointer<RemindersScreen> guard(this);
    // A named question: a braced temporary inside the co_await is destroyed twice by GCC 12.
    const ConfirmDialog::Spec question{.title = text(QStringLiteral("delete_reminder_title")),
                                       .message = text(QStringLiteral("delete_reminder_confirm")),
                                       .cancel = text(QStringLiteral("cancel")),
                                       .confirm = text(QStringLiteral("delete"))};
    const bool confirmed = co_await showConfirmDialog(this, question);
    if (!guard)
        co_return;
    // Declining must release the id too, or the tile's switch and menu would stop responding.
    if (!confirmed) {
        m_busy.remove(reminder.id);
        co_return;
    }
    const std::shared_ptr<ReminderService> service =
        ProviderContainer::current().read(reminderServiceProvider);
    const std::shared_ptr<ReminderNotifications> device = ReminderNotifications::current();
    // A failure is not reported: the list read again shows what the server kept.
    try {
        // The order matters: if the server refuses the deletion, the exception skips the cancel
        // and the device still rings for a reminder that still exists.
        co_await service->deleteReminder(reminder.id);
        co_await device->cancelReminderNotification(reminder.id);
    } catch (...) {
    }
    ProviderContainer::current().invalidate(remindersProvider);
    // The deletion runs to its end even if the screen has closed; only the release of the id needs
    // the screen.
    if (guard)
        m_busy.remove(reminder.id);
}
