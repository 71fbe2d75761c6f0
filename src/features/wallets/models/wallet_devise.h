#pragma once
// A currency known to the server, as nested in a wallet.
#include <QJsonObject>
#include <QString>

class WalletDevise {
  public:
    qint64 id = 0;
    QString symbole; // the currency code, such as "MGA"
    QString status;

    // Throws JsonFormatError when a required key is missing or ill-typed.
    static WalletDevise fromJson(const QJsonObject& json);
};
