#pragma once
// A counter that the planning screen watches: each change asks it to play its
// tours again (the help center's launchers bump it).
#include "core/providers/provider_container.h"

extern const StateProvider<int> planningTutorialRequestProvider;
