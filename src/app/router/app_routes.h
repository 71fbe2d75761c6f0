#pragma once
// The application's route table, in registration order.
#include "app/router/route_definition.h"

QList<RouteDefinition> appRoutes();
