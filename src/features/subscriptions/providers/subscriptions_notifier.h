#pragma once
// The single owner of the subscriptions feature's data for the signed-in user:
// it gathers qualifying expenses from the transaction caches and the live
// transaction channel, keeps those of tracked categories in the store, holds
// the settings, detects the subscriptions after every change and keeps the
// reminders in line. Work that resumes after the notifier was disposed or the
// session changed does nothing.
#include "core/providers/provider_container.h"
#include "features/subscriptions/providers/subscriptions_state.h"
#include "features/subscriptions/services/subscription_run_done.h"
#include "features/transactions/models/transaction.h"

#include <QDateTime>
#include <QHash>
#include <QList>
#include <QMetaObject>
#include <QSet>
#include <chrono>
#include <memory>
#include <optional>

class QTimer;

class SubscriptionsNotifier : public StateNotifier<SubscriptionsState> {
  public:
    static constexpr std::chrono::milliseconds kPersistDelay{1000};
    static constexpr std::chrono::minutes kRefreshThrottle{5};

    // Listens to the history changes and the transaction channel's streams;
    // loads nothing by itself.
    explicit SubscriptionsNotifier(Ref ref);
    ~SubscriptionsNotifier() override;

    // The first load, once; every later call waits for the same run. A run
    // that found nobody signed in is not kept: the next call loads.
    QCoro::Task<void> ensureLoaded();
    // Loads first, then fetches the whole history unless an unforced refresh
    // comes within five minutes of the last success. Never fails: a failure
    // is kept in `error`.
    QCoro::Task<void> refresh(bool force = true);

    QCoro::Task<void> stopTracking(DetectedSubscription subscription);
    QCoro::Task<void> setCategoryTracked(qint64 categoryId, bool autoDetected, bool tracked);
    QCoro::Task<void> setCycleOverride(QString key, std::optional<SubscriptionCycle> cycle);
    QCoro::Task<void> setReferencePrice(QString key, std::optional<ReferencePrice> price);
    QCoro::Task<void> setRemindersEnabled(bool enabled);

    // Re-synchronises the reminders in the new language once loaded.
    void onLanguageChanged();
    // Stops listening, drops a pending save and cancels the reminders.
    void dispose();
    bool isAlive() const { return m_alive; }

  private:
    QCoro::Task<void> runLoad(std::shared_ptr<SubscriptionRunDone> run);
    void ingest();
    void recompute();
    void schedulePersist();
    void persist();
    void syncReminders();
    QCoro::Task<void> updateSettings(SubscriptionSettings next);
    void onUpsert(const Transaction& row);
    void onDeleted(qint64 id);
    // Alive, a user loaded and still the session that loaded it.
    bool active() const;
    QString languageCode() const;

    void putPayment(const SubscriptionPayment& payment);
    void removePayment(qint64 id);
    // A payment of the last history whose category is not tracked: the
    // payments map leaves those out, as the detection never reads them.
    bool isUntrackedHistoryPayment(qint64 id) const;

    Ref m_ref;
    bool m_alive = true;
    std::optional<qint64> m_userId;
    quint64 m_session = 0;
    std::shared_ptr<SubscriptionRunDone> m_load;
    std::unique_ptr<QTimer> m_persist;
    // Everything the detection sees, by transaction id, in insertion order
    // (of the history, the payments of tracked categories only).
    QHash<qint64, SubscriptionPayment> m_payments;
    QList<qint64> m_order;
    bool m_fullHistory = false;
    QHash<qint64, Transaction> m_liveRows;
    QSet<qint64> m_deletedIds;
    std::optional<QList<Transaction>> m_lastHistory;
    // The payments read from `m_lastHistory` under these settings: the list
    // is read again only when it or the tracking changes.
    struct HistoryScan {
        SubscriptionSettings settings;
        QHash<qint64, SubscriptionPayment> payments;
        QList<qint64> order;
    };
    std::optional<HistoryScan> m_historyScan;
    std::optional<QDateTime> m_lastRefresh;
    QList<QMetaObject::Connection> m_connections;
};
