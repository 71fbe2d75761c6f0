#pragma once
// The signed-in session in secure storage (access token, user id, e-mail,
// first name), and the sign-out wipe of everything kept for the users of this
// computer. Instances keep nothing in memory: all of them share the same entries,
// and an operation runs to its end after its instance is gone.
#include <QCoro/QCoroTask>
#include <QString>
#include <memory>
#include <optional>

class SecureStorage;

class AuthStorageService {
  public:
    // Over the platform's secure storage.
    AuthStorageService();
    explicit AuthStorageService(std::shared_ptr<SecureStorage> storage);

    // Reads never fail: an error answers nothing.
    QCoro::Task<std::optional<QString>> getAccessToken() const;
    // Nothing unless the entry is a whole decimal number.
    QCoro::Task<std::optional<qint64>> getUserId() const;
    QCoro::Task<std::optional<QString>> getUserEmail() const;
    QCoro::Task<std::optional<QString>> getUserFirstName() const;
    QCoro::Task<bool> isAuthenticated() const;

    // Writes throw the storage's SecureStorageError.
    // An empty token deletes the stored one.
    QCoro::Task<void> saveAccessToken(QString token);
    // A first name or token left out keeps the stored one; an empty token is
    // written as it comes.
    QCoro::Task<void> saveUserSession(QString email, std::optional<QString> firstName, qint64 userId,
                                      std::optional<QString> accessToken = std::nullopt);

    // The end of a session: a new session generation, the wipe of the session
    // entries, SessionResets::run() (the in-memory resets), then the wipe of
    // every user's cached financial data and the downloaded attachments. Every step
    // runs even when an earlier one fails; the first error is thrown at the end.
    QCoro::Task<void> clearSession();
    // Removes every per-user cache of the preferences store, whoever's it is.
    // Keeps going past a failure; false when something could not be removed.
    static bool clearCachedFinancialData();

  private:
    QCoro::Task<std::optional<QString>> safeRead(QString key) const;
    static QCoro::Task<void> recoverCorruptedStorage(std::shared_ptr<SecureStorage> store,
                                                     std::exception_ptr error);
    static SecureStorage& in(const std::shared_ptr<SecureStorage>& store);

    std::shared_ptr<SecureStorage> m_storage;
};
