#pragma once
// The segment shown in the planning slot: 0 budgets, 1 goals, 2 subscriptions.
#include "core/providers/provider_container.h"

extern const StateProvider<int> planningSegmentProvider;

// Shows a planning section: sets the segment, then selects the planning slot (3).
void openPlanningSection(ProviderContainer& container, int section);
