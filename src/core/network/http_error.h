#pragma once
// The failure of a request: its kind, and the answer when there was one. The
// configured clients throw it for transport failures and for any status
// outside 200-299; the plain request functions only for transport failures.
#include "core/network/http_response.h"
#include "core/utils/app_exception.h"

#include <optional>

class HttpError : public AppException {
  public:
    enum class Kind {
        ConnectionTimeout,
        SendTimeout,
        ReceiveTimeout,
        BadCertificate,
        BadResponse, // a status outside 200-299; response() holds the answer
        Cancelled,
        Connection,
        Other, // any other transport failure; underlying() says which
    };

    HttpError(Kind kind, std::optional<HttpResponse> response = std::nullopt, QString underlying = {});

    Kind kind() const { return m_kind; }
    const std::optional<HttpResponse>& response() const { return m_response; }
    // The status of the answer, when there was one.
    std::optional<int> statusCode() const;
    // The decoded body of the answer (null without one).
    QJsonValue body() const;
    // The transport's own description of the failure, or empty.
    const QString& underlying() const { return m_underlying; }

    static QString kindName(Kind kind);

  private:
    Kind m_kind;
    std::optional<HttpResponse> m_response;
    QString m_underlying;
};
