#pragma once
// What the home screen does with data while it lives: its start reads the
// session and loads what the state still lacks, opens the transaction and
// wallet channels and loads the profile; channel events update the app-wide
// state; two loaders (wallets, today's rows) report their failures. The home
// screen owns one and shows its `changed()`; dispose() (or destruction) ends
// its effects, while the channels stay open for the process.
//
// Everything it starts belongs to the session it started in: once that
// session has ended, answers and events of it change nothing, and the next
// start runs afresh for the new session.
#include "core/services/message_host.h"
#include "features/transactions/models/transaction.h"
#include "features/wallets/models/wallet.h"

#include <QCoro/QCoroTask>
#include <QObject>
#include <memory>
#include <optional>

class HomeDataLifecycle : public QObject {
    Q_OBJECT
  public:
    // `messenger` shows the plain messages (none: nothing is said).
    explicit HomeDataLifecycle(std::shared_ptr<MessageHost> messenger = {}, QObject* parent = nullptr);
    ~HomeDataLifecycle() override;

    // The first show: follows the transaction history and attachment changes,
    // then starts the start without waiting.
    void initState();
    // Reads the session; without a user id, marks the session unreadable and
    // says "please_login_first"; with one, loads the wallets and today's rows
    // that the state lacks, opens the channels and loads the profile. Does
    // nothing once started in the current session. Never fails.
    QCoro::Task<void> init();
    // Never fail.
    QCoro::Task<void> loadWallets(bool withTransactions = true);
    QCoro::Task<void> loadTodayTransactions();
    QCoro::Task<void> loadUserProfile();
    // The accounts panel's retry: the start again without a user id, else the wallets.
    QCoro::Task<void> retryLoad();
    // Stops listening; what is still under way writes nothing more except the
    // loaders' failure records.
    void dispose();

    std::optional<qint64> userId() const { return m_userId; }
    bool isInitialized() const { return m_initialized; }
    bool isSessionUnreadable() const { return m_sessionUnreadable; }
    bool isMounted() const { return !m_disposed; }

    // The home's texts in the stored language ("en": English, else French),
    // with the fallback used when the table lacks the key.
    static QString storedLanguageText(const QString& key, const QString& fallback);

  signals:
    // Something the page shows changed: redraw.
    void changed();

  private slots:
    void onTransactionCreated(const Transaction& transaction);
    void onTransactionUpdated(const Transaction& transaction);
    void onTransactionDeleted(qint64 transactionId);
    void onWalletCreated(const Wallet& wallet);
    void onWalletUpdated(const Wallet& wallet);
    void onWalletDeleted(qint64 walletId);
    void onDataChanged();

  private:
    void initWebSocket();
    // The start's session still runs, and the page is still shown.
    bool isLive() const;
    void say(const QString& text) const;
    void startLoadWallets();
    void refreshBudgetsSoon() const;

    std::shared_ptr<MessageHost> m_messenger;
    std::optional<qint64> m_userId;
    bool m_initialized = false;
    bool m_sessionUnreadable = false;
    bool m_disposed = false;
    quint64 m_session = 0; // of the last start
    // Held by the coroutines: gone with this object.
    std::shared_ptr<int> m_alive = std::make_shared<int>(0);
};
