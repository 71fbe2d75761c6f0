#pragma once
// The colour a subscription's status is shown in, in every subscription view.
#include "features/subscriptions/models/subscription_status.h"

#include <QColor>

// One fixed colour per status: orange, red, blue, green, grey.
QColor subscriptionStatusColor(SubscriptionStatus status);
