#pragma once
// Body of the e-mail check that starts a sign-up.
#include <QJsonObject>

struct CheckEmailRequest {
    QString mail;
    QString language; // interface language code, "fr" or "en"

    QJsonObject toJson() const { return {{"mail", mail}, {"language", language}}; }
    QString debugText() const;
    bool operator==(const CheckEmailRequest&) const = default;
};

size_t qHash(const CheckEmailRequest& request, size_t seed = 0);
