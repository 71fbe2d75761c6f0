#pragma once
// One page's place in the router: its route name, location and arguments.
#include <QMap>
#include <QString>
#include <QVariant>
#include <optional>

struct RouteMatch {
    QString name;     // the route name ("goal-detail"); pages pushed without a path carry their own
    QString location; // path and query ("/transactions?walletId=3"); empty for pages pushed without a path
    QMap<QString, QString> pathParameters;
    QMap<QString, QString> queryParameters;
    QVariant extra; // any value handed to go or push
};

// A decimal integer argument ("7", "-3"); none for anything else ("abc", "", "7.5").
std::optional<int> parseRouteInt(const QString& text);
