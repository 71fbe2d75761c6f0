/*
 * Keeps one shared set of links, created on first use.
 */
#include "features/planning/screens/planning_links.h"

PlanningLinks& PlanningLinks::current()
{
    static PlanningLinks links;
    return links;
}
