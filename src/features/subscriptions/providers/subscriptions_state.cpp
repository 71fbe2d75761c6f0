/*
 * Value operations on the subscriptions state: a patched copy and two lookups that hand out copies
 * and leave the object itself unchanged.
 */
#include "features/subscriptions/providers/subscriptions_state.h"

SubscriptionsState SubscriptionsState::copyWith(const SubscriptionsStateChanges& changes) const
{
    SubscriptionsState next = *this;
    // A field counts as given when its optional is set, even to an empty list or false, so both
    // can be written through here.
    if (changes.subscriptions)
        next.subscriptions = *changes.subscriptions;
    if (changes.settings)
        next.settings = *changes.settings;
    if (changes.hasLoaded)
        next.hasLoaded = *changes.hasLoaded;
    if (changes.hasFullHistory)
        next.hasFullHistory = *changes.hasFullHistory;
    if (changes.isRefreshing)
        next.isRefreshing = *changes.isRefreshing;
    // A null pointer counts as omitted, so passing one keeps the old error; removing it takes
    // clearError.
    if (changes.error)
        next.error = changes.error;
    if (changes.clearError)
        next.error = nullptr;
    return next;
}

QList<DetectedSubscription> SubscriptionsState::current() const
{
    QList<DetectedSubscription> result;
    for (const DetectedSubscription& subscription : subscriptions) {
        if (subscription.status != SubscriptionStatus::inactive)
            result.append(subscription);
    }
    return result;
}

std::optional<DetectedSubscription> SubscriptionsState::byKey(const QString& key) const
{
    for (const DetectedSubscription& subscription : subscriptions) {
        if (subscription.key == key)
            return subscription;
    }
    return std::nullopt;
}
