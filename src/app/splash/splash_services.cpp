#include "app/splash/splash_services.h"

#include "core/widgets/connection_required_dialog.h"
#include "core/widgets/update_required_dialog.h"

#include <QPointer>

QCoro::Task<void> SplashServices::hydrateHomeFromCache(ProviderContainer& container, qint64 userId)
{
    Q_UNUSED(container);
    Q_UNUSED(userId);
    co_return;
}

void SplashServices::restartHomeInitialization(ProviderContainer& container)
{
    Q_UNUSED(container);
}

void SplashServices::showUpdateRequired(QWidget* window, const QString& message,
                                        const std::optional<QString>& updateLink)
{
    auto* dialog = new UpdateRequiredDialog(message, updateLink, window);
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    dialog->show();
}

void SplashServices::showConnectionRequired(QWidget* window, std::function<void()> retry)
{
    auto dialog = std::make_shared<QPointer<ConnectionRequiredDialog>>();
    *dialog = new ConnectionRequiredDialog(
        [dialog, retry = std::move(retry)] {
            if (*dialog)
                (*dialog)->accept();
            if (retry)
                retry();
        },
        window);
    (*dialog)->setAttribute(Qt::WA_DeleteOnClose);
    (*dialog)->show();
}

const Provider<std::shared_ptr<SplashServices>> splashServicesProvider([](Ref&) {
    return std::make_shared<SplashServices>();
});
