#pragma once
// An entry of the route table: a path pattern ("/goals", ":id" under it), its
// name and the builder of its page. Builders may throw on bad arguments: the
// router then goes to "/splash".
#include "ui/navigation/route_match.h"

#include <QList>
#include <functional>

class QWidget;
class Router;

using PageBuilder = std::function<QWidget*(const RouteMatch& match, Router& router)>;

struct RouteDefinition {
    QString path;
    QString name;
    PageBuilder builder;
    QList<RouteDefinition> routes; // nested routes, their paths relative to this one
};
