/*
 * Defines the shared replay counter, which starts at zero.
 */
#include "features/tutorial/providers/planning_tutorial_request_provider.h"

const StateProvider<int> planningTutorialRequestProvider(0);
