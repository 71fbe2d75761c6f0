/*
 * Converts a reference price to and from a JSON object; reading checks the values, writing does
 * not.
 */
#include "features/subscriptions/models/reference_price.h"

#include <QJsonValue>

QJsonObject ReferencePrice::toJson() const
{
    return QJsonObject{{QStringLiteral("amount"), amount}, {QStringLiteral("currency"), currency}};
}

std::optional<ReferencePrice> ReferencePrice::fromJson(const QJsonValue& value)
{
    if (!value.isObject())
        return std::nullopt;
    const QJsonObject object = value.toObject();
    const QJsonValue amount = object.value(QLatin1String("amount"));
    const QJsonValue currency = object.value(QLatin1String("currency"));
    // isDouble() does not convert, so the text "9.99" is refused. The negated comparison refuses
    // 0, -5 and also NaN.
    if (!amount.isDouble() || !(amount.toDouble() > 0) || !currency.isString())
        return std::nullopt;
    return ReferencePrice{amount.toDouble(), currency.toString()};
}
