/*
 * Keeps a passcode as a salt and a digest in secure storage, checks typed codes against them, and
 * counts failures with growing waits. The stored digest alone decides whether the lock is on, so
 * setPasscode and disable are built around what happens to that key when storage fails halfway.
 * Both then invalidate the enabled provider, whatever the outcome. The prompt state lives in
 * memory only, while the failure count and the end of the wait are stored and so outlast a
 * restart. Numbers are stored as decimal text, and unreadable ones count as absent.
 */
#include "core/services/app_lock_service.h"

#include "core/platform/clock.h"
#include "core/platform/platform_registry.h"
#include "core/platform/secure_storage.h"
#include "core/providers/app_lock_enabled_provider.h"
#include "core/services/secure_storage_keys.h"

#include <QCryptographicHash>
#include <QRandomGenerator>
#include <algorithm>
#include <array>
#include <climits>

namespace Keys = SecureStorageKeys;

namespace {
constexpr int kSaltBytes = 16;
constexpr int kDefaultPinLength = 4;
constexpr int kAllowedAttempts = 10;
constexpr qint64 kPromptAfterglowMs = 2000;

QString newSalt()
{
    // Four 32-bit words make the 16 bytes; as Base64 they become a text of 24 characters.
    std::array<quint32, kSaltBytes / sizeof(quint32)> words{};
    QRandomGenerator::system()->fillRange(words.data(), words.size());
    const QByteArray bytes(reinterpret_cast<const char*>(words.data()), kSaltBytes);
    return QString::fromLatin1(bytes.toBase64(QByteArray::Base64UrlEncoding));
}

// The code is taken as typed: no trimming, no case folding.
QString digestOf(const QString& salt, const QString& code)
{
    // The salt goes in as its stored text, not as decoded bytes, so verifyPasscode can pass on
    // what it read. With salt "ab" and code "1234" the input is "ab:1234". Changing this format
    // would make every stored digest unmatchable.
    const QByteArray input = (salt + u':' + code).toUtf8();
    return QString::fromLatin1(QCryptographicHash::hash(input, QCryptographicHash::Sha256).toHex());
}

// An absent text and one that is no number, such as "12x", both give no value, so each caller
// needs just one fallback.
std::optional<qint64> decimal(const std::optional<QString>& text)
{
    if (!text)
        return std::nullopt;
    bool ok = false;
    const qint64 value = text->toLongLong(&ok, 10);
    return ok ? std::optional<qint64>(value) : std::nullopt;
}

// The wait that the n-th consecutive failure imposes, in seconds.
int waitingSecondsAfter(qint64 failures)
{
    // The fifth failure waits 30 s, the eighth 900 s, and the ninth and all later ones an hour.
    if (failures <= 4)
        return 0;
    switch (failures) {
    case 5:
        return 30;
    case 6:
        return 60;
    case 7:
        return 300;
    case 8:
        return 900;
    default:
        return 3600;
    }
}

// Readers (the promo banner, the gate) must see the lock switched on or off,
// whoever did it and whether or not every write went through.
void announceLockChanged()
{
    ProviderContainer::current().invalidate(appLockEnabledProvider);
}

// The keys that make up the code and its settings, as one unit to put back.
const QStringList& codeKeys()
{
    // setPasscode pairs its saved values with these keys by index, so the order must stay the same
    // between saving and putting back.
    static const QStringList keys{Keys::kAppLockSalt, Keys::kAppLockHash, Keys::kAppLockMethod,
                                  Keys::kAppLockBiometricEnabled, Keys::kAppLockPinLength};
    return keys;
}
// In the order in which switching the lock off deletes them.
const QStringList& allLockKeys()
{
    static const QStringList keys{Keys::kAppLockMethod,         Keys::kAppLockHash,
                                  Keys::kAppLockSalt,           Keys::kAppLockBiometricEnabled,
                                  Keys::kAppLockPinLength,      Keys::kAppLockGraceSeconds,
                                  Keys::kAppLockFailedAttempts, Keys::kAppLockLockedUntil};
    return keys;
}
} // namespace

AppLockService& AppLockService::instance()
{
    // Created on first use and never destroyed, so no destructor runs at exit while something may
    // still hold the reference.
    static AppLockService* const service = new AppLockService();
    return *service;
}

AppLockService::AppLockService() = default;

AppLockService::AppLockService(std::shared_ptr<SecureStorage> storage, std::shared_ptr<Biometrics> biometrics,
                               std::shared_ptr<Clock> clock)
    : m_storage(std::move(storage)), m_biometrics(std::move(biometrics)), m_clock(std::move(clock))
{
}

std::shared_ptr<SecureStorage> AppLockService::storage() const
{
    // The platform's storage is looked up at each call, so a later replacement is picked up.
    // Throwing here lets the other methods use the result without a null check.
    std::shared_ptr<SecureStorage> store = m_storage ? m_storage : Platform::current().secureStorage;
    if (!store)
        throw SecureStorageError(SecureStorageError::Kind::Unavailable, "no secure storage");
    return store;
}

QDateTime AppLockService::now() const
{
    const Clock* clock = m_clock ? m_clock.get() : Platform::current().clock.get();
    return clock ? clock->now() : QDateTime::currentDateTime();
}

QCoro::Task<bool> AppLockService::isEnabled() const
{
    // Neither the method nor the salt is looked at; an empty digest counts as none.
    const std::optional<QString> hash = co_await storage()->read(Keys::kAppLockHash);
    co_return hash && !hash->isEmpty();
}

QCoro::Task<std::optional<AppLockMethod>> AppLockService::getMethod() const
{
    co_return AppLockMethods::fromStored(co_await storage()->read(Keys::kAppLockMethod));
}

QCoro::Task<int> AppLockService::getPinLength() const
{
    const std::optional<qint64> length = decimal(co_await storage()->read(Keys::kAppLockPinLength));
    // The range is checked before narrowing: a stored "5000000000" gives 4, not a truncated
    // number.
    if (!length || *length < INT_MIN || *length > INT_MAX)
        co_return kDefaultPinLength;
    co_return int(*length);
}

QCoro::Task<void> AppLockService::setPasscode(QString code, AppLockMethod method)
{
    // One pointer is held through all the awaits, so saving, writing and putting back use the same
    // store even if the platform's is replaced meanwhile.
    const std::shared_ptr<SecureStorage> store = storage();
    // Read before anything changes: a failure here leaves the lock untouched.
    QList<std::optional<QString>> previous;
    for (const QString& key : codeKeys())
        previous.append(co_await store->read(key));

    // A catch handler cannot contain co_await, so the exception is kept here and the repair runs
    // after the try block.
    std::exception_ptr failure;
    try {
        const QString salt = newSalt();
        co_await store->write(Keys::kAppLockSalt, salt);
        co_await store->write(Keys::kAppLockHash, digestOf(salt, code));
        co_await store->write(Keys::kAppLockMethod, AppLockMethods::toStored(method));
        // A new code turns biometrics off, so they have to be switched on again after each change
        // of code.
        co_await store->write(Keys::kAppLockBiometricEnabled, QStringLiteral("false"));
        // Only a PIN has a stored length. Removing the key for the other methods keeps the length
        // of an earlier PIN from lingering; getPinLength then falls back to 4.
        if (method == AppLockMethod::Pin)
            co_await store->write(Keys::kAppLockPinLength, QString::number(code.length()));
        else
            co_await store->remove(Keys::kAppLockPinLength);
        // Inside the try block, so a failure to clear the old count also brings the previous code
        // back.
        co_await resetFailedAttempts();
    } catch (...) {
        failure = std::current_exception();
    }

    if (failure) {
        // A salt next to a digest made with another one matches no code: put
        // the previous code back, and when even that fails, leave no lock.
        bool restored = true;
        // A key that was absent before is removed, not written empty. The first failure ends the
        // loop, since a partly restored set is handled below as a whole.
        for (qsizetype i = 0; i < codeKeys().size() && restored; ++i) {
            try {
                if (previous.at(i))
                    co_await store->write(codeKeys().at(i), *previous.at(i));
                else
                    co_await store->remove(codeKeys().at(i));
            } catch (...) {
                restored = false;
            }
        }
        if (!restored) {
            // Without the digest the lock is off, and the rest can go; while
            // the digest stays, removing its salt would only make things worse.
            bool digestGone = false;
            // The digest goes first because it is what isEnabled reads. If this removal fails, the
            // loop below does not run at all.
            try {
                co_await store->remove(Keys::kAppLockHash);
                digestGone = true;
            } catch (...) {
            }
            for (qsizetype i = 0; digestGone && i < codeKeys().size(); ++i) {
                try {
                    // Each key is tried on its own; with the digest gone, a leftover setting no
                    // longer keeps the lock on.
                    co_await store->remove(codeKeys().at(i));
                } catch (...) {
                }
            }
        }
    }
    // Announced before the error is thrown, because a failed change may also have switched the
    // lock off.
    announceLockChanged();
    if (failure)
        std::rethrow_exception(failure);
}

QCoro::Task<bool> AppLockService::verifyPasscode(QString code) const
{
    const std::optional<QString> salt = co_await storage()->read(Keys::kAppLockSalt);
    const std::optional<QString> hash = co_await storage()->read(Keys::kAppLockHash);
    // Without a salt or a digest no code matches, not even an empty one. A wrong code is not
    // counted here; that is the work of registerFailedAttempt.
    if (!salt || !hash)
        co_return false;
    co_return digestOf(*salt, code) == *hash;
}

// The list is taken by value so that it lives in the coroutine's frame across the awaits.
QCoro::Task<void> AppLockService::removeAll(QStringList keys)
{
    std::exception_ptr first;
    for (const QString& key : keys) {
        try {
            co_await storage()->remove(key);
        } catch (...) {
            if (!first)
                first = std::current_exception();
        }
    }
    if (first)
        std::rethrow_exception(first);
}

QCoro::Task<void> AppLockService::disable()
{
    std::exception_ptr failure;
    try {
        co_await removeAll(allLockKeys());
    } catch (...) {
        failure = std::current_exception();
    }
    // Readers are told even after an error, since the digest may be gone although another key
    // could not be deleted.
    announceLockChanged();
    if (failure)
        std::rethrow_exception(failure);
}

QCoro::Task<int> AppLockService::getGraceSeconds() const
{
    const std::optional<qint64> seconds = decimal(co_await storage()->read(Keys::kAppLockGraceSeconds));
    // An absent number compares unequal to both values and so gives 0, as does a stored 120.
    co_return seconds == 60 || seconds == 300 ? int(*seconds) : 0;
}

QCoro::Task<void> AppLockService::setGraceSeconds(int seconds)
{
    // Stored as given; the restriction to 60 and 300 is applied on reading.
    co_await storage()->write(Keys::kAppLockGraceSeconds, QString::number(seconds));
}

QCoro::Task<bool> AppLockService::isBiometricAvailable()
{
    const std::shared_ptr<Biometrics> biometrics =
        m_biometrics ? m_biometrics : Platform::current().biometrics;
    if (!biometrics)
        co_return false;
    bool available = false;
    try {
        // The enrolled kinds are asked for only when the platform reports biometrics as available.
        // Hardware without an enrolled finger or face therefore counts as unavailable.
        available = co_await biometrics->isAvailable() && !(co_await biometrics->enrolledKinds()).isEmpty();
    } catch (const BiometricsError&) {
        available = false;
    }
    co_return available;
}

QCoro::Task<QList<BiometricKind>> AppLockService::getAvailableBiometrics()
{
    const std::shared_ptr<Biometrics> biometrics =
        m_biometrics ? m_biometrics : Platform::current().biometrics;
    if (!biometrics)
        co_return QList<BiometricKind>{};
    QList<BiometricKind> kinds;
    try {
        kinds = co_await biometrics->enrolledKinds();
    } catch (const BiometricsError&) {
        kinds.clear();
    }
    co_return kinds;
}

QCoro::Task<bool> AppLockService::isBiometricEnabled() const
{
    // Only the exact text "true" counts; an absent key reads as off.
    co_return co_await storage()->read(Keys::kAppLockBiometricEnabled) == QStringLiteral("true");
}

QCoro::Task<void> AppLockService::setBiometricEnabled(bool enabled)
{
    co_await storage()->write(Keys::kAppLockBiometricEnabled,
                              enabled ? QStringLiteral("true") : QStringLiteral("false"));
}

QCoro::Task<bool> AppLockService::authenticateWithBiometrics(QString reason)
{
    const std::shared_ptr<Biometrics> biometrics =
        m_biometrics ? m_biometrics : Platform::current().biometrics;
    // Set before the prompt is awaited, so that a loss of focus while it shows already finds the
    // flag.
    m_promptActive = true;
    bool passed = false;
    std::exception_ptr unexpected;
    try {
        if (biometrics)
            passed = co_await biometrics->authenticate(reason);
    } catch (const BiometricsError&) {
        passed = false;
    } catch (...) {
        // Kept instead of thrown at once: the flag must be cleared and the end time noted first,
        // or isSystemPromptActive would stay true from then on.
        unexpected = std::current_exception();
    }
    m_promptActive = false;
    m_promptEndedAt = now();
    if (unexpected)
        std::rethrow_exception(unexpected);
    co_return passed;
}

bool AppLockService::isSystemPromptActive() const
{
    if (m_promptActive)
        return true;
    // 1999 ms after the end this is still true, at 2000 ms it is false. Before the first prompt
    // there is no end time and the answer is false.
    return m_promptEndedAt && m_promptEndedAt->msecsTo(now()) < kPromptAfterglowMs;
}

QCoro::Task<AppLockFailure> AppLockService::registerFailedAttempt()
{
    // Reading and writing are separate awaits, so two overlapping calls could read the same count
    // and store it once. With "4" stored, this call makes it 5, leaves 5 attempts and starts a
    // wait of 30 s.
    const qint64 failures = decimal(co_await storage()->read(Keys::kAppLockFailedAttempts)).value_or(0) + 1;
    co_await storage()->write(Keys::kAppLockFailedAttempts, QString::number(failures));

    AppLockFailure failure;
    // Goes below zero after the tenth failure: the twelfth gives -2. Clamping keeps the conversion
    // to int in range.
    failure.remaining = int(std::clamp<qint64>(kAllowedAttempts - failures, INT_MIN, INT_MAX));
    if (const int waitSeconds = waitingSecondsAfter(failures); waitSeconds > 0) {
        const QDateTime until = now().addSecs(waitSeconds);
        co_await storage()->write(Keys::kAppLockLockedUntil, QString::number(until.toMSecsSinceEpoch()));
        failure.lockedUntil = until;
    }
    co_return failure;
}

QCoro::Task<void> AppLockService::resetFailedAttempts()
{
    static const QStringList keys{Keys::kAppLockFailedAttempts, Keys::kAppLockLockedUntil};
    co_await removeAll(keys);
}

QCoro::Task<std::optional<QDateTime>> AppLockService::lockedUntil() const
{
    const std::optional<qint64> ms = decimal(co_await storage()->read(Keys::kAppLockLockedUntil));
    if (!ms)
        co_return std::nullopt;
    const QDateTime current = now();
    // Built in the clock's own time zone, so the result can be shown next to the current time
    // without conversion.
    const QDateTime until = QDateTime::fromMSecsSinceEpoch(*ms, current.timeZone());
    // A wait that has run out reads as none, though its key stays until it is overwritten or the
    // failures are reset.
    if (until > current)
        co_return until;
    co_return std::nullopt;
}
