/*
 * Keeps the session entries in a shared secure store and wipes them at sign-out. The getters go
 * through safeRead, which turns an error into an empty answer and, for an entry that cannot be
 * decoded, removes the stored keys first. Writes reach the store directly and let its errors
 * through. clearSession moves the session generation on before it removes anything, and holds back
 * the first error until all its steps have run.
 */
#include "core/services/auth_storage_service.h"

#include "core/platform/platform_registry.h"
#include "core/platform/preferences_store.h"
#include "core/platform/secure_storage.h"
#include "core/services/secure_storage_keys.h"
#include "core/services/session_generation.h"
#include "core/services/session_resets.h"
#include "core/services/user_cache_keys.h"
#include "core/utils/private_directory.h"

#include <QRegularExpression>

namespace Keys = SecureStorageKeys;

AuthStorageService::AuthStorageService() : AuthStorageService(Platform::current().secureStorage) {}

AuthStorageService::AuthStorageService(std::shared_ptr<SecureStorage> storage) : m_storage(std::move(storage))
{
}

// Every operation holds the store in its own frame before its first wait:
// its owner may be gone when the keyring answers.
SecureStorage& AuthStorageService::in(const std::shared_ptr<SecureStorage>& store)
{
    // A null store becomes an Unavailable error: safeRead answers it with nothing and wipes
    // nothing, while the writes pass it on.
    if (!store)
        throw SecureStorageError(SecureStorageError::Kind::Unavailable, "no secure storage");
    return *store;
}

QCoro::Task<std::optional<QString>> AuthStorageService::safeRead(QString key) const
{
    const std::shared_ptr<SecureStorage> store = m_storage;
    // A catch handler may not contain co_await, so the error is kept here and the recovery is
    // awaited after the block.
    std::exception_ptr error;
    try {
        co_return co_await in(store).read(key);
    } catch (...) {
        error = std::current_exception();
    }
    co_await recoverCorruptedStorage(store, error);
    co_return std::nullopt;
}

// Only an entry that cannot be decoded means the store is beyond use; a locked
// or missing keyring must never cost the user their session or app lock.
QCoro::Task<void> AuthStorageService::recoverCorruptedStorage(std::shared_ptr<SecureStorage> store,
                                                              std::exception_ptr error)
{
    try {
        std::rethrow_exception(error);
    } catch (const SecureStorageError& e) {
        if (e.kind() != SecureStorageError::Kind::CorruptEntry)
            co_return;
    } catch (...) {
        co_return;
    }
    // A key that cannot be removed is skipped so that the remaining ones still go; the read that
    // led here answers nothing either way.
    for (const QString& key : Keys::all()) {
        try {
            co_await in(store).remove(key);
        } catch (...) {
        }
    }
}

QCoro::Task<std::optional<QString>> AuthStorageService::getAccessToken() const
{
    return safeRead(Keys::kAccessToken);
}

QCoro::Task<std::optional<qint64>> AuthStorageService::getUserId() const
{
    // The pattern is stricter than toLongLong, which skips surrounding spaces: " 42" and "4.2" are
    // refused, "42" and "+42" both give 42.
    static const QRegularExpression wholeNumber(QStringLiteral("^[+-]?[0-9]+$"));
    const std::optional<QString> text = co_await safeRead(Keys::kUserId);
    if (!text || !wholeNumber.match(*text).hasMatch())
        co_return std::nullopt;
    // Digits alone do not guarantee a fit: 9223372036854775808, one above the largest qint64,
    // passes the pattern but clears ok and answers nothing.
    bool ok = false;
    const qint64 id = text->toLongLong(&ok);
    co_return ok ? std::optional<qint64>(id) : std::nullopt;
}

QCoro::Task<std::optional<QString>> AuthStorageService::getUserEmail() const
{
    return safeRead(Keys::kUserEmail);
}

QCoro::Task<std::optional<QString>> AuthStorageService::getUserFirstName() const
{
    return safeRead(Keys::kUserFirstName);
}

QCoro::Task<bool> AuthStorageService::isAuthenticated() const
{
    // An empty token counts as signed out, which matters because saveUserSession stores an empty
    // token as it comes.
    const std::optional<QString> token = co_await getAccessToken();
    co_return token && !token->isEmpty();
}

QCoro::Task<void> AuthStorageService::saveAccessToken(QString token)
{
    const std::shared_ptr<SecureStorage> store = m_storage;
    if (token.isEmpty())
        co_await in(store).remove(Keys::kAccessToken);
    else
        co_await in(store).write(Keys::kAccessToken, token);
}

QCoro::Task<void> AuthStorageService::saveUserSession(QString email, std::optional<QString> firstName,
                                                      qint64 userId, std::optional<QString> accessToken)
{
    const std::shared_ptr<SecureStorage> store = m_storage;
    // The writes run one after another, and the first that throws ends the call with the entries
    // before it already stored.
    co_await in(store).write(Keys::kUserId, QString::number(userId));
    co_await in(store).write(Keys::kUserEmail, email);
    if (firstName)
        co_await in(store).write(Keys::kUserFirstName, *firstName);
    if (accessToken)
        co_await in(store).write(Keys::kAccessToken, *accessToken);
    co_await in(store).write(Keys::kIsRemembered, QStringLiteral("true"));
}

QCoro::Task<void> AuthStorageService::clearSession()
{
    const std::shared_ptr<SecureStorage> store = m_storage;
    std::exception_ptr firstError;
    // Work still waiting drops its result from here on instead of writing into
    // what is being wiped.
    SessionGeneration::bump();
    for (const QString& key : Keys::session()) {
        try {
            co_await in(store).remove(key);
        } catch (...) {
            if (!firstError)
                firstError = std::current_exception();
        }
    }
    // The in-memory resets once the session keys are gone, so that a state
    // rebuilt by its reset finds no token to fetch or connect with.
    try {
        SessionResets::run();
    } catch (...) {
        if (!firstError)
            firstError = std::current_exception();
    }
    // Both wipes run before either result is looked at, so a cache entry that stays does not keep
    // the attachments on disk.
    const bool cachesCleared = clearCachedFinancialData();
    const bool filesRemoved = PrivateDirectory::remove(PrivateDirectory::transactionFiles());

    // A storage or reset error takes precedence over the two wipe results, and a cache failure
    // over an attachment failure.
    if (firstError)
        std::rethrow_exception(firstError);
    if (!cachesCleared)
        throw std::runtime_error("the cached data of signed-out users could not be removed");
    if (!filesRemoved)
        throw std::runtime_error("the downloaded attachments could not be removed");
}

bool AuthStorageService::clearCachedFinancialData()
{
    // With no preferences store there is nothing cached, which counts as success.
    PreferencesStore* prefs = Platform::current().preferences.get();
    if (!prefs)
        return true;
    const QStringList prefixes = UserCacheKeys::all();
    bool removedAll = true;
    for (const QString& key : prefs->keys()) {
        for (const QString& prefix : prefixes) {
            if (key.startsWith(prefix)) {
                prefs->remove(key);
                // The key is looked up again after its removal, and one that is still there turns
                // the final answer to false.
                removedAll = removedAll && !prefs->contains(key);
                break;
            }
        }
    }
    // sync() stands first so that it runs even when a key could not be removed.
    return prefs->sync() && removedAll;
}
