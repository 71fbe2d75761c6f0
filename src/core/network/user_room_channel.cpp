/*
 * Holds one socket and relays its signals. connect() either joins the room again over a live link
 * or replaces the socket, whose signals then update the connected flag, join the room and call the
 * subclass hooks. Replacing and closing both go through releaseSocket(), which raises a generation
 * number; deliverLater() compares that number to drop work queued under an earlier socket.
 */
#include "core/network/user_room_channel.h"

#include "core/config/app_config.h"
#include "core/network/socket_auth.h"
#include "core/network/socket_io_client.h"

#include <QTimer>

UserRoomChannel::UserRoomChannel(QString nsp) : m_namespace(std::move(nsp)) {}

// Defined here, where SocketIoClient is a complete type, because destroying the unique_ptr needs
// it.
UserRoomChannel::~UserRoomChannel() = default;

QString UserRoomChannel::baseUrl()
{
    return AppConfig::current().apiUrl();
}

QJsonValue UserRoomChannel::firstArgument(const QJsonArray& args)
{
    return args.isEmpty() ? QJsonValue(QJsonValue::Undefined) : args.first();
}

void UserRoomChannel::connect(qint64 userId, const QList<QPair<QByteArray, QByteArray>>& extraHeaders)
{
    // Must come before the new id is stored, since disconnect() clears m_userId.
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
    options.extraHeaders = extraHeaders;
    m_socket = std::make_unique<SocketIoClient>(QUrl(baseUrl() + m_namespace), options);
    SocketIoClient* socket = m_socket.get();
    QObject::connect(socket, &SocketIoClient::connected, this, [this] {
        // The flag has to be set first: joinUserRoom() sends nothing while m_connected is false.
        setConnected(true);
        joinUserRoom();
        socketConnected();
    });
    QObject::connect(socket, &SocketIoClient::disconnected, this, [this] {
        setConnected(false);
        socketDisconnected();
    });
    QObject::connect(socket, &SocketIoClient::connectError, this, [this] { setConnected(false); });
    QObject::connect(socket, &SocketIoClient::eventReceived, this,
                     [this](const QString& event, const QJsonArray& args) { handleEvent(event, args); });
    // Opened last, so that every handler is attached before the socket can report anything.
    socket->open();
}

void UserRoomChannel::disconnect()
{
    releaseSocket();
    m_userId.reset();
}

void UserRoomChannel::releaseSocket()
{
    if (!m_socket)
        return;
    ++m_generation;
    // m_socket is already empty while the old socket closes, so isActive() reads false from here
    // on.
    std::unique_ptr<SocketIoClient> socket = std::move(m_socket);
    // Cutting the signals before close() keeps the old socket from calling back into this channel.
    // socketDisconnected() therefore does not run on a release, and the flag is cleared by hand
    // below.
    QObject::disconnect(socket.get(), nullptr, this, nullptr);
    socket->close();
    setConnected(false);
}

void UserRoomChannel::setConnected(bool connected)
{
    if (m_connected == connected)
        return;
    m_connected = connected;
    // The signal carries the value captured now; by the time it arrives, isConnected() may already
    // have changed again.
    QTimer::singleShot(0, this, [this, connected] { emit connectionChanged(connected); });
}

bool UserRoomChannel::isActive() const
{
    return m_socket && m_socket->isActive();
}

void UserRoomChannel::joinUserRoom()
{
    if (m_socket && m_connected && m_userId)
        joinRoom(*m_socket, *m_userId);
}

void UserRoomChannel::joinRoom(SocketIoClient& socket, qint64 userId)
{
    socket.emitEvent(QStringLiteral("joinUserRoom"), {userId});
}

void UserRoomChannel::deliverLater(std::function<void()> deliver)
{
    // The captured number is the one at queueing time: work queued at 3 is dropped once a release
    // has made it 4.
    QTimer::singleShot(0, this, [this, generation = m_generation, deliver = std::move(deliver)] {
        if (generation == m_generation)
            deliver();
    });
}
