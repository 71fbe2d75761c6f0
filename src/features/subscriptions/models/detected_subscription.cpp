/*
 * Picks the group label over the category name, even when the label is empty, and looks up the
 * newest payment's id in `rates`.
 */
#include "features/subscriptions/models/detected_subscription.h"

QString DetectedSubscription::name(const QString& languageCode) const
{
    if (customName)
        return *customName;
    return category.getName(languageCode);
}

std::optional<PaymentRate> DetectedSubscription::lastRate() const
{
    if (payments.isEmpty())
        return std::nullopt;
    const auto it = rates.constFind(payments.constFirst().id);
    if (it == rates.cend())
        return std::nullopt;
    return *it;
}
