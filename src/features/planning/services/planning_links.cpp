/*
 * Keeps the PlanningLinks that the whole process shares, built empty on first use.
 */
#include "features/planning/services/planning_links.h"

PlanningLinks& PlanningLinks::current()
{
    static PlanningLinks links;
    return links;
}
