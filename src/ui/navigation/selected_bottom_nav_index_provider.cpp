/*
 * Defines the shared selected navigation slot, which starts at 0.
 */
#include "ui/navigation/selected_bottom_nav_index_provider.h"

const StateProvider<int> selectedBottomNavIndexProvider(0);
