/*
 * Keeps one map of pending notices, mirrors it as JSON in the preferences store and drives it with
 * a single-shot timer. A new notice goes through put, which loads the user's kept schedule if
 * needed, inserts, arms the timer and persists; the timer then runs fireDue, which shows what is
 * due, moves or removes it and arms again. Whatever changes the map has to arm afterwards, or the
 * timer keeps waiting for the old earliest time. Coroutines that wait read the session generation
 * first and compare it later, so that work begun for one user never lands in another's schedule.
 */
#include "core/services/local_notification_service.h"

#include "core/localization/localization_notifier.h"
#include "core/localization/text_tables.h"
#include "core/platform/clock.h"
#include "core/platform/crash_hooks.h"
#include "core/platform/platform_registry.h"
#include "core/platform/preferences_store.h"
#include "core/services/auth_storage_service.h"
#include "core/services/firebase_messaging_service.h"
#include "core/services/session_generation.h"
#include "core/services/session_resets.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTimeZone>
#include <algorithm>
#include <utility>

namespace {
const QString kDailyKind = QStringLiteral("reminder");
const QString kSubscriptionKind = QStringLiteral("subscription");

// Times are compared through this one source, so a platform clock, where there is one, governs
// both the due times and the timer waits.
QDateTime now()
{
    if (const auto& clock = Platform::current().clock)
        return clock->now();
    return QDateTime::currentDateTime();
}

// An unknown or empty zone name falls back to UTC, so a reminder with a bad zone still gets a
// valid due time.
QTimeZone zoneNamed(const QString& name)
{
    const QTimeZone zone(name.toUtf8());
    return zone.isValid() ? zone : QTimeZone(QByteArrayLiteral("UTC"));
}

// The first time of day `time` in `zone` after `after`, by calendar days.
QDateTime nextDaily(QTime time, const QString& zoneName, const QDateTime& after)
{
    const QTimeZone zone = zoneNamed(zoneName);
    QDate day = after.toTimeZone(zone).date();
    QDateTime at(day, time, zone);
    // Strictly later than `after`: for 20:00, an `after` of 19:59 gives today, while 20:00 exactly
    // gives tomorrow. Each step rebuilds the time from the calendar date instead of adding 24
    // hours, so the wall-clock time holds across a daylight saving change.
    while (at <= after) {
        day = day.addDays(1);
        at = QDateTime(day, time, zone);
    }
    return at;
}

// Without a preferences store or a stored language the answer is yes, because French is the
// default.
bool isFrenchChosen()
{
    const PreferencesStore* prefs = Platform::current().preferences.get();
    const std::optional<QString> code =
        prefs ? prefs->getString(LocalizationNotifier::kLanguageKey) : std::nullopt;
    return code.value_or(QStringLiteral("fr")) == QStringLiteral("fr");
}

// Gives for example "reminder:42". `remove` builds the same text to close a shown notice, so the
// two must change together.
QString noticeKey(const LocalNotificationService::Request& r)
{
    return (r.kind == LocalNotificationService::Kind::DailyReminder ? kDailyKind : kSubscriptionKind) + u':' +
           QString::number(r.id);
}

// The due time is written in UTC with milliseconds. A one-off request has no time of day and
// stores an empty string there, which `fromJson` accepts for that kind only.
QJsonObject toJson(const LocalNotificationService::Request& r)
{
    using Kind = LocalNotificationService::Kind;
    return {{QStringLiteral("kind"), r.kind == Kind::DailyReminder ? kDailyKind : kSubscriptionKind},
            {QStringLiteral("id"), r.id},
            {QStringLiteral("due"), r.due.toUTC().toString(Qt::ISODateWithMs)},
            {QStringLiteral("time"),
             r.timeOfDay.isValid() ? r.timeOfDay.toString(QStringLiteral("HH:mm")) : QString()},
            {QStringLiteral("zone"), r.zone},
            {QStringLiteral("title"), r.title},
            {QStringLiteral("body"), r.body},
            {QStringLiteral("channel"), r.channel},
            {QStringLiteral("payload"), r.payload}};
}

std::optional<LocalNotificationService::Request> fromJson(const QJsonObject& o)
{
    using Kind = LocalNotificationService::Kind;
    LocalNotificationService::Request r;
    const QString kind = o.value(QStringLiteral("kind")).toString();
    if (kind != kDailyKind && kind != kSubscriptionKind)
        return std::nullopt;
    r.kind = kind == kDailyKind ? Kind::DailyReminder : Kind::SubscriptionReminder;
    // A missing or non-integer identifier becomes -1 and is refused below, so a damaged entry
    // can't pass as identifier 0.
    r.id = o.value(QStringLiteral("id")).toInteger(-1);
    r.due = QDateTime::fromString(o.value(QStringLiteral("due")).toString(), Qt::ISODateWithMs);
    r.timeOfDay = QTime::fromString(o.value(QStringLiteral("time")).toString(), QStringLiteral("HH:mm"));
    r.zone = o.value(QStringLiteral("zone")).toString();
    r.title = o.value(QStringLiteral("title")).toString();
    r.body = o.value(QStringLiteral("body")).toString();
    r.channel = o.value(QStringLiteral("channel")).toString();
    r.payload = o.value(QStringLiteral("payload")).toString();
    if (r.id < 0 || !r.due.isValid() || (r.kind == Kind::DailyReminder && !r.timeOfDay.isValid()))
        return std::nullopt;
    return r;
}

// May suspend for as long as the push verdict takes, so callers must expect the session or the map
// to have changed when it returns.
QCoro::Task<bool> shouldScheduleLocally()
{
    co_return !co_await FirebaseMessagingService::isPushAvailable();
}

[[maybe_unused]] const bool kRegistered = [] {
    // A session that ends or changes hands takes its scheduled notices with it.
    SessionResets::add(QStringLiteral("local notifications"),
                       [] { LocalNotificationService::instance()->clear(); });
    return true;
}();
} // namespace

std::shared_ptr<LocalNotificationService> LocalNotificationService::instance()
{
    static const std::shared_ptr<LocalNotificationService> service =
        std::make_shared<LocalNotificationService>();
    return service;
}

// Remembers the facility that last received the tap handler, so repeated calls don't set it again,
// while a replaced facility gets its own.
DesktopNotifications* LocalNotificationService::facility()
{
    DesktopNotifications* notifications = Platform::current().notifications.get();
    static DesktopNotifications* initialised = nullptr;
    if (notifications && notifications != initialised) {
        initialised = notifications;
        notifications->setTapHandler(&FirebaseMessagingService::onLocalNotificationTap);
    }
    return notifications;
}

QCoro::Task<void> LocalNotificationService::requestPermissions()
{
    if (DesktopNotifications* notifications = facility())
        co_await notifications->requestPermission();
}

LocalNotificationService::LocalNotificationService()
{
    m_timer.setSingleShot(true);
    QObject::connect(&m_timer, &QTimer::timeout, [this] { fireDue(); });
}

QCoro::Task<void> LocalNotificationService::initialize()
{
    if (m_initialized)
        co_return;
    // Set before the first suspension, so a second call made while the user id is still being read
    // returns at once.
    m_initialized = true;
    facility();
    const quint64 session = SessionGeneration::current();
    const std::optional<qint64> userId = co_await AuthStorageService().getUserId();
    if (!userId || !SessionGeneration::isCurrent(session))
        co_return;
    load(*userId);
}

QCoro::Task<void> LocalNotificationService::dropLocalRemindersIfPushAvailable()
{
    // Named, never awaited inside the condition: GCC 12 then never frees this frame.
    const bool local = co_await shouldScheduleLocally();
    if (!local)
        co_await cancelAllReminderNotifications();
}

QCoro::Task<void> LocalNotificationService::scheduleReminderNotification(Reminder reminder)
{
    if (!reminder.isActive)
        co_return;
    // Read before the waits below. `put` compares it at the end and drops the request if the user
    // signed out or changed meanwhile.
    const quint64 session = SessionGeneration::current();
    try {
        // The old entry goes before the verdict is asked for, so it is gone even when push
        // delivery turns out to be available.
        co_await cancelReminderNotification(reminder.id);
        const bool local = co_await shouldScheduleLocally();
        if (!local)
            co_return;
        const QStringList parts = reminder.time.split(u':');
        bool hourOk = false;
        bool minuteOk = false;
        // `value` yields an empty string for a missing part, so "8" fails the checks below instead
        // of reading past the list. "08:30" gives 8 and 30, and "25:00" parses but makes an
        // invalid time.
        const int hour = parts.value(0).toInt(&hourOk);
        const int minute = parts.value(1).toInt(&minuteOk);
        const QTime time(hour, minute);
        if (parts.size() < 2 || !hourOk || !minuteOk || !time.isValid())
            co_return;
        const bool french = isFrenchChosen();
        Request request;
        request.kind = Kind::DailyReminder;
        request.id = reminder.id;
        request.timeOfDay = time;
        request.zone = QString::fromUtf8(zoneNamed(reminder.timezone).id());
        // `nextDaily` looks strictly after its argument, so one millisecond is taken off to let
        // the present instant count: at 08:30:00.000 a reminder for 08:30 is due today, not
        // tomorrow.
        request.due = nextDaily(time, request.zone, now().addMSecs(-1));
        request.title = zelkText(french, QStringLiteral("time_to_track_your_expenses"));
        request.body = zelkText(french, QStringLiteral("don_t_forget_to_add_your_transactions_for_to"));
        request.channel = kReminderChannel;
        request.payload = kReminderPayload;
        co_await put(std::move(request), session);
    } catch (...) {
        // A reminder that cannot be scheduled is simply missing.
    }
}

QCoro::Task<void> LocalNotificationService::cancelReminderNotification(qint64 reminderId)
{
    remove(Kind::DailyReminder, reminderId);
    co_await persist();
}

QCoro::Task<void> LocalNotificationService::cancelAllReminderNotifications()
{
    // `values` makes a copy, which lets `remove` change the map during the loop.
    for (const Request& r : m_requests.values()) {
        if (r.kind == Kind::DailyReminder || r.payload == kReminderPayload)
            remove(r.kind, r.id);
    }
    try {
        co_await persist();
    } catch (...) {
    }
}

// The old reminders are cancelled whatever the verdict, so a list synced while push is available
// leaves none scheduled here.
QCoro::Task<void> LocalNotificationService::syncReminders(QList<Reminder> reminders)
{
    co_await cancelAllReminderNotifications();
    const bool local = co_await shouldScheduleLocally();
    if (!local)
        co_return;
    for (const Reminder& reminder : reminders) {
        if (reminder.isActive)
            co_await scheduleReminderNotification(reminder);
    }
}

QCoro::Task<void> LocalNotificationService::schedule(SubscriptionReminderRequest request)
{
    // Zone and time of day stay unset, since a one-off request is removed once it fires and never
    // needs its next time worked out.
    Request r;
    r.kind = Kind::SubscriptionReminder;
    r.id = request.id;
    r.due = request.at.toUTC();
    r.title = request.title;
    r.body = request.body;
    r.channel = kSubscriptionChannel;
    r.payload = request.payload;
    co_await put(std::move(r), SessionGeneration::current());
}

QCoro::Task<void> LocalNotificationService::cancelAll()
{
    for (const Request& r : m_requests.values()) {
        if (r.kind == Kind::SubscriptionReminder)
            remove(r.kind, r.id);
    }
    co_await persist();
}

QList<LocalNotificationService::Request> LocalNotificationService::pending() const
{
    return m_requests.values();
}

void LocalNotificationService::fireDue()
{
    // Read once, so that each request in this pass is measured against the same instant.
    const QDateTime at = now();
    bool changed = false;
    for (const Request& r : m_requests.values()) {
        if (r.due > at)
            continue;
        changed = true;
        if (DesktopNotifications* notifications = facility())
            notifications->show({.key = noticeKey(r),
                                 .title = r.title,
                                 .body = r.body,
                                 .channel = r.channel,
                                 .payload = r.payload,
                                 .highImportance = true,
                                 .reminder = true});
        // Counted from the present, not from the old due time, so missed days don't pile up: a
        // reminder due Monday 08:00 that fires on Thursday at 09:00 shows once and is next due
        // Friday 08:00. This happens even when there is no facility to show it.
        if (r.kind == Kind::DailyReminder)
            m_requests[keyOf(r.kind, r.id)].due = nextDaily(r.timeOfDay, r.zone, at);
        else
            m_requests.remove(keyOf(r.kind, r.id));
    }
    if (changed)
        startDetached(persist());
    // Needed even when nothing was due: the timer is single-shot and may have woken only because
    // its wait was capped.
    arm();
}

std::optional<std::chrono::milliseconds> LocalNotificationService::nextWake() const
{
    if (!m_timer.isActive())
        return std::nullopt;
    // This is the full wait set by `arm`, counted from the moment the timer was started, not the
    // time still left.
    return std::chrono::milliseconds(m_timer.interval());
}

void LocalNotificationService::clear()
{
    // The id is taken out first because the store key needs it. Leaving it empty makes the next
    // `put` look up the user again and load that user's schedule.
    const std::optional<qint64> userId = std::exchange(m_userId, std::nullopt);
    m_requests.clear();
    arm();
    PreferencesStore* prefs = Platform::current().preferences.get();
    if (prefs && userId) {
        prefs->remove(kStoreKeyPrefix + QString::number(*userId));
        prefs->sync();
    }
}

QCoro::Task<void> LocalNotificationService::put(Request request, quint64 session)
{
    if (!SessionGeneration::isCurrent(session))
        co_return;
    if (!m_userId) {
        const std::optional<qint64> userId = co_await AuthStorageService().getUserId();
        // Signed out or handed over meanwhile: nothing is scheduled for the user who left.
        if (!SessionGeneration::isCurrent(session))
            co_return;
        // Loading comes before the insert below, so a new request replaces a stored one with the
        // same key. With no user id the request lives in memory only, as `persist` then writes
        // nothing.
        if (userId)
            load(*userId);
    }
    m_requests.insert(keyOf(request.kind, request.id), std::move(request));
    arm();
    co_await persist();
}

// Rewrites the user's whole schedule each time. An empty one removes the key instead of storing an
// empty list.
QCoro::Task<void> LocalNotificationService::persist()
{
    PreferencesStore* prefs = Platform::current().preferences.get();
    if (!prefs || !m_userId)
        co_return;
    QJsonArray list;
    for (const Request& r : m_requests)
        list.append(toJson(r));
    const QString key = kStoreKeyPrefix + QString::number(*m_userId);
    if (list.isEmpty())
        prefs->remove(key);
    else
        prefs->setValue(key, QString::fromUtf8(QJsonDocument(list).toJson(QJsonDocument::Compact)));
    prefs->sync();
}

void LocalNotificationService::remove(Kind kind, qint64 id)
{
    if (m_requests.remove(keyOf(kind, id)) == 0)
        return;
    // Also takes down a notice that is already on display under this key, such as a daily reminder
    // that fired and was moved on.
    if (DesktopNotifications* notifications = facility())
        notifications->close((kind == Kind::DailyReminder ? kDailyKind : kSubscriptionKind) + u':' +
                             QString::number(id));
    arm();
}

void LocalNotificationService::load(qint64 userId)
{
    if (m_userId == userId)
        return;
    // Set even if nothing is stored, so later calls for this user return early and don't read the
    // store again.
    m_userId = userId;
    const PreferencesStore* prefs = Platform::current().preferences.get();
    const std::optional<QString> stored =
        prefs ? prefs->getString(kStoreKeyPrefix + QString::number(userId)) : std::nullopt;
    if (!stored)
        return;
    // A schedule that cannot be read is dropped; what was scheduled since stays.
    const QJsonArray list = QJsonDocument::fromJson(stored->toUtf8()).array();
    const QDateTime at = now();
    for (const QJsonValue& value : list) {
        std::optional<Request> r = fromJson(value.toObject());
        if (!r || m_requests.contains(keyOf(r->kind, r->id)))
            continue;
        // Missed while the application was closed: not shown late.
        if (r->due <= at) {
            if (r->kind != Kind::DailyReminder)
                continue;
            // With 20:00 missed yesterday and the time now 09:00, it becomes due today at 20:00.
            // The new time reaches the store only with the next `persist`; until then a restart
            // works it out afresh.
            r->due = nextDaily(r->timeOfDay, r->zone, at);
        }
        m_requests.insert(keyOf(r->kind, r->id), *r);
    }
    arm();
}

void LocalNotificationService::arm()
{
    if (m_requests.isEmpty()) {
        m_timer.stop();
        return;
    }
    QDateTime earliest;
    for (const Request& r : m_requests) {
        if (!earliest.isValid() || r.due < earliest)
            earliest = r.due;
    }
    // A notice ten minutes away gives 600000 ms, cut to 60000; one that is 5 seconds overdue gives
    // -5000, raised to 0 so that it fires as soon as the event loop runs. The cap also keeps the
    // value within an int.
    const qint64 wait = std::clamp<qint64>(now().msecsTo(earliest), 0, kLongestWait.count());
    m_timer.start(static_cast<int>(wait));
}
