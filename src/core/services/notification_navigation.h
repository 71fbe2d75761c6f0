#pragma once
// What the push service needs of the application's navigation to open the
// target of a tapped notification: the router's location, going or pushing a
// path, the main navigation's tab, and whether the pages shown may be left.
// The application hands one in at start-up.
#include <QCoro/QCoroTask>
#include <QString>
#include <functional>
#include <memory>

class NotificationNavigation {
  public:
    virtual ~NotificationNavigation() = default;

    virtual QString currentPath() const = 0;
    // Whether the pages shown may give way: asks the user first when they, or
    // a sheet over them, hold input not saved; false when the user kept it.
    virtual QCoro::Task<bool> mayLeave() = 0;
    virtual void go(const QString& path) = 0;
    virtual void push(const QString& path) = 0;
    // The main navigation's slot; the planning slot opens on its budgets segment.
    virtual void selectTab(int tab) = 0;
    // Calls `changed` after each change of location until the handle is released.
    virtual std::shared_ptr<void> watchLocation(std::function<void()> changed) = 0;
};
