/*
 * Gives a failed request its message and access to the answer, if there was one. The text is
 * composed once, on construction, while statusCode and body read the stored response on demand; a
 * transport failure without a response yields no status and a JSON null.
 */
#include "core/network/http_error.h"

namespace {
// The text says what failed without the body or the request's headers, which
// may hold secrets.
QString describe(HttpError::Kind kind, const std::optional<HttpResponse>& response, const QString& underlying)
{
    // A response takes precedence over the underlying text: BadResponse with a 404 gives "Bad
    // response: status 404".
    QString text = HttpError::kindName(kind);
    if (response)
        text += QStringLiteral(": status %1").arg(response->statusCode);
    else if (!underlying.isEmpty())
        text += QStringLiteral(": ") + underlying;
    return text;
}
} // namespace

// The base class is initialised before the members, so describe reads response and underlying
// before they are moved from.
HttpError::HttpError(Kind kind, std::optional<HttpResponse> response, QString underlying)
    : AppException(describe(kind, response, underlying)), m_kind(kind), m_response(std::move(response)),
      m_underlying(std::move(underlying))
{
}

std::optional<int> HttpError::statusCode() const
{
    if (!m_response)
        return std::nullopt;
    return m_response->statusCode;
}

QJsonValue HttpError::body() const
{
    return m_response ? m_response->data() : QJsonValue(QJsonValue::Null);
}

QString HttpError::kindName(Kind kind)
{
    switch (kind) {
    case Kind::ConnectionTimeout:
        return QStringLiteral("Connection timed out");
    case Kind::SendTimeout:
        return QStringLiteral("Send timed out");
    case Kind::ReceiveTimeout:
        return QStringLiteral("Receive timed out");
    case Kind::BadCertificate:
        return QStringLiteral("Bad certificate");
    case Kind::BadResponse:
        return QStringLiteral("Bad response");
    case Kind::Cancelled:
        return QStringLiteral("Request cancelled");
    case Kind::Connection:
        return QStringLiteral("Connection error");
    case Kind::Other:
        // Leaves the switch for the general text below. With no default label, compilers can warn
        // when a new kind has no case.
        break;
    }
    return QStringLiteral("Request failed");
}
