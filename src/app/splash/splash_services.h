#pragma once
// What the start-up chain asks of other subsystems: the home warm-up and
// initialisation (the home feature's own), and the two blocking dialogs.
#include "core/providers/provider_container.h"

#include <QCoro/QCoroTask>
#include <QString>
#include <functional>
#include <memory>
#include <optional>

class QWidget;

class SplashServices {
  public:
    virtual ~SplashServices() = default;

    // Fills the home state from the user's caches; never fails.
    virtual QCoro::Task<void> hydrateHomeFromCache(ProviderContainer& container, qint64 userId);
    // Starts a fresh home initialisation in the background.
    virtual void restartHomeInitialization(ProviderContainer& container);

    // Both dialogs are application-modal windows above `window` (the main
    // window, placeholder included) that the user cannot dismiss.
    // The user can only update or quit.
    virtual void showUpdateRequired(QWidget* window, const QString& message,
                                    const std::optional<QString>& updateLink);
    // `retry` runs after the dialog closed.
    virtual void showConnectionRequired(QWidget* window, std::function<void()> retry);
};

extern const Provider<std::shared_ptr<SplashServices>> splashServicesProvider;
