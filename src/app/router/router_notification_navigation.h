#pragma once
// The navigation through which tapped notifications open their pages: the
// application's router and the main navigation's slot, read from the current
// container at each call.
#include "core/services/notification_navigation.h"

class RouterNotificationNavigation : public NotificationNavigation {
  public:
    QString currentPath() const override;
    QCoro::Task<bool> mayLeave() override;
    void go(const QString& path) override;
    void push(const QString& path) override;
    void selectTab(int tab) override;
    std::shared_ptr<void> watchLocation(std::function<void()> changed) override;
};
