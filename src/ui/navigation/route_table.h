#pragma once
// The application's route table, in registration order. The router is built
// from it; the application defines it (app/router/app_routes.cpp), the one
// place that knows every page, so that the kit names no screen.
#include "ui/navigation/route_definition.h"

QList<RouteDefinition> appRoutes();
