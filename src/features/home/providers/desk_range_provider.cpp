/*
 * Holds the chosen day count as one shared state, initially 30.
 */
#include "features/home/providers/desk_range_provider.h"

const StateProvider<int> deskRangeProvider(30);
