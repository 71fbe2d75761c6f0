#pragma once
// The live channel of the signed-in user's budgets: a Socket.IO client of the
// namespace "/budget", joined to the user's room after every connect. It lives
// with its provider, which connects it when made and closes it when it goes;
// every budget event of the user becomes `budgetEvent`, delivered after the
// step that received it.
#include "core/network/user_room_channel.h"
#include "core/providers/provider_container.h"

#include <QCoro/QCoroTask>
#include <chrono>
#include <memory>

class BudgetSocketService : public UserRoomChannel {
    Q_OBJECT
  public:
    // How long ensureConnection gives a fresh attempt to come up.
    static constexpr std::chrono::milliseconds kSettleTime{2000};

    BudgetSocketService();
    ~BudgetSocketService() override;

    // Opens the socket for the stored session; one attempt at a time, and a
    // second call while one runs waits for that one. Never fails: without a
    // token or a user id there is no socket, and a later call tries again.
    QCoro::Task<void> connect();
    // Whether the socket is connected: at once when it is, otherwise after an
    // attempt and the settle time; false at once when the channel closes.
    QCoro::Task<bool> ensureConnection();
    // Closes the channel for good: nothing is delivered and nothing opens after it.
    void disconnect();

    bool isClosed() const { return m_closed; }

  signals:
    // "budgetCreated", "budgetUpdated", "budgetDeleted" or "budgetStatusUpdated".
    void budgetEvent(const QString& name);
    // Releases the calls of connect() that waited for the attempt in flight.
    void connectAttemptEnded();
    // The channel closed for good; ends the waits of ensureConnection, which
    // would otherwise hold the channel until their settle time.
    void closed();

  protected:
    void handleEvent(const QString& event, const QJsonArray& args) override;

  private:
    QCoro::Task<void> open();

    bool m_connecting = false;
    bool m_closed = false;
};

// Connects when made and closes when nothing watches it any more; the live
// sync keeps it for the session.
extern const Provider<std::shared_ptr<BudgetSocketService>> budgetSocketServiceProvider;
