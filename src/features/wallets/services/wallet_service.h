#pragma once
// The client of the server's wallet family (the user's wallets, currencies,
// wallet types, custom types and the home-dashboard preferences), and the
// per-user wallet cache in the preferences store from which the home opens
// before the network answers.
//
// Every instance owns its own HTTP client (API_URL, 5 s to connect, 3 s to
// receive, the auth interceptor); only the cache is shared. A call keeps what
// it needs, so an instance may go while its calls run. Every failure is
// an AppException whose message is the text below; rewards wallets never leave
// this class.
#include "core/services/auth_storage_service.h"
#include "features/wallets/models/wallet.h"

#include <QCoro/QCoroTask>
#include <QJsonArray>
#include <QList>
#include <functional>
#include <memory>
#include <optional>

class HttpClient;

// One wallet's settings for the home dashboard.
struct WalletHomePreference {
    qint64 walletId = 0;
    std::optional<qint64> homeOrder; // sent only when the caller orders the wallets
    bool isHiddenHome = false;
};

class WalletService {
  public:
    WalletService();
    explicit WalletService(AuthStorageService storage);

    // GET /wallet/user/{id}. The answer replaces the user's cache only once
    // every wallet of it has read, and only when the session did not change
    // meanwhile. "Error loading wallets: " + the cause.
    QCoro::Task<QList<Wallet>> getUserWallets(qint64 userId);
    // The user's cached list; nothing when absent or when anything in it does
    // not read. Never fails.
    static std::optional<QList<Wallet>> cachedUserWallets(qint64 userId);

    // POST /wallet with status "active"; the new wallet goes first in the user's
    // cached list (when there is one), so that it is there offline. Refusals carry
    // the server's message, else "Error creating wallet"; other failures
    // "Error creating wallet: " + cause.
    QCoro::Task<Wallet> createWallet(qint64 type, QString name, qint64 userId, QString devise, double montant,
                                     bool isEpargne);
    // PATCH /wallet/{id}; both the name and the type are sent. Same rule with
    // "Error updating wallet".
    QCoro::Task<Wallet> updateWallet(qint64 id, QString name, qint64 type, qint64 userId);
    // DELETE /wallet/{id}?userId=; any 2xx is success, and the wallet leaves the
    // user's cached list. "Error deleting wallet: " + cause.
    QCoro::Task<void> deleteWallet(qint64 id, qint64 userId);
    // PATCH /wallet/home-preferences; answers the user's wallets after the
    // change (not written to the cache). Same rule with "Error updating wallet
    // home preferences".
    QCoro::Task<QList<Wallet>> updateWalletHomePreferences(QList<WalletHomePreference> preferences,
                                                           qint64 userId);
    // GET /wallet/devises/all; "Error loading devises: " + cause.
    QCoro::Task<QList<WalletDevise>> getDevises();
    // The signed-in user's types (GET /wallet/categories/user/{id}), falling
    // back silently to GET /wallet/categories/all; "Error loading categories: " + cause.
    QCoro::Task<QList<WalletCategory>> getCategories();
    // POST /wallet/categories/custom with the trimmed name. Refusals carry the
    // server's message, else "Unable to add type"; other failures pass unchanged.
    QCoro::Task<WalletCategory> createCustomCategory(QString name, qint64 userId);

    static QString cacheKey(qint64 userId);
    const HttpClient& client() const { return *m_client; }

  private:
    // Rewrites the user's cached list through `edit`; nothing without a cache.
    static void editCache(qint64 userId, const std::function<void(QJsonArray&)>& edit);

    AuthStorageService m_storage;
    std::shared_ptr<HttpClient> m_client;
};
