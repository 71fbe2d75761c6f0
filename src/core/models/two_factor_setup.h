#pragma once
// Answer of the two-factor set-up: the shared secret for manual entry, the
// authenticator URI and the QR image as a data URL.
#include <QJsonObject>

struct TwoFactorSetup {
    QString secret;
    QString otpauthUrl;
    QString qrCodeDataUrl;

    static TwoFactorSetup fromJson(const QJsonObject& json);
};
