#pragma once
// A kind of transaction as the server defines it (expense, income, transfer...).
#include <QDateTime>
#include <QJsonObject>
#include <QMap>
#include <QString>

class TransactionType {
  public:
    qint64 id = 0;
    QMap<QString, QString> value; // name per language code
    bool isTransfer = false;
    QString status;
    QDateTime dateCreation; // kept as sent, not converted to local time

    // Reads snake_case keys first. Throws JsonFormatError when a required key is
    // missing or ill-typed.
    static TransactionType fromJson(const QJsonObject& json);
    QJsonObject toJson() const;
};
