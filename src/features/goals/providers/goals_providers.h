#pragma once
// The goal providers of the application's container: the REST client, the
// goals state (for the life of the process, reset at every session end) and
// the server's analyses per goal or wallet, dropped whenever goals or
// balances change.
#include "core/providers/provider_container.h"
#include "features/goals/models/goal_movement.h"
#include "features/goals/models/goal_plan.h"
#include "features/goals/models/wallet_availability.h"
#include "features/goals/providers/goals_notifier.h"

extern const Provider<std::shared_ptr<GoalApiService>> goalApiServiceProvider;
// Creating it starts the wallet watch (and keeps the wallets state alive).
extern const NotifierProvider<GoalsNotifier> goalsProvider;
// Kept at least 180 s after each computation.
extern const ProviderFamily<FutureProvider<GoalPlan>, qint64> goalPlanProvider;
// Dropped as soon as nothing listens.
extern const ProviderFamily<FutureProvider<QList<GoalMovement>>, qint64> goalMovementsProvider;
// Kept at least 60 s after each computation.
extern const FutureProvider<QList<WalletAvailability>> walletAvailabilityProvider;

// Which of the analyses to drop; the families are dropped for every goal id at once.
struct GoalAnalyses {
    bool availability = true;
    bool plans = true;
    bool movements = true;
};
void invalidateGoalAnalyses(Ref& ref, GoalAnalyses which = {});
// The same from a screen, outside any provider: every goal's plan is dropped.
void invalidateGoalPlans();
