#include "features/notifications/providers/notifications_notifier.h"

#include "core/platform/crash_hooks.h"
#include "core/services/session_generation.h"
#include "core/services/signed_in_user.h"
#include "features/notifications/providers/notifications_state.h"

#include <algorithm>

using NotificationList = QList<ZelkNotification>;

NotificationsNotifier::NotificationsNotifier(qint64 userId, std::shared_ptr<Network::NotificationService> api,
                                             std::shared_ptr<NotificationsStateNotifier> mirror,
                                             std::function<void()> countChanged)
    : StateNotifier(UserNotificationsState{}), m_userId(userId), m_api(std::move(api)),
      m_mirror(std::move(mirror)), m_countChanged(std::move(countChanged))
{
    const NotificationList& mirrored = m_mirror->state().notifications;
    const bool allMine = std::all_of(mirrored.begin(), mirrored.end(),
                                     [userId](const ZelkNotification& n) { return n.userId == userId; });
    if (!mirrored.isEmpty() && allMine)
        showList(mirrored);
    else
        startDetached(loadNotifications());
}

QCoro::Task<void> NotificationsNotifier::loadNotifications()
{
    if (state().notifications.hasValue())
        co_return;
    setState({AsyncValue<NotificationList>::loading(), state().lastError});
    const auto alive = lifetime();
    const quint64 session = SessionGeneration::current();
    const std::shared_ptr<Network::NotificationService> api = m_api;
    const qint64 userId = m_userId;
    AsyncValue<NotificationList> result = AsyncValue<NotificationList>::loading();
    try {
        result = AsyncValue<NotificationList>::fromValue(co_await api->getAllNotifications(userId));
    } catch (...) {
        result = AsyncValue<NotificationList>::fromError(std::current_exception());
    }
    const bool stillSignedIn = co_await isSignedInAs(userId);
    if (!stillSignedIn || !alive || !SessionGeneration::isCurrent(session))
        co_return;
    // A change made meanwhile is shown until the next refresh, not overwritten by this older read.
    if (state().notifications.isLoading())
        setState({result, result.hasValue() ? nullptr : state().lastError});
}

QCoro::Task<void> NotificationsNotifier::refresh()
{
    const auto alive = lifetime();
    const quint64 session = SessionGeneration::current();
    const std::shared_ptr<Network::NotificationService> api = m_api;
    const qint64 userId = m_userId;
    std::optional<NotificationList> list;
    std::exception_ptr failure;
    try {
        list = co_await api->getAllNotifications(userId);
    } catch (...) {
        failure = std::current_exception();
    }
    const bool stillSignedIn = co_await isSignedInAs(userId);
    if (!stillSignedIn || !alive || !SessionGeneration::isCurrent(session))
        co_return;
    if (failure) {
        setState({state().notifications, failure});
        co_return;
    }
    setState({AsyncValue<NotificationList>::fromValue(*list), nullptr});
    m_mirror->setNotifications(std::move(*list));
}

QCoro::Task<void> NotificationsNotifier::markAsRead(qint64 id)
{
    NotificationList list = shownList();
    std::optional<ZelkNotification> changed;
    for (ZelkNotification& entry : list) {
        if (entry.id == id) {
            entry = entry.markedRead();
            if (!changed)
                changed = entry;
        }
    }
    showList(list);
    if (changed)
        m_mirror->updateNotification(*changed);
    const qint64 userId = m_userId;
    co_await sendChange(
        [id, userId](Network::NotificationService& api) { return api.markAsRead(id, userId); });
}

QCoro::Task<void> NotificationsNotifier::markAllAsRead()
{
    NotificationList list = shownList();
    for (ZelkNotification& entry : list)
        entry = entry.markedRead();
    showList(list);
    m_mirror->setNotifications(list);
    const qint64 userId = m_userId;
    co_await sendChange([userId](Network::NotificationService& api) { return api.markAllAsRead(userId); });
}

QCoro::Task<void> NotificationsNotifier::deleteNotification(qint64 id)
{
    NotificationList list = shownList();
    list.removeIf([id](const ZelkNotification& entry) { return entry.id == id; });
    showList(list);
    m_mirror->removeNotification(id);
    const qint64 userId = m_userId;
    co_await sendChange(
        [id, userId](Network::NotificationService& api) { return api.deleteNotification(id, userId); });
}

template <typename Send> QCoro::Task<void> NotificationsNotifier::sendChange(Send send)
{
    const auto alive = lifetime();
    const quint64 session = SessionGeneration::current();
    const std::shared_ptr<Network::NotificationService> api = m_api;
    std::exception_ptr failure;
    try {
        co_await send(*api);
    } catch (...) {
        failure = std::current_exception();
    }
    if (!alive || !SessionGeneration::isCurrent(session))
        co_return;
    if (!failure) {
        if (m_countChanged)
            m_countChanged();
        co_return;
    }
    // The server's list replaces the optimistic one; until a refresh succeeds
    // the refusal stays visible.
    setState({state().notifications, failure});
    co_await refresh();
}

NotificationList NotificationsNotifier::shownList() const
{
    return state().notifications.valueOr({});
}

void NotificationsNotifier::showList(NotificationList list)
{
    setState({AsyncValue<NotificationList>::fromValue(std::move(list)), state().lastError});
}
