#pragma once
// Body of the sign-up code verification. The code stays out of the debug text.
#include <QJsonObject>

struct VerifyOtpRequest {
    QString mail;
    QString code; // the code received by e-mail

    QJsonObject toJson() const { return {{"mail", mail}, {"code", code}}; }
    QString debugText() const;
    bool operator==(const VerifyOtpRequest&) const = default;
};

size_t qHash(const VerifyOtpRequest& request, size_t seed = 0);
