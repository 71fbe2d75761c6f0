#pragma once
// The arguments that the "/welcome" and "/complete-profile" routes carry in
// their extra map. Reading a map without the required keys and types throws,
// which the router treats as a routing error.
#include <QString>
#include <QVariant>
#include <optional>
#include <stdexcept>

class RouteArgumentError : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};

struct WelcomeRouteArguments {
    QString firstName;
    int userId = 0;
    QString email;
    bool isNewUser = true;

    static WelcomeRouteArguments fromExtra(const QVariant& extra);
};

struct CompleteProfileRouteArguments {
    int userId = 0;
    QString email;
    QString firstName;
    std::optional<QString> lastName;

    static CompleteProfileRouteArguments fromExtra(const QVariant& extra);
};
