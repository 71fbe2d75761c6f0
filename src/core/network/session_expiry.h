#pragma once
// Turns the server's rejection of the stored access token (401 with the message
// "Unauthorized") into one local sign-out, run by the handler that the root
// gate registers. There is no token refresh.
#include <QCoro/QCoroTask>
#include <QString>
#include <QVariant>
#include <functional>
#include <optional>

class SessionExpiry {
  public:
    using Handler = std::function<QCoro::Task<void>()>;

    // `body` may be the response text (QString or QByteArray), an already
    // decoded map (QJsonObject, QVariantMap, QJsonValue, QJsonDocument) or nothing.
    static bool isTokenRejected(std::optional<int> statusCode, const QVariant& body);

    // Signs out once when `rejectedToken` is the stored token; several
    // rejections at once run the handler once. Throws what the handler throws.
    static QCoro::Task<void> handle(std::optional<QString> rejectedToken);

    // Replaces any handler set before; an empty handler clears it. Gives the
    // handler's ticket, with which its owner removes it later.
    static quint64 setOnSessionExpired(Handler handler);
    // Clears the handler only while it is still the one of `ticket`: an owner
    // that goes away never removes its successor's handler.
    static void clearOnSessionExpired(quint64 ticket);
    static bool hasOnSessionExpired();
    static bool isHandling();
};
