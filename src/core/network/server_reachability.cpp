#include "core/network/server_reachability.h"

#include "core/config/app_config.h"
#include "core/network/api_origin.h"

ServerReachability& ServerReachability::instance()
{
    static auto* reachability = new ServerReachability;
    return *reachability;
}

bool ServerReachability::isReachable() const
{
    // Another server configured since (a test's own): nothing is known of it yet.
    return !m_unreachableApi || *m_unreachableApi != AppConfig::current().apiUrl();
}

void ServerReachability::answered(const QUrl& url)
{
    if (!ApiOrigin::matches(url))
        return;
    m_lastAnswer = Clock::now();
    const bool wasReachable = isReachable();
    m_unreachableApi.reset();
    if (wasReachable)
        return;
    emit reachableChanged(true);
    emit backOnline();
}

void ServerReachability::unreachable(const QUrl& url, Clock::time_point startedAt)
{
    if (!ApiOrigin::matches(url) || startedAt < m_lastAnswer)
        return;
    const bool wasReachable = isReachable();
    m_unreachableApi = AppConfig::current().apiUrl();
    if (wasReachable)
        emit reachableChanged(false);
}

void ServerReachability::whenBackOnline(QObject* context, std::function<void()> retry)
{
    // Queued: the retry rebuilds views, never inside the step that heard the server.
    QObject::connect(&instance(), &ServerReachability::backOnline, context, std::move(retry),
                     Qt::QueuedConnection);
}
