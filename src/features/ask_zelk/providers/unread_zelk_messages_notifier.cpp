#include "features/ask_zelk/providers/unread_zelk_messages_notifier.h"

#include "core/platform/app_lifecycle.h"
#include "features/ask_zelk/providers/ask_zelk_providers.h"
#include "features/ask_zelk/services/ask_zelk_service.h"
#include "features/ask_zelk/services/ask_zelk_socket_service.h"

UnreadZelkMessagesNotifier::UnreadZelkMessagesNotifier(std::shared_ptr<AskZelkSocketService> socket,
                                                       std::shared_ptr<AskZelkService> service)
    : StateNotifier(0), m_socket(std::move(socket)), m_service(std::move(service))
{
    QObject::connect(m_socket.get(), &AskZelkSocketService::onUnreadCountUpdated, &m_context,
                     [this](int count) { applyCount(count); });
    QObject::connect(m_socket.get(), &AskZelkSocketService::onReconnected, &m_context,
                     [this] { [[maybe_unused]] auto detached = loadUnreadCount(); });
    QObject::connect(&AppLifecycle::instance(), &AppLifecycle::stateChanged, &m_context,
                     [this](Qt::ApplicationState state) { setApplicationState(state); });
}

UnreadZelkMessagesNotifier::~UnreadZelkMessagesNotifier()
{
    m_disposed = true;
}

namespace {
// Shown in a window, whether or not it has the focus: a loss of focus alone is
// no trip to the background.
bool inForeground(std::optional<Qt::ApplicationState> state)
{
    return !state || *state == Qt::ApplicationActive || *state == Qt::ApplicationInactive;
}
} // namespace

bool UnreadZelkMessagesNotifier::isZelkVisible() const
{
    return m_tabVisible && inForeground(m_appState);
}

void UnreadZelkMessagesNotifier::applyCount(int count)
{
    if (m_disposed)
        return;
    if (count > 0 && isZelkVisible()) {
        [[maybe_unused]] auto detached = markAsRead();
        return;
    }
    setState(count);
}

QCoro::Task<void> UnreadZelkMessagesNotifier::loadUnreadCount()
{
    const auto alive = lifetime();
    const std::shared_ptr<AskZelkService> service = m_service;
    const std::optional<int> count = co_await service->readUnreadCount();
    if (!alive)
        co_return;
    m_loadError = !count;
    if (count)
        applyCount(*count);
}

void UnreadZelkMessagesNotifier::listenToUnreadCountUpdates()
{
    [[maybe_unused]] auto detached = m_socket->connect();
}

void UnreadZelkMessagesNotifier::setZelkTabVisible(bool visible)
{
    m_tabVisible = visible;
    if (visible && state() > 0) {
        [[maybe_unused]] auto detached = markAsRead();
    }
}

void UnreadZelkMessagesNotifier::setApplicationState(Qt::ApplicationState next)
{
    const bool resumed = inForeground(next) && !inForeground(m_appState);
    m_appState = next;
    if (resumed && m_tabVisible && state() > 0) {
        [[maybe_unused]] auto detached = markAsRead();
    }
}

QCoro::Task<void> UnreadZelkMessagesNotifier::markAsRead()
{
    if (m_marking)
        co_return;
    m_marking = true;
    const auto alive = lifetime();
    const std::shared_ptr<AskZelkService> service = m_service;
    bool marked = false;
    try {
        co_await service->markAsRead();
        marked = true;
    } catch (const std::exception&) {
        // The next trigger tries again.
    }
    if (!alive)
        co_return;
    m_marking = false;
    if (marked && !m_disposed)
        setState(0);
}

const NotifierProvider<UnreadZelkMessagesNotifier> unreadZelkMessagesProvider([](Ref& ref) {
    return std::make_shared<UnreadZelkMessagesNotifier>(ref.watch(askZelkSocketServiceProvider),
                                                        std::make_shared<AskZelkService>());
});
