/*
 * Creates the router, built from the application's route table, when the provider's value is made.
 */
#include "app/router/router_provider.h"

#include "app/router/app_routes.h"

const Provider<std::shared_ptr<Router>> routerProvider([](Ref&) {
    return std::make_shared<Router>(appRoutes());
});
