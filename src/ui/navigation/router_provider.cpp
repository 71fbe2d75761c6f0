#include "ui/navigation/router_provider.h"

#include "ui/navigation/route_table.h"

const Provider<std::shared_ptr<Router>> routerProvider([](Ref&) {
    return std::make_shared<Router>(appRoutes());
});
