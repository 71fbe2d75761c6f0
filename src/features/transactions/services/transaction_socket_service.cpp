#include "features/transactions/services/transaction_socket_service.h"

#include "core/config/app_config.h"
#include "core/models/json_reader.h"
#include "core/network/socket_auth.h"
#include "core/network/socket_io_client.h"
#include "core/services/session_resets.h"

#include <QJsonArray>
#include <QTimer>

namespace {
const QString kNamespace = QStringLiteral("/transaction");

// An id given as a number, or as the "transactionId" number of an object.
std::optional<qint64> deletedId(const QJsonValue& payload)
{
    if (payload.isObject())
        return Json::integer(payload.toObject().value(QStringLiteral("transactionId")));
    return Json::integer(payload);
}
} // namespace

namespace {
[[maybe_unused]] const bool kRegistered = [] {
    SessionResets::add(QStringLiteral("transaction channel"),
                       [] { TransactionSocketService::instance().disconnect(); });
    return true;
}();
} // namespace

TransactionSocketService& TransactionSocketService::instance()
{
    // Never destroyed: listeners may outlive any order of static destruction.
    static auto* service = new TransactionSocketService;
    return *service;
}

QString TransactionSocketService::baseUrl()
{
    return AppConfig::current().apiUrl();
}

void TransactionSocketService::connect(qint64 userId)
{
    if (m_socket && m_userId && *m_userId != userId)
        disconnect();
    m_userId = userId;
    if (m_socket && m_connected) {
        joinUserRoom();
        return;
    }
    // A socket still trying is replaced, not left running beside the new one.
    releaseSocket();

    SocketIoOptions options;
    options.auth = socketAuth;
    m_socket = std::make_unique<SocketIoClient>(QUrl(baseUrl() + kNamespace), options);
    SocketIoClient* socket = m_socket.get();
    QObject::connect(socket, &SocketIoClient::connected, this, [this] {
        setConnected(true);
        joinUserRoom();
    });
    QObject::connect(socket, &SocketIoClient::disconnected, this, [this] { setConnected(false); });
    QObject::connect(socket, &SocketIoClient::connectError, this, [this] { setConnected(false); });
    QObject::connect(socket, &SocketIoClient::eventReceived, this, &TransactionSocketService::handleEvent);
    socket->open();
}

void TransactionSocketService::disconnect()
{
    releaseSocket();
    m_userId.reset();
}

void TransactionSocketService::releaseSocket()
{
    if (!m_socket)
        return;
    ++m_generation;
    std::unique_ptr<SocketIoClient> socket = std::move(m_socket);
    QObject::disconnect(socket.get(), nullptr, this, nullptr);
    socket->close();
    setConnected(false);
}

void TransactionSocketService::setConnected(bool connected)
{
    if (m_connected == connected)
        return;
    m_connected = connected;
    QTimer::singleShot(0, this, [this, connected] { emit connectionChanged(connected); });
}

void TransactionSocketService::joinUserRoom()
{
    if (m_socket && m_connected && m_userId)
        m_socket->emitEvent(QStringLiteral("joinUserRoom"), {*m_userId});
}

void TransactionSocketService::handleEvent(const QString& event, const QJsonArray& args)
{
    const QJsonValue payload = args.isEmpty() ? QJsonValue(QJsonValue::Undefined) : args.first();
    const bool created = event == u"transactionCreated";
    if (created || event == u"transactionUpdated") {
        if (!payload.isObject())
            return;
        std::optional<Transaction> row;
        try {
            row = Transaction::fromJson(payload.toObject());
        } catch (const std::exception&) {
            return; // a row that does not read is dropped; the channel goes on
        }
        // Only the signed-in user's rows, whatever room they came through.
        if (!m_userId || row->userId != *m_userId)
            return;
        deliverLater([this, row = *row, created] {
            if (created)
                emit onTransactionCreated(row);
            else
                emit onTransactionUpdated(row);
        });
    } else if (event == u"transactionDeleted") {
        if (const std::optional<qint64> id = deletedId(payload))
            deliverLater([this, id = *id] { emit onTransactionDeleted(id); });
    }
}

void TransactionSocketService::deliverLater(std::function<void()> deliver)
{
    QTimer::singleShot(0, this, [this, generation = m_generation, deliver = std::move(deliver)] {
        if (generation == m_generation)
            deliver();
    });
}
