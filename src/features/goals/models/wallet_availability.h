#pragma once
// The money of one wallet that no goal holds yet; negative when the wallet
// holds less than what is reserved in it.
#include <QJsonObject>
#include <QString>
#include <optional>

struct WalletAvailability {
    qint64 walletId = 0;
    QString walletName;
    std::optional<QString> walletIcon;
    QString devise = QStringLiteral("MGA");
    double available = 0;

    static WalletAvailability fromJson(const QJsonObject& json);
    bool operator==(const WalletAvailability&) const = default;
};
