#pragma once
// The list price of a service, set by the user for one subscription.
#include <QJsonObject>
#include <QString>
#include <optional>

class ReferencePrice {
  public:
    double amount = 0; // always above 0
    QString currency;

    QJsonObject toJson() const;
    // Nothing unless `value` is an object with a number "amount" above 0 and a
    // text "currency".
    static std::optional<ReferencePrice> fromJson(const QJsonValue& value);

    bool operator==(const ReferencePrice&) const = default;
};
