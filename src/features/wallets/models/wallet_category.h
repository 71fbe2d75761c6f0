#pragma once
// The kind of a wallet (a bank, a Mobile Money service, cash, a custom type).
#include <QJsonObject>
#include <QMap>
#include <QString>
#include <optional>

class WalletCategory {
  public:
    qint64 id = 0;
    QMap<QString, QString> value; // name per language code
    QString status;
    std::optional<QString> icon;

    // Throws JsonFormatError when a required key is missing or ill-typed.
    static WalletCategory fromJson(const QJsonObject& json);

    // The name in the given language, else the English one, else empty.
    QString displayName(const QString& languageCode) const;
};
