#pragma once
// The live channel of the signed-in user's transactions: one Socket.IO client
// of the namespace "/transaction" for the whole process, joined to the user's
// room after every connect. Its events become three signals, delivered after
// the step that received them, never from inside it.
#include "features/transactions/models/transaction.h"

#include <QObject>
#include <functional>
#include <memory>
#include <optional>

class SocketIoClient;

class TransactionSocketService : public QObject {
    Q_OBJECT
  public:
    // The one instance, created on first use; it lives as long as the process.
    static TransactionSocketService& instance();

    // Opens the channel for the user and returns at once; connecting goes on in
    // the background. For the user it already serves it only joins the room again
    // while connected; any other socket is closed and discarded first.
    void connect(qint64 userId);
    // Closes the channel and forgets its user; every session end calls it.
    void disconnect();

    bool isConnected() const { return m_connected; }
    std::optional<qint64> userId() const { return m_userId; }

    // The server's base URL (API_URL), for the sockets and the template client.
    static QString baseUrl();

  signals:
    void onTransactionCreated(const Transaction& transaction);
    void onTransactionUpdated(const Transaction& transaction);
    void onTransactionDeleted(qint64 transactionId);
    void connectionChanged(bool connected);

  private:
    TransactionSocketService() = default;

    void releaseSocket();
    void setConnected(bool connected);
    void joinUserRoom();
    void handleEvent(const QString& event, const QJsonArray& args);
    // Runs `deliver` after the current step, unless the channel was closed or
    // given to another user meanwhile.
    void deliverLater(std::function<void()> deliver);

    std::unique_ptr<SocketIoClient> m_socket;
    std::optional<qint64> m_userId;
    bool m_connected = false;
    quint64 m_generation = 0; // bumped whenever the socket goes
};
