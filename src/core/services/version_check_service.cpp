/*
 * Posts the code version, system, language and phone to the version endpoint and parses the answer
 * into a VersionCheckResponse. Errors caught during the exchange leave checkVersion as a
 * VersionCheckException, whose network flag comes from reachedNoServer, so a caller can tell a
 * connection problem from an answer that could not be used. The static helpers supply values
 * around that call, such as the language parameter and the preferences key.
 */
#include "core/services/version_check_service.h"

#include "core/config/app_config.h"
#include "core/models/json_reader.h"
#include "core/models/ordered_json.h"
#include "core/network/device_headers.h"
#include "core/network/http_client.h"
#include "core/network/http_error.h"
#include "core/platform/device_info.h"
#include "core/platform/platform_registry.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

namespace {
// Timeouts and connection failures count as network failures; every other kind, BadResponse among
// them, gives false.
bool reachedNoServer(const HttpError& error)
{
    switch (error.kind()) {
    case HttpError::Kind::ConnectionTimeout:
    case HttpError::Kind::SendTimeout:
    case HttpError::Kind::ReceiveTimeout:
    case HttpError::Kind::Connection:
        return true;
    default:
        return false;
    }
}
} // namespace

VersionCheckService::VersionCheckService(std::shared_ptr<HttpClient> client, QString baseUrl,
                                         std::chrono::milliseconds timeout)
    : m_client(std::move(client)), m_baseUrl(std::move(baseUrl)), m_timeout(timeout)
{
}

// The arguments are taken by value because the coroutine can suspend and outlive what the caller
// passed.
QCoro::Task<VersionCheckResponse> VersionCheckService::checkVersion(QString codeVersion, QString language,
                                                                    QString phone)
{
    const QByteArray body = OrderedJsonObject()
                                .add(QStringLiteral("codeVersion"), codeVersion)
                                .add(QStringLiteral("os"), QString::fromLatin1(DeviceHeaders::kDeviceOs))
                                .add(QStringLiteral("language"), language)
                                .add(QStringLiteral("phone"), phone)
                                .toJson();
    try {
        HttpRequest request;
        request.method = "POST";
        request.path = m_baseUrl + QStringLiteral("/version-check");
        request.headers.set("Content-Type", "application/json");
        request.body = body;
        request.totalTimeout = m_timeout;
        const HttpResponse response = co_await m_client->send(std::move(request));
        const QJsonValue data = response.data();
        // toObject on a list or null gives an empty object, so without this test such an answer
        // would be parsed as one with no fields.
        if (!data.isObject())
            throw JsonFormatError("the version check answer is not a JSON object");
        co_return VersionCheckResponse::fromJson(data.toObject());
    } catch (const HttpError& error) {
        // This handler must stand before the std::exception one, which would also catch an
        // HttpError and report network as false.
        throw VersionCheckException(QStringLiteral("Version check failed: ") +
                                        HttpError::kindName(error.kind()),
                                    reachedNoServer(error));
    } catch (const std::exception& error) {
        throw VersionCheckException(
            QStringLiteral("Version check failed: ") + QString::fromUtf8(error.what()), false);
    }
}

QString VersionCheckService::currentCodeVersion()
{
    const QString code = AppConfig::current().codeVersion();
    return code.isEmpty() ? QStringLiteral("1.0.0") : code;
}

QString VersionCheckService::languageParameter(AppLanguage language)
{
    // Every language other than English is sent as "fr".
    return language == AppLanguage::english ? QStringLiteral("eng") : QStringLiteral("fr");
}

QString VersionCheckService::deviceDescription()
{
    // A missing device info object and an exception while reading it both end in the fallback
    // text.
    try {
        const auto& deviceInfo = Platform::current().deviceInfo;
        if (deviceInfo)
            return deviceInfo->modelName() + QStringLiteral(", macOS ") + deviceInfo->systemRelease();
    } catch (const std::exception&) {
    }
    return QStringLiteral("Unknown device");
}

QString VersionCheckService::verdictKey(const QString& codeVersion)
{
    // Each code version has its own key, so a verdict stored for 1.0.0 is not read for 1.0.1.
    return QStringLiteral("version_verdict_") + codeVersion;
}
