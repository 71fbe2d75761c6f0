/*
 * Maps each cycle to its length, stored identifier and monthly factor. fromId() searches by
 * comparing with id(), so the two cannot drift apart.
 */
#include "features/subscriptions/models/subscription_cycle.h"

namespace SubscriptionCycles {
int days(SubscriptionCycle cycle)
{
    switch (cycle) {
    case SubscriptionCycle::weekly:
        return 7;
    case SubscriptionCycle::monthly:
        return 30;
    case SubscriptionCycle::quarterly:
        return 91;
    case SubscriptionCycle::yearly:
        return 365;
    }
    // Reached only by a value outside the enum, which counts as monthly here, in id() and in
    // monthlyFactor().
    return 30;
}

QString id(SubscriptionCycle cycle)
{
    switch (cycle) {
    case SubscriptionCycle::weekly:
        return QStringLiteral("weekly");
    case SubscriptionCycle::monthly:
        return QStringLiteral("monthly");
    case SubscriptionCycle::quarterly:
        return QStringLiteral("quarterly");
    case SubscriptionCycle::yearly:
        return QStringLiteral("yearly");
    }
    return QStringLiteral("monthly");
}

std::optional<SubscriptionCycle> fromId(const QString& text)
{
    for (SubscriptionCycle cycle : kAll) {
        if (id(cycle) == text)
            return cycle;
    }
    return std::nullopt;
}

// Based on 52 weeks and 12 months a year, not on days(): 12 paid weekly gives 52 a month, 30
// quarterly gives 10 and 120 yearly gives 10.
double monthlyFactor(SubscriptionCycle cycle)
{
    switch (cycle) {
    case SubscriptionCycle::weekly:
        return 52.0 / 12.0;
    case SubscriptionCycle::monthly:
        return 1.0;
    case SubscriptionCycle::quarterly:
        return 1.0 / 3.0;
    case SubscriptionCycle::yearly:
        return 1.0 / 12.0;
    }
    return 1.0;
}
} // namespace SubscriptionCycles
