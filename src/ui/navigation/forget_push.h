#pragma once
// Runs a router's push without waiting for its page to close:
//   forgetPush(router->push("/goals"));
// Only the push is held while its page is open, never the router: a router and
// a wait holding it would keep each other alive once its owner lets go.
#include <QCoro/QCoroTask>
#include <QVariant>

void forgetPush(QCoro::Task<QVariant> push);
