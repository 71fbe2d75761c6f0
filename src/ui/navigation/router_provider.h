#pragma once
// The application's one router, built on first read and kept for the life of the container.
#include "core/providers/provider_container.h"
#include "ui/navigation/router.h"

extern const Provider<std::shared_ptr<Router>> routerProvider;

// Pushes on the current container's router; completes as Router::push does.
// The wait holds the push alone, never the router: a router held by one of its
// own waiters would keep itself, its pages and that waiter alive for ever.
//   const QVariant picked = co_await pushRoute("/search");
QCoro::Task<QVariant> pushRoute(const QString& location, const QVariant& extra = {});
QCoro::Task<QVariant> pushRoutePage(const QString& routeName, PageBuilder builder);
