/*
 * Keeps a live channel open for one user's budgets and turns the server's events into budgetEvent.
 * The provider schedules connect, which runs a single attempt through open; open reads the token
 * and user id from storage and hands them to the base channel. m_connecting marks an attempt in
 * flight and m_closed is final, so code that resumes after a wait checks the object and these
 * flags again.
 */
#include "features/budget/services/budget_socket_service.h"

#include "core/config/app_config.h"
#include "core/models/json_reader.h"
#include "core/platform/crash_hooks.h"
#include "core/services/auth_storage_service.h"
#include "core/services/session_generation.h"

#include <QCoroSignal>
#include <QJsonObject>
#include <QPointer>
#include <QTimer>

namespace {
const QStringList kBudgetEvents{QStringLiteral("budgetCreated"), QStringLiteral("budgetUpdated"),
                                QStringLiteral("budgetDeleted"), QStringLiteral("budgetStatusUpdated")};
} // namespace

const Provider<std::shared_ptr<BudgetSocketService>> budgetSocketServiceProvider(
    [](Ref& ref) {
        if (UserRoomChannel::baseUrl().isEmpty())
            throw ConfigurationError("API_URL is not configured");
        auto service = std::make_shared<BudgetSocketService>();
        // Deferred: made during a session end, the channel must not read the
        // token before the wipe that follows the resets has removed it.
        QTimer::singleShot(0, service.get(), [weak = std::weak_ptr(service)] {
            // The timer holds only a weak reference, so a pending start does not keep a discarded
            // service alive.
            if (const auto channel = weak.lock())
                startDetached(channel->connect());
        });
        ref.onDispose([service] { service->disconnect(); });
        return service;
    },
    {.autoDispose = true});

BudgetSocketService::BudgetSocketService() : UserRoomChannel(QStringLiteral("/budget")) {}

BudgetSocketService::~BudgetSocketService()
{
    disconnect();
}

QCoro::Task<void> BudgetSocketService::connect()
{
    if (m_closed || isConnected())
        co_return;
    if (m_connecting) {
        co_await qCoro(this, &BudgetSocketService::connectAttemptEnded);
        co_return;
    }
    // Set before the first wait, so that a second call made meanwhile takes the branch above
    // instead of opening another socket.
    m_connecting = true;
    const QPointer<BudgetSocketService> self = this;
    co_await open();
    // The object may have been destroyed during the wait; touching a member before this test would
    // use freed memory.
    if (!self)
        co_return;
    m_connecting = false;
    emit connectAttemptEnded();
}

QCoro::Task<void> BudgetSocketService::open()
{
    const QPointer<BudgetSocketService> self = this;
    const quint64 session = SessionGeneration::current();
    try {
        AuthStorageService storage;
        const std::optional<QString> token = co_await storage.getAccessToken();
        if (!self || m_closed || !token || token->isEmpty())
            co_return;
        const std::optional<qint64> userId = co_await storage.getUserId();
        // The token and the user id come from two separate waits. If the session changed between
        // them, one user's token could be paired with another's id, so the attempt is dropped.
        if (!self || m_closed || !userId || !SessionGeneration::isCurrent(session))
            co_return;
        // The handshake's auth payload reads the token afresh at every attempt;
        // this header keeps the one of the moment the socket is made.
        UserRoomChannel::connect(*userId, {{"Authorization", "Bearer " + token->toUtf8()}});
    } catch (...) {
        // No socket this time; the next connect tries again.
    }
}

QCoro::Task<bool> BudgetSocketService::ensureConnection()
{
    if (isConnected())
        co_return true;
    const QPointer<BudgetSocketService> self = this;
    co_await connect();
    if (!self || m_closed)
        co_return false;
    // Waits for closed, not for a connection: a socket that comes up after 300 ms is still
    // reported after the full 2000 ms, while a close ends the wait early.
    co_await qCoro(this, &BudgetSocketService::closed, kSettleTime);
    co_return self && !m_closed && isConnected();
}

void BudgetSocketService::disconnect()
{
    // Both flags change before any signal goes out, so a resumed waiter already finds the channel
    // closed. A second call finds the old values cleared and emits neither signal again.
    const bool waiting = std::exchange(m_connecting, false);
    const bool wasClosed = std::exchange(m_closed, true);
    UserRoomChannel::disconnect();
    if (waiting)
        emit connectAttemptEnded();
    if (!wasClosed)
        emit closed();
}

void BudgetSocketService::handleEvent(const QString& event, const QJsonArray& args)
{
    if (!kBudgetEvents.contains(event))
        return;
    // Deletions carry only the budget's id; whatever names a user must name this one.
    const QJsonValue payload = firstArgument(args);
    if (payload.isObject()) {
        const QJsonValue owner = payload.toObject().value(QStringLiteral("userId"));
        // A payload without a user passes, one with this channel's user passes, and one with
        // another user or an id that is not an integer is dropped.
        if (!owner.isUndefined() && !owner.isNull()) {
            const std::optional<qint64> userId = Json::integer(owner);
            if (!userId || !isChannelUser(*userId))
                return;
        }
    }
    // Only the event's name travels on; the payload serves the check above and is then let go.
    deliverLater([this, event] { emit budgetEvent(event); });
}
