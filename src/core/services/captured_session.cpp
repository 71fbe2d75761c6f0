/*
 * Ties a request to the session it began in by pairing a generation number with a user id.
 * isCurrent and saveAccessToken share stillCurrent, which wants the generation unmoved and the
 * same user signed in.
 */
#include "core/services/captured_session.h"

#include "core/services/auth_storage_service.h"
#include "core/services/session_generation.h"
#include "core/services/signed_in_user.h"

CapturedSession::CapturedSession(std::optional<qint64> userId)
    : CapturedSession(SessionGeneration::current(), userId)
{
}

CapturedSession::CapturedSession(quint64 generation, std::optional<qint64> userId)
    : m_generation(generation), m_userId(userId)
{
}

QCoro::Task<CapturedSession> CapturedSession::capture()
{
    // Read before the wait: if the session ends while the user id is fetched, the captured number
    // is already out of date and the capture counts as ended.
    const quint64 generation = SessionGeneration::current();
    const std::optional<qint64> userId = co_await AuthStorageService().getUserId();
    co_return CapturedSession(generation, userId);
}

QCoro::Task<bool> CapturedSession::stillCurrent(quint64 generation, std::optional<qint64> userId)
{
    if (!SessionGeneration::isCurrent(generation))
        co_return false;
    const bool sameUser = co_await isSignedInAs(userId);
    // The generation is compared again because the session may have ended while the stored user
    // was being read.
    co_return sameUser&& SessionGeneration::isCurrent(generation);
}

QCoro::Task<bool> CapturedSession::isCurrent() const
{
    return stillCurrent(m_generation, m_userId);
}

QCoro::Task<bool> CapturedSession::saveAccessToken(QString token) const
{
    // Copied into the frame so that the check after the write does not reach back into this
    // object.
    const quint64 generation = m_generation;
    // Awaited outside the conditions: GCC 12 leaks a frame that awaits inside one.
    const bool current = co_await stillCurrent(generation, m_userId);
    if (!current)
        co_return false;
    AuthStorageService storage;
    co_await storage.saveAccessToken(token);
    if (SessionGeneration::isCurrent(generation))
        co_return true;
    // Only this token goes: a newer session's stays.
    const std::optional<QString> stored = co_await storage.getAccessToken();
    if (stored == token)
        co_await storage.saveAccessToken(QString());
    co_return false;
}
