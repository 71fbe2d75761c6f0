/*
 * Plain value type that converts to and from JSON under the keys valid and message and can serve
 * as a hash key.
 */
#pragma once
// Answer of the sign-up code verification.
#include <QJsonObject>

struct VerifyOtpResponse {
    bool valid = false;
    QString message;

    static VerifyOtpResponse fromJson(const QJsonObject& json);
    QJsonObject toJson() const { return {{"valid", valid}, {"message", message}}; }
    QString debugText() const;
    bool operator==(const VerifyOtpResponse&) const = default;
};

size_t qHash(const VerifyOtpResponse& response, size_t seed = 0);
