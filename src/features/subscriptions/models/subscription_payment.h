#pragma once
// One qualifying expense as the subscriptions feature keeps it, and the stored
// per-user record of such payments (a JSON array whose member order and types
// stay readable from one version to the next).
#include "features/transactions/models/transaction.h"

#include <QDateTime>
#include <QList>
#include <QMap>
#include <QString>
#include <optional>

class OrderedJsonWriter;

class SubscriptionPayment {
  public:
    qint64 id = 0; // negative for a pending entry
    qint64 categoryId = 0;
    QMap<QString, QString> categoryName; // names per language code
    bool categoryIsGlobal = true;
    std::optional<QString> categoryCode;
    std::optional<QString> categoryPhotoUrl;
    QDateTime date;    // local
    double amount = 0; // the transaction's amount plus its fee
    qint64 walletId = 0;
    std::optional<QString> walletName;
    QString devise = QStringLiteral("MGA");
    std::optional<QString> description;

    // A payment for an expense with an expense category, not a transfer and
    // without receiving wallet; nothing for any other transaction.
    static std::optional<SubscriptionPayment> fromTransaction(const Transaction& transaction);

    // The expense category rebuilt from the payment (no owner).
    TransactionCategory category() const;

    void writeJson(OrderedJsonWriter& writer) const;
    // Throws JsonFormatError when a member breaks its rule.
    static SubscriptionPayment fromJson(const QJsonObject& json);

    // The stored record. Payments whose amount is not a finite number cannot
    // be written in JSON and are left out.
    static QString recordText(const QList<SubscriptionPayment>& payments);
    // A missing record, text that is not a JSON array or any element that
    // breaks a rule reads as an empty list: never a partial one.
    static QList<SubscriptionPayment> fromRecordText(const std::optional<QString>& text);
};
