#pragma once
// The signed-in user's detected subscriptions and settings, as the
// subscription screens read them.
#include "features/subscriptions/models/detected_subscription.h"
#include "features/subscriptions/models/subscription_settings.h"

#include <QList>
#include <exception>
#include <optional>

struct SubscriptionsStateChanges;

struct SubscriptionsState {
    QList<DetectedSubscription> subscriptions; // in detection order
    SubscriptionSettings settings;
    bool hasLoaded = false;      // from the first detection run on
    bool hasFullHistory = false; // the whole history was in the cache
    bool isRefreshing = false;
    std::exception_ptr error; // the last history fetch's failure

    // Given fields replace, omitted ones stay; `clearError` wins over `error`.
    SubscriptionsState copyWith(const SubscriptionsStateChanges& changes) const;

    // The subscriptions that are not inactive, in list order.
    QList<DetectedSubscription> current() const;
    std::optional<DetectedSubscription> byKey(const QString& key) const;
};

struct SubscriptionsStateChanges {
    std::optional<QList<DetectedSubscription>> subscriptions{};
    std::optional<SubscriptionSettings> settings{};
    std::optional<bool> hasLoaded{};
    std::optional<bool> hasFullHistory{};
    std::optional<bool> isRefreshing{};
    std::exception_ptr error{};
    bool clearError = false;
};
