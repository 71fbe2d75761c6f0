#pragma once
// Answer of the e-mail check: whether an account with the address exists.
#include <QJsonObject>

struct CheckEmailResponse {
    bool exists = false;
    QString message;

    static CheckEmailResponse fromJson(const QJsonObject& json);
    QJsonObject toJson() const { return {{"exists", exists}, {"message", message}}; }
    QString debugText() const;
    bool operator==(const CheckEmailResponse&) const = default;
};

size_t qHash(const CheckEmailResponse& response, size_t seed = 0);
