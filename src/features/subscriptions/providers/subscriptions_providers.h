#pragma once
// The subscriptions state of the application's container: alive until it is
// invalidated, which every session end does (cancelling the reminders).
#include "features/subscriptions/providers/subscriptions_notifier.h"

extern const NotifierProvider<SubscriptionsNotifier> subscriptionsProvider;
