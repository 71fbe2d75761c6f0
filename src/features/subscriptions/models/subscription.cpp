/*
 * Prefers customName to the category's name, and finds the last rate by the first payment's id, if
 * there is one.
 */
#include "features/subscriptions/models/subscription.h"

QString Subscription::name(const QString& languageCode) const
{
    if (customName)
        return *customName;
    return category.getName(languageCode);
}

std::optional<PaymentRate> Subscription::lastRate() const
{
    if (payments.isEmpty())
        return std::nullopt;
    const auto it = rates.constFind(payments.constFirst().id);
    if (it == rates.cend())
        return std::nullopt;
    return *it;
}
