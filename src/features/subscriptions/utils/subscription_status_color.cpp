/*
 * Maps each subscription status to one fixed opaque colour; inactive, like a value outside the
 * listed cases, ends at the grey after the switch.
 */
#include "features/subscriptions/utils/subscription_status_color.h"

QColor subscriptionStatusColor(SubscriptionStatus status)
{
    switch (status) {
    case SubscriptionStatus::dueToday:
        return QColor(0xFFFF9500);
    case SubscriptionStatus::late:
        return QColor(0xFFEF4444);
    case SubscriptionStatus::upcoming:
        return QColor(0xFF0A66C2);
    case SubscriptionStatus::active:
        return QColor(0xFF22C55E);
    case SubscriptionStatus::inactive:
        break;
    }
    return QColor(0xFF8E8E93);
}
