#include "core/services/session_api.h"

#include "core/models/json_list.h"
#include "core/models/json_reader.h"
#include "core/network/http_client.h"
#include "core/network/url_encoding.h"
#include "core/services/captured_session.h"

#include <QJsonArray>

namespace {
using namespace std::chrono_literals;

QJsonObject sessionsAnswer(const HttpResponse& response)
{
    const QJsonValue data = response.data();
    if (!data.isObject())
        throw JsonFormatError("DeviceSessions: the answer is not a JSON object");
    return data.toObject();
}
} // namespace

SessionApi::SessionApi(std::shared_ptr<HttpClient> client) : m_client(std::move(client)) {}

QCoro::Task<QList<DeviceSession>> SessionApi::list()
{
    // The caller may let go of this client while the requests run.
    const std::shared_ptr<HttpClient> client = m_client;
    const CapturedSession session = co_await CapturedSession::capture();
    QJsonObject answer = sessionsAnswer(co_await client->get(QStringLiteral("/auth/sessions")));
    // A session opened before device sessions existed is swapped for a device
    // session; the new token goes out with the second request. A session that
    // ended meanwhile adopts nothing and gets no token back.
    bool adopt = answer.value(QLatin1String("legacy")) == QJsonValue(true);
    if (adopt)
        adopt = co_await session.isCurrent();
    if (adopt) {
        const QJsonValue adopted = (co_await client->post(QStringLiteral("/auth/sessions/adopt"))).data();
        const QJsonValue token = adopted.toObject().value(QLatin1String("accessToken"));
        if (token.isString() && !token.toString().isEmpty()) {
            const bool stored = co_await session.saveAccessToken(token.toString());
            if (stored)
                answer = sessionsAnswer(co_await client->get(QStringLiteral("/auth/sessions")));
        }
    }
    const JsonReader reader(answer, "DeviceSessions");
    const QJsonValue sessions = reader.first({"sessions"});
    if (!sessions.isArray())
        reader.fail({"sessions"}, "is not a list");
    co_return readJsonList<DeviceSession>(sessions, "DeviceSession");
}

QCoro::Task<HttpResponse> SessionApi::revoke(QString sessionId)
{
    return m_client->del(QStringLiteral("/auth/sessions/") + UrlEncoding::segment(sessionId));
}

QCoro::Task<HttpResponse> SessionApi::revokeOthers()
{
    return m_client->post(QStringLiteral("/auth/sessions/revoke-others"));
}

QCoro::Task<HttpResponse> SessionApi::changePassword(QString currentPassword, QString newPassword)
{
    return m_client->post(QStringLiteral("/auth/change-password"),
                          QJsonObject{{"currentPassword", currentPassword}, {"newPassword", newPassword}});
}

QCoro::Task<void> SessionApi::logout()
{
    HttpRequest request;
    request.method = "POST";
    request.path = QStringLiteral("/auth/logout");
    // A sign-out does not wait the client's 30 s for an answer.
    request.sendTimeout = 5s;
    request.receiveTimeout = 5s;
    try {
        co_await m_client->send(std::move(request));
    } catch (...) {
        // The local sign-out goes on whatever the server says.
    }
}
