/*
 * Turns the list of subscriptions into timed reminders and brings the scheduled ones in line with
 * it. sync() compares a signature of the request with the last one and stops if they match;
 * otherwise it builds the reminders and submits them as a job. submit() leaves the job in the
 * single waiting place of a process-wide queue, where runQueue() takes it, cancels the old
 * reminders and schedules the new ones. The queue has no lock, so calls belong on one thread.
 */
#include "features/subscriptions/services/subscription_reminder_service.h"

#include "core/platform/clock.h"
#include "core/platform/platform_registry.h"
#include "core/services/subscription_reminder_notifications.h"
#include "features/subscriptions/services/subscription_run_done.h"
#include "features/subscriptions/utils/subscription_format.h"

#include <QCoro/QCoroSignal>
#include <QSet>
#include <QStringList>
#include <QTimeZone>
#include <cmath>
#include <limits>
#include <memory>

namespace {
// Points into the list given to keptReminders(), so that list must outlive it.
struct Kept {
    const DetectedSubscription* subscription;
    QDateTime at;
};

struct Job {
    QList<SubscriptionReminder> reminders;
    SubscriptionRunDone run;
};

// One queue for the process: the signature of the last request, whether a run
// is scheduling, and the request waiting for it.
struct Queue {
    std::optional<QString> signature;
    bool running = false;
    std::shared_ptr<Job> waiting;
};

Queue& queue()
{
    static Queue q;
    return q;
}

// The zone and the present instant both come from the platform's clock when there is one, which
// keeps them consistent; the system's serve otherwise.
QTimeZone localZone()
{
    if (const auto& clock = Platform::current().clock)
        return clock->timeZone();
    return QTimeZone::systemTimeZone();
}

QDateTime presentInstant()
{
    if (const auto& clock = Platform::current().clock)
        return clock->now();
    return QDateTime::currentDateTime();
}

QList<Kept> keptReminders(const QList<DetectedSubscription>& subscriptions, bool remindersEnabled,
                          const QDateTime& now)
{
    QList<Kept> kept;
    if (!remindersEnabled)
        return kept;
    const QTimeZone zone = localZone();
    for (const DetectedSubscription& subscription : subscriptions) {
        if (subscription.status == SubscriptionStatus::late ||
            subscription.status == SubscriptionStatus::inactive || !subscription.nextDate.isValid())
            continue;
        const QDateTime at(subscription.nextDate, QTime(9, 0), zone);
        // Strictly later: at 08:59 a reminder for today is kept, at 09:00 it is dropped.
        if (at > now)
            kept.append({&subscription, at});
    }
    return kept;
}

// Rounding keeps small changes out of the signature: 12.1 and 12.4 both give 12. Infinity and NaN
// have no integer value and become 0.
qint64 roundedEstimate(double estimate)
{
    return std::isfinite(estimate) ? qint64(std::llround(estimate)) : 0;
}

void finish(const std::shared_ptr<Job>& job)
{
    job->run.finish();
}

QCoro::Task<void> runQueue()
{
    Queue& q = queue();
    q.running = true;
    while (q.waiting) {
        // Empties the waiting place before the first wait, so that anything found there later is a
        // newer request.
        const std::shared_ptr<Job> job = std::exchange(q.waiting, nullptr);
        const std::shared_ptr<SubscriptionReminderNotifications> scheduler =
            SubscriptionReminderNotifications::current();
        co_await scheduler->cancelSubscriptionReminders();
        for (const SubscriptionReminder& reminder : job->reminders) {
            // A newer request cancels everything again: scheduling more is wasted.
            if (q.waiting)
                break;
            co_await scheduler->scheduleSubscriptionReminder(reminder.body, reminder.id, reminder.title,
                                                             reminder.at);
        }
        // Reached after an early break too, so the caller of an interrupted job is released as
        // well.
        finish(job);
    }
    q.running = false;
}

QCoro::Task<void> submit(QList<SubscriptionReminder> reminders)
{
    auto job = std::make_shared<Job>();
    job->reminders = std::move(reminders);
    Queue& q = queue();
    // The job about to be replaced will never run; unless it is finished here, its caller would
    // wait forever.
    if (q.waiting)
        finish(q.waiting);
    q.waiting = job;
    // The coroutine starts at once and sets `running` before it first suspends. Dropping the task
    // object doesn't stop it.
    if (!q.running) [[maybe_unused]]
        auto detached = runQueue();
    // The run may already be over if nothing suspended; waiting then would miss the signal.
    if (!job->run.done)
        co_await qCoro(&job->run, &SubscriptionRunDone::finished);
}
} // namespace

QList<SubscriptionReminder>
SubscriptionReminderService::remindersDue(const QList<DetectedSubscription>& subscriptions,
                                          bool remindersEnabled, const QString& language,
                                          const QDateTime& now)
{
    const bool french = language == u"fr";
    QList<SubscriptionReminder> reminders;
    QSet<qint64> taken;
    for (const Kept& kept : keptReminders(subscriptions, remindersEnabled, now)) {
        const DetectedSubscription& subscription = *kept.subscription;
        qint64 id = SubscriptionReminderNotifications::kFirstId + subscription.category.id;
        // Subscriptions of one category would share an identifier, so later ones move up to the
        // next free one: two in category 7 get offsets 7 and 8, and one in category 8 after them
        // gets 9.
        while (taken.contains(id))
            ++id;
        taken.insert(id);
        const QString name = subscription.name(language);
        const QString amount = formatSubscriptionAmount(subscription.devise, subscription.estimate);
        SubscriptionReminder reminder;
        // Beyond the integer range the scheduler would refuse it anyway.
        reminder.id = id > std::numeric_limits<int>::max() ? std::numeric_limits<int>::max() : int(id);
        reminder.title =
            name + (french ? QStringLiteral(" prévu aujourd'hui") : QStringLiteral(" due today"));
        reminder.body = QStringLiteral("≈ ") + amount +
                        (french ? QStringLiteral(". Pensez à l'enregistrer dans Zelk une fois payé.")
                                : QStringLiteral(". Remember to record it in Zelk once paid."));
        reminder.at = kept.at;
        reminders.append(reminder);
    }
    return reminders;
}

// Time counts only through the reminders kept: once 09:00 passes on a due day, that entry drops
// out and the signature changes.
QString SubscriptionReminderService::signature(const QList<DetectedSubscription>& subscriptions,
                                               bool remindersEnabled, const QString& language,
                                               const QDateTime& now)
{
    QStringList parts{remindersEnabled ? QStringLiteral("true") : QStringLiteral("false"), language};
    for (const Kept& kept : keptReminders(subscriptions, remindersEnabled, now)) {
        parts.append(kept.subscription->key + u'@' +
                     kept.at.toString(QStringLiteral("yyyy-MM-dd'T'HH:mm:ss.zzz")) + u'~' +
                     QString::number(roundedEstimate(kept.subscription->estimate)));
    }
    return parts.join(u'|');
}

std::optional<QString> SubscriptionReminderService::currentSignature()
{
    return queue().signature;
}

QCoro::Task<void> SubscriptionReminderService::sync(QList<DetectedSubscription> subscriptions,
                                                    bool remindersEnabled, QString language)
{
    const QDateTime now = presentInstant();
    QString next = signature(subscriptions, remindersEnabled, language, now);
    if (queue().signature == next)
        co_return;
    // Stored before the wait, so an equal request that arrives during the run returns at once. The
    // same `now` serves the signature and the reminders, which therefore describe the same list.
    queue().signature = std::move(next);
    co_await submit(remindersDue(subscriptions, remindersEnabled, language, now));
}

QCoro::Task<void> SubscriptionReminderService::cancelAll()
{
    // Without the reset, a later sync() with unchanged subscriptions would match the old signature
    // and schedule nothing. The empty job still performs the cancelling step.
    queue().signature.reset();
    co_await submit({});
}
