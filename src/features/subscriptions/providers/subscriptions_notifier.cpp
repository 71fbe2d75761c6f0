/*
 * Merges the cached history, live channel rows and recent rows into one set of payments, runs the
 * detection over it and publishes the result as state. The first load fixes the user and session
 * and reads the store; history changes and channel events then lead to ingest, which rebuilds the
 * payments and ends in recompute. Recompute sets the state, schedules a delayed save and updates
 * the reminders. Setting changes go through updateSettings, which picks ingest or recompute and
 * saves at once. Nothing is ingested or saved before a load has found a user, and code resuming
 * after a wait must check lifetime and session again.
 */
#include "features/subscriptions/providers/subscriptions_notifier.h"

#include "core/localization/localization_notifier.h"
#include "core/platform/clock.h"
#include "core/platform/crash_hooks.h"
#include "core/platform/platform_registry.h"
#include "core/services/auth_storage_service.h"
#include "core/services/session_generation.h"
#include "features/subscriptions/services/subscription_reminder_service.h"
#include "features/subscriptions/services/subscription_store.h"
#include "features/subscriptions/utils/subscription_detection.h"
#include "features/transactions/services/transaction_api_service.h"
#include "features/transactions/services/transaction_socket_service.h"

#include <QCoro/QCoroSignal>
#include <QTimer>
#include <algorithm>

namespace {
// Prefers the platform's clock when one is installed, so throttling and detection follow the same
// time source.
QDateTime now()
{
    if (const auto& clock = Platform::current().clock)
        return clock->now();
    return QDateTime::currentDateTime();
}

// Applies the same category test as ingest, here to a payment that has already been made.
bool isTracked(const SubscriptionPayment& payment, const SubscriptionSettings& settings)
{
    return isTrackedCategory(payment.categoryId, payment.categoryName, settings, payment.categoryCode);
}
} // namespace

SubscriptionsNotifier::SubscriptionsNotifier(Ref ref)
    : StateNotifier(SubscriptionsState{}), m_ref(std::move(ref)), m_persist(std::make_unique<QTimer>())
{
    // Single shot, so one start leads to at most one save. The timer's connection is not kept in
    // m_connections because the timer belongs to this object and goes with it.
    m_persist->setSingleShot(true);
    m_persist->setInterval(kPersistDelay);
    QObject::connect(m_persist.get(), &QTimer::timeout, [this] { persist(); });

    // These senders are shared objects not owned here, and the handlers hold a plain this. The
    // connections are therefore kept, to be cut in dispose or the destructor.
    m_connections.append(QObject::connect(&TransactionApiService::historyChanges(),
                                          &TransactionHistoryChanges::changed, [this] { ingest(); }));
    TransactionSocketService& channel = TransactionSocketService::instance();
    m_connections.append(QObject::connect(&channel, &TransactionSocketService::onTransactionCreated,
                                          [this](const Transaction& row) { onUpsert(row); }));
    m_connections.append(QObject::connect(&channel, &TransactionSocketService::onTransactionUpdated,
                                          [this](const Transaction& row) { onUpsert(row); }));
    m_connections.append(QObject::connect(&channel, &TransactionSocketService::onTransactionDeleted,
                                          [this](qint64 id) { onDeleted(id); }));
}

SubscriptionsNotifier::~SubscriptionsNotifier()
{
    // Covers a notifier destroyed without dispose; after dispose the list is already empty.
    for (const QMetaObject::Connection& connection : std::as_const(m_connections))
        QObject::disconnect(connection);
}

// m_userId is set by runLoad alone, so this stays false until a load has found a user.
bool SubscriptionsNotifier::active() const
{
    return m_alive && m_userId && SessionGeneration::isCurrent(m_session);
}

QString SubscriptionsNotifier::languageCode() const
{
    try {
        Ref ref = m_ref;
        return appLanguageCode(ref.read(localizationProvider));
    } catch (...) {
        // The container is going away: the default language serves.
        return appLanguageCode(AppLanguage::french);
    }
}

QCoro::Task<void> SubscriptionsNotifier::ensureLoaded()
{
    // The local pointer keeps the run alive across the wait, even if runLoad resets m_load or the
    // notifier goes away meanwhile.
    std::shared_ptr<SubscriptionRunDone> run = m_load;
    if (!run) {
        run = std::make_shared<SubscriptionRunDone>();
        // Stored before runLoad starts, since that coroutine runs at once up to its first
        // suspension and compares m_load with its own run.
        m_load = run;
        [[maybe_unused]] auto detached = runLoad(run);
    }
    // A run that has already finished sends no further signal, so waiting for it would never end.
    if (!run->done)
        co_await qCoro(run.get(), &SubscriptionRunDone::finished);
}

QCoro::Task<void> SubscriptionsNotifier::runLoad(std::shared_ptr<SubscriptionRunDone> run)
{
    // The guard and the session number are taken before the wait, to tell afterwards whether this
    // object still exists and the same session is still running.
    const LifetimeGuard alive = lifetime();
    const quint64 session = SessionGeneration::current();
    const std::optional<qint64> userId = co_await AuthStorageService().getUserId();
    if (alive) {
        if (userId && m_alive && SessionGeneration::isCurrent(session)) {
            // User, session and settings must be in place before ingest, which returns early when
            // not active and picks categories by the settings.
            m_userId = userId;
            m_session = session;
            SubscriptionSettings settings = SubscriptionStore::loadSettings(*userId);
            const QList<SubscriptionPayment> stored = SubscriptionStore::loadPayments(*userId);
            setState(state().copyWith({.settings = std::move(settings)}));
            // Stored payments stand in for the history; once a full history has been read they
            // must not replace what came from it.
            if (!m_fullHistory) {
                m_payments.clear();
                m_order.clear();
                for (const SubscriptionPayment& payment : stored)
                    putPayment(payment);
            }
            ingest();
        } else if (m_load == run) {
            // Nobody was signed in (or the session moved on): the next call loads again.
            m_load.reset();
        }
    }
    // Outside the alive test, so that waiting callers resume even when the notifier is gone.
    run->finish();
}

// Keeps m_order and m_payments holding the same ids. Replacing a known payment leaves its place in
// the order unchanged.
void SubscriptionsNotifier::putPayment(const SubscriptionPayment& payment)
{
    if (!m_payments.contains(payment.id))
        m_order.append(payment.id);
    m_payments.insert(payment.id, payment);
}

// Lets onUpsert notice that a history row stopped being a payment although m_payments never held
// it. Ids already marked as deleted don't count, and the search is linear over the history.
bool SubscriptionsNotifier::isUntrackedHistoryPayment(qint64 id) const
{
    if (!m_lastHistory || m_deletedIds.contains(id))
        return false;
    const auto row = std::find_if(m_lastHistory->cbegin(), m_lastHistory->cend(),
                                  [id](const Transaction& t) { return t.id == id; });
    return row != m_lastHistory->cend() && SubscriptionPayment::fromTransaction(*row);
}

void SubscriptionsNotifier::removePayment(qint64 id)
{
    if (m_payments.remove(id))
        m_order.removeOne(id);
}

// Rebuilds in a fixed order: history, deletions, live rows, then recent and pending rows. Later
// steps correct earlier ones, so a live row replaces the history's version of the same
// transaction. Without a cached history it works on the payments already held, such as those from
// the store.
void SubscriptionsNotifier::ingest()
{
    if (!active())
        return;
    const qint64 userId = *m_userId;
    const std::optional<QList<Transaction>> history = TransactionApiService::cachedUserTransactions(userId);
    if (history) {
        // Compares the buffer address and size, not the rows. m_lastHistory shares the buffer and
        // so keeps it from being freed and reused, which makes an equal address mean the same
        // list.
        const bool sameList = m_lastHistory && m_lastHistory->size() == history->size() &&
                              m_lastHistory->constData() == history->constData();
        if (!sameList) {
            m_lastHistory = history;
            // Live changes were collected against the previous list; a new list starts without
            // them.
            m_liveRows.clear();
            m_deletedIds.clear();
        }
        const SubscriptionSettings& settings = state().settings;
        // The comparison covers the whole settings object, so a changed price or reminder flag
        // also makes the next ingest read the rows again.
        if (!sameList || !m_historyScan || m_historyScan->settings != settings) {
            m_payments.clear();
            m_order.clear();
            // A long history holds far more payments than the tracked categories
            // see: only theirs are made (a change of tracking ingests again).
            QHash<qint64, bool> tracked;
            for (const Transaction& row : *history) {
                if (!row.categorie)
                    continue;
                // The decision is kept per category id, so 5000 rows in 20 categories cost 20
                // calls of isTrackedCategory.
                auto decided = tracked.constFind(row.categorie->id);
                if (decided == tracked.cend()) {
                    decided = tracked.insert(row.categorie->id,
                                             isTrackedCategory(row.categorie->id, row.categorie->value,
                                                               settings, row.categorie->code));
                }
                if (!*decided)
                    continue;
                if (std::optional<SubscriptionPayment> payment = SubscriptionPayment::fromTransaction(row))
                    putPayment(*payment);
            }
            // Taken before deletions, live rows and pending entries are applied, so a later ingest
            // can start again from the history alone.
            m_historyScan = HistoryScan{settings, m_payments, m_order};
        } else {
            m_payments = m_historyScan->payments;
            m_order = m_historyScan->order;
        }
        m_fullHistory = true;
    }
    // An id is never both deleted and live, as onUpsert and onDeleted remove it from one
    // collection when adding it to the other.
    for (const qint64 id : std::as_const(m_deletedIds))
        removePayment(id);
    // Live rows are not filtered by tracking here; persist filters them before saving.
    for (const Transaction& row : std::as_const(m_liveRows)) {
        if (std::optional<SubscriptionPayment> payment = SubscriptionPayment::fromTransaction(row))
            putPayment(*payment);
    }

    const std::optional<QList<Transaction>> recent = TransactionApiService::recentUserTransactions(userId);
    // The ids are collected first because removePayment changes m_order, which must not happen
    // while it is iterated. Pending entries are dropped and built anew each time, or one that has
    // since been confirmed would count twice.
    QList<qint64> pendingIds;
    for (const qint64 id : std::as_const(m_order)) {
        if (id < 0)
            pendingIds.append(id);
    }
    for (const qint64 id : std::as_const(pendingIds))
        removePayment(id);
    if (recent) {
        QList<Transaction> pending;
        QList<Transaction> confirmed; // the recent rows and the live rows; the history is not copied
        for (const Transaction& row : *recent) {
            if (row.id < 0) {
                pending.append(row);
                continue;
            }
            confirmed.append(row);
            // A row deleted on the channel may linger in the recent list while nobody prunes it.
            if (!m_payments.contains(row.id) && !m_deletedIds.contains(row.id)) {
                // Reached when neither the history nor a live row supplied this id, so those
                // versions take precedence over the recent one.
                if (std::optional<SubscriptionPayment> payment = SubscriptionPayment::fromTransaction(row))
                    putPayment(*payment);
            }
        }
        for (const Transaction& row : std::as_const(m_liveRows))
            confirmed.append(row);
        const QList<Transaction> none;
        // Matches the pending rows against the history and the confirmed rows; those left over
        // become payments, so an expense is not counted both as pending and as confirmed.
        for (const Transaction& row :
             Transaction::unmatchedPending(pending, {history ? &*history : &none, &confirmed})) {
            if (std::optional<SubscriptionPayment> payment = SubscriptionPayment::fromTransaction(row))
                putPayment(*payment);
        }
    }
    recompute();
}

void SubscriptionsNotifier::recompute()
{
    if (!m_alive)
        return;
    QList<const SubscriptionPayment*> payments;
    payments.reserve(m_order.size());
    // Pointers into the hash stay valid as long as it is not changed. The ids of m_order are all
    // present, so operator[] inserts nothing, and its first call detaches the hash from the copy
    // in m_historyScan before a pointer is taken.
    for (const qint64 id : std::as_const(m_order))
        payments.append(&m_payments[id]);
    QList<DetectedSubscription> subscriptions = analyzeSubscriptionRefs(payments, state().settings, now());
    setState(state().copyWith(
        {.subscriptions = std::move(subscriptions), .hasLoaded = true, .hasFullHistory = m_fullHistory}));
    schedulePersist();
    syncReminders();
}

void SubscriptionsNotifier::schedulePersist()
{
    if (!active())
        return;
    // Starting a running timer restarts it: changes at 0, 400 and 900 ms lead to one save at 1900
    // ms.
    m_persist->start();
}

void SubscriptionsNotifier::persist()
{
    // Checked again because the session may have ended during the delay, and the payments would
    // then be saved for a user who is no longer current.
    if (!active())
        return;
    const SubscriptionSettings settings = state().settings;
    QList<SubscriptionPayment> kept;
    for (const qint64 id : std::as_const(m_order)) {
        const SubscriptionPayment& payment = m_payments[id];
        // Negative ids are pending entries, which ingest rebuilds from the recent rows and which
        // are not stored.
        if (id >= 0 && isTracked(payment, settings))
            kept.append(payment);
    }
    SubscriptionStore::savePayments(*m_userId, kept);
}

void SubscriptionsNotifier::syncReminders()
{
    if (!m_alive)
        return;
    startDetached(SubscriptionReminderService::sync(state().subscriptions, state().settings.remindersEnabled,
                                                    languageCode()));
}

void SubscriptionsNotifier::onUpsert(const Transaction& row)
{
    if (!active() || row.userId != *m_userId)
        return;
    std::optional<SubscriptionPayment> payment = SubscriptionPayment::fromTransaction(row);
    // Ignores a row that is not a payment and was not one before; everything else changes the
    // result and needs an ingest.
    if (!payment && !m_payments.contains(row.id) && !isUntrackedHistoryPayment(row.id))
        return;
    if (payment) {
        // The whole row is kept, not the payment, because ingest also needs it when matching
        // pending entries.
        m_liveRows.insert(row.id, row);
        m_deletedIds.remove(row.id);
    } else {
        // It was a payment and no longer qualifies (category or type changed).
        m_liveRows.remove(row.id);
        m_deletedIds.insert(row.id);
    }
    ingest();
}

void SubscriptionsNotifier::onDeleted(qint64 id)
{
    if (!m_alive)
        return;
    m_liveRows.remove(id);
    // Noted even when no payment has this id, so an ingest under the same history does not bring
    // the row back from the recent list.
    m_deletedIds.insert(id);
    if (m_payments.contains(id))
        ingest();
}

QCoro::Task<void> SubscriptionsNotifier::refresh(bool force)
{
    const LifetimeGuard alive = lifetime();
    co_await ensureLoaded();
    // The wait may have outlived the notifier, or the load may have found no user; m_userId is
    // read below and must be set.
    if (!alive || !active())
        co_return;
    // Five minutes are 300000 ms: 299999 ms after the last success is still fresh, 300000 is
    // stale. Without an earlier success it is stale as well.
    const bool stale = !m_lastRefresh ||
                       m_lastRefresh->msecsTo(now()) >= std::chrono::milliseconds(kRefreshThrottle).count();
    if (!(force || !m_fullHistory || stale))
        co_return;
    const qint64 userId = *m_userId;
    const quint64 session = m_session;
    setState(state().copyWith({.isRefreshing = true, .clearError = true}));
    std::exception_ptr failure;
    try {
        // The returned list is not used here; ingest takes the history from the service's cache.
        co_await TransactionApiService().getUserTransactions(userId);
    } catch (...) {
        failure = std::current_exception();
    }
    // alive must be tested first, as m_alive is a member of an object that may be gone. The
    // session is compared with the one noted before the fetch.
    if (!alive || !m_alive || !SessionGeneration::isCurrent(session))
        co_return;
    if (failure) {
        setState(state().copyWith({.isRefreshing = false, .error = failure}));
    } else {
        // Set on success alone, so a failed fetch does not hold back the next unforced refresh.
        m_lastRefresh = now();
        setState(state().copyWith({.isRefreshing = false}));
    }
}

QCoro::Task<void> SubscriptionsNotifier::updateSettings(SubscriptionSettings next)
{
    if (!m_alive)
        co_return;
    // Must be worked out before setState, after which both sides would be equal.
    const bool trackingChanged = next.trackedCategoryIds != state().settings.trackedCategoryIds ||
                                 next.ignoredCategoryIds != state().settings.ignoredCategoryIds;
    setState(state().copyWith({.settings = next}));
    // Payments of a category that comes to be tracked are made from the history again.
    if (trackingChanged && active())
        ingest();
    else
        recompute();
    // Settings are written at once, without the delay used for payments, and not at all while no
    // user is active.
    if (active())
        SubscriptionStore::saveSettings(*m_userId, next);
}

QCoro::Task<void> SubscriptionsNotifier::setCategoryTracked(qint64 categoryId, bool autoDetected,
                                                            bool tracked)
{
    const LifetimeGuard alive = lifetime();
    const SubscriptionSettings& settings = state().settings;
    QSet<qint64> trackedIds = settings.trackedCategoryIds;
    QSet<qint64> ignoredIds = settings.ignoredCategoryIds;
    // The two sets hold departures from detection. Turning off detected category 12 puts it in the
    // ignored set, and turning it on again just removes it there; a category that is not detected
    // is instead added to or removed from the tracked set.
    if (tracked) {
        ignoredIds.remove(categoryId);
        if (!autoDetected)
            trackedIds.insert(categoryId);
    } else {
        trackedIds.remove(categoryId);
        if (autoDetected)
            ignoredIds.insert(categoryId);
    }
    co_await updateSettings(settings.copyWith(std::move(trackedIds), std::move(ignoredIds)));
    // The store keeps no payments of untracked categories: only the history has them.
    if (alive && m_alive && tracked && !m_fullHistory)
        startDetached(refresh(true));
}

QCoro::Task<void> SubscriptionsNotifier::stopTracking(DetectedSubscription subscription)
{
    // A key with a colon is ignored by itself, leaving the rest of its category tracked; any other
    // key turns off the whole category.
    if (subscription.key.contains(u':')) {
        QSet<QString> keys = state().settings.ignoredKeys;
        keys.insert(subscription.key);
        co_await updateSettings(state().settings.copyWith(std::nullopt, std::nullopt, std::move(keys)));
        co_return;
    }
    co_await setCategoryTracked(subscription.category.id, isAutoDetected(subscription.category), false);
}

QCoro::Task<void> SubscriptionsNotifier::setCycleOverride(QString key, std::optional<SubscriptionCycle> cycle)
{
    QMap<QString, SubscriptionCycle> cycles = state().settings.cycleOverrides;
    // No cycle removes the override, which differs from passing std::nullopt to copyWith, where
    // the field stays as it was. The changed copy of the map is therefore always passed.
    if (cycle)
        cycles.insert(key, *cycle);
    else
        cycles.remove(key);
    co_await updateSettings(
        state().settings.copyWith(std::nullopt, std::nullopt, std::nullopt, std::nullopt, std::move(cycles)));
}

QCoro::Task<void> SubscriptionsNotifier::setReferencePrice(QString key, std::optional<ReferencePrice> price)
{
    QMap<QString, ReferencePrice> prices = state().settings.referencePrices;
    // Works like the cycle override: no price removes the entry for this key.
    if (price)
        prices.insert(key, *price);
    else
        prices.remove(key);
    co_await updateSettings(
        state().settings.copyWith(std::nullopt, std::nullopt, std::nullopt, std::move(prices)));
}

QCoro::Task<void> SubscriptionsNotifier::setRemindersEnabled(bool enabled)
{
    co_await updateSettings(state().settings.copyWith(std::nullopt, std::nullopt, std::nullopt, std::nullopt,
                                                      std::nullopt, enabled));
}

void SubscriptionsNotifier::onLanguageChanged()
{
    // Before the first result there is nothing to re-synchronise; recompute will read the language
    // current at that time.
    if (m_alive && state().hasLoaded)
        syncReminders();
}

void SubscriptionsNotifier::dispose()
{
    if (!m_alive)
        return;
    // Cleared first, so that anything resuming or called from here on sees a disposed notifier; a
    // second dispose returns above.
    m_alive = false;
    for (const QMetaObject::Connection& connection : std::as_const(m_connections))
        QObject::disconnect(connection);
    m_connections.clear();
    m_persist->stop();
    startDetached(SubscriptionReminderService::cancelAll());
}
