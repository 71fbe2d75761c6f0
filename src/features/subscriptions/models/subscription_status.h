#pragma once
// Where a subscription stands against its next expected payment. The order is
// also the order in which subscriptions are listed.
enum class SubscriptionStatus { dueToday, late, upcoming, active, inactive };
