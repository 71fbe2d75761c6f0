/*
 * Sets the segment before the navigation index, so whatever reacts to the index already reads the
 * new segment.
 */
#include "ui/navigation/planning_segment_provider.h"

#include "ui/navigation/selected_bottom_nav_index_provider.h"

const StateProvider<int> planningSegmentProvider(0);

void openPlanningSection(ProviderContainer& container, int section)
{
    container.notifier(planningSegmentProvider)->set(section);
    container.notifier(selectedBottomNavIndexProvider)->set(3);
}
