#pragma once
// The selected slot of the main navigation: 0 home, 1 assistant, 2 reserved for
// the add action, 3 planning, 4 profile. Anyone may set it.
#include "core/providers/provider_container.h"

extern const StateProvider<int> selectedBottomNavIndexProvider;
