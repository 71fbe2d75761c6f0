#pragma once
// What the main navigation starts in, and tells, the notifications, assistant,
// budgets, categories and tutorials subsystems, each through its own service;
// tests may override the provider to record the calls.
#include "core/providers/provider_container.h"

#include <QCoro/QCoroTask>
#include <QString>
#include <memory>

class QWidget;

class MainNavigationServices {
  public:
    virtual ~MainNavigationServices() = default;

    // Push messaging: asks for the notification permission when not yet listening.
    virtual QCoro::Task<void> requestPermissionIfNeeded();

    // The unread-assistant counter.
    virtual void setZelkTabVisible(bool visible);
    virtual QCoro::Task<void> loadUnreadCount();
    virtual void listenToUnreadCountUpdates();

    // The budget channel: whether it is connected, connecting it first when needed.
    virtual QCoro::Task<bool> ensureBudgetConnection();

    // The expense and income category lists, loaded once so that the entry
    // forms find them kept for the user when the server cannot be reached later.
    virtual QCoro::Task<void> keepCategoriesAtHand();

    // Tutorials: whether a tour has that identifier, and playing it on `screen` when the service decides so.
    virtual bool hasTour(const QString& tourId);
    virtual QCoro::Task<void> maybeShowTour(QWidget* screen, const QString& tourId);
};

extern const Provider<std::shared_ptr<MainNavigationServices>> mainNavigationServicesProvider;
