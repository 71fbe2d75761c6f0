#pragma once
// The number of days of the desktop home's balance history: 7, 30, 90 or
// 365; 30 until the user picks another. Not stored: each start begins at 30.
#include "core/providers/provider_container.h"

extern const StateProvider<int> deskRangeProvider;
