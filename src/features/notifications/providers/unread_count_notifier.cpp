#include "features/notifications/providers/unread_count_notifier.h"

#include "core/platform/crash_hooks.h"
#include "core/services/auth_storage_service.h"
#include "core/services/session_generation.h"
#include "core/services/signed_in_user.h"

#include <QTimer>

namespace {
std::chrono::milliseconds& interval()
{
    static std::chrono::milliseconds value = UnreadCountNotifier::kDefaultPollInterval;
    return value;
}
} // namespace

UnreadCountNotifier::UnreadCountNotifier(std::shared_ptr<Network::NotificationService> api)
    : StateNotifier(AsyncValue<int>::loading()), m_api(std::move(api)),
      m_session(SessionGeneration::current())
{
    startDetached(start());
}

UnreadCountNotifier::~UnreadCountNotifier() = default;

void UnreadCountNotifier::setPollInterval(std::chrono::milliseconds value)
{
    interval() = value;
}

std::chrono::milliseconds UnreadCountNotifier::pollInterval()
{
    return interval();
}

QCoro::Task<void> UnreadCountNotifier::start()
{
    const auto alive = lifetime();
    const std::optional<qint64> userId = co_await AuthStorageService().getUserId();
    if (!alive || !SessionGeneration::isCurrent(m_session))
        co_return;
    if (!userId) {
        setState(AsyncValue<int>::fromValue(0));
        co_return;
    }
    m_userId = *userId;
    const std::shared_ptr<Network::NotificationService> api = m_api;
    AsyncValue<int> first = AsyncValue<int>::loading();
    try {
        first = AsyncValue<int>::fromValue(co_await api->getUnreadCount(*userId));
    } catch (...) {
        first = AsyncValue<int>::fromError(std::current_exception());
    }
    const bool stillSignedIn = co_await isSignedInAs(*userId);
    if (!stillSignedIn || !alive || !SessionGeneration::isCurrent(m_session))
        co_return;
    setState(first);
    if (first.hasError())
        co_return;
    m_timer = std::make_unique<QTimer>();
    m_timer->setInterval(interval());
    QObject::connect(m_timer.get(), &QTimer::timeout, m_timer.get(), [this] { startDetached(poll()); });
    m_timer->start();
}

QCoro::Task<void> UnreadCountNotifier::poll()
{
    const auto alive = lifetime();
    const std::shared_ptr<Network::NotificationService> api = m_api;
    const qint64 userId = m_userId;
    try {
        const int count = co_await api->getUnreadCount(userId);
        const bool stillSignedIn = co_await isSignedInAs(userId);
        if (stillSignedIn && alive && SessionGeneration::isCurrent(m_session))
            setState(AsyncValue<int>::fromValue(count));
    } catch (...) {
        // A missed poll keeps the last count; the next one tries again.
    }
}
