/*
 * Holds the coroutine bodies of the scripted doubles and the wiring that installs a full set. A
 * double notes the call where it keeps such a record, then throws the scripted failure or returns
 * the scripted value; an exception travels in the task and comes out when the caller awaits it.
 */
#include "support/platform_doubles.h"

#include <QCoro/QCoroTimer>

QCoro::Task<void> FakeWindowStyling::step(QString call)
{
    // Recorded before the check, so a failing call is listed too.
    calls.append(call);
    // The empty test is needed: every string starts with the empty one.
    if (!failOn.isEmpty() && call.startsWith(failOn))
        throw std::runtime_error("window styling failed");
    co_return;
}

QCoro::Task<std::optional<QString>> MemorySecureStorage::read(const QString& key)
{
    ++reads;
    const QString name = key; // the caller's text may be gone after the wait
    if (readDelayMs > 0)
        co_await QCoro::sleepFor(std::chrono::milliseconds(readDelayMs));
    // Failure and value are looked up after the delay, so a change made while the read waits takes
    // effect.
    if (failing.contains(name))
        throw SecureStorageError(failing.value(name), "scripted failure");
    if (!values.contains(name))
        co_return std::nullopt;
    co_return values.value(name);
}

QCoro::Task<void> MemorySecureStorage::write(const QString& key, const QString& value)
{
    ++writes;
    const QString name = key;
    const QString text = value;
    if (writeDelayMs > 0)
        co_await QCoro::sleepFor(std::chrono::milliseconds(writeDelayMs));
    if (failing.contains(name))
        throw SecureStorageError(failing.value(name), "scripted failure");
    values.insert(name, text);
}

// Unlike read() and write(), this has no delay and no counter.
QCoro::Task<void> MemorySecureStorage::remove(const QString& key)
{
    if (failing.contains(key))
        throw SecureStorageError(failing.value(key), "scripted failure");
    values.remove(key);
    co_return;
}

QCoro::Task<bool> FakeBiometrics::isAvailable()
{
    if (platformError)
        throw BiometricsError("scripted biometric failure");
    co_return available;
}

QCoro::Task<QList<BiometricKind>> FakeBiometrics::enrolledKinds()
{
    if (platformError)
        throw BiometricsError("scripted biometric failure");
    // A copy: QCoro's task moves from a returned lvalue, member or not.
    co_return QList<BiometricKind>(kinds);
}

QCoro::Task<bool> FakeBiometrics::authenticate(const QString& reason)
{
    reasons.append(reason);
    if (platformError)
        throw BiometricsError("scripted biometric failure");
    co_return recognised;
}

PlatformRegistry TestPlatform::registry() const
{
    // The registry receives pointers to the same doubles, so what the application does through it
    // shows in the test's fields.
    PlatformRegistry r;
    r.deviceInfo = deviceInfo;
    r.fileDialogs = fileDialogs;
    r.firebaseCore = firebaseCore;
    r.crashReporter = crashReporter;
    r.pushMessaging = pushMessaging;
    r.notifications = notifications;
    r.secureStorage = secureStorage;
    r.reviewPrompt = reviewPrompt;
    r.biometrics = biometrics;
    r.windowStyling = windowStyling;
    r.preferences = preferences;
    r.urlLauncher = urlLauncher;
    r.clock = clock;
    return r;
}

std::shared_ptr<TestPlatform> TestPlatform::install()
{
    auto platform = std::make_shared<TestPlatform>();
    Platform::install(platform->registry());
    return platform;
}
