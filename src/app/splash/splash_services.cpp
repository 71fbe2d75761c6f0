/*
 * Default implementations behind the splash's requests, reached through a provider. The home
 * requests are forwarded to the home feature, and the dialogs are created here, shown without
 * waiting and left to delete themselves on closing. The methods are virtual, so another
 * implementation can take their place.
 */
#include "app/splash/splash_services.h"

#include "features/home/providers/home_initialization_provider.h"
#include "features/home/services/home_cache.h"
#include "ui/widgets/connection_required_dialog.h"
#include "ui/widgets/update_required_dialog.h"

#include <QPointer>

QCoro::Task<void> SplashServices::hydrateHomeFromCache(ProviderContainer& container, qint64 userId)
{
    // The leading "::" picks the free function; without it the name would find this method and
    // call itself.
    return ::hydrateHomeFromCache(container, userId);
}

void SplashServices::restartHomeInitialization(ProviderContainer& container)
{
    HomeInitialization::restart(container);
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
    // The callback must reach a dialog that does not exist until its constructor returns, so both
    // share this slot, filled by the assignment below. The slot holds a QPointer, which does not
    // own the dialog and turns null once it is deleted.
    auto dialog = std::make_shared<QPointer<ConnectionRequiredDialog>>();
    *dialog = new ConnectionRequiredDialog(
        [dialog, retry = std::move(retry)] {
            // Closed first, so that the retry can open a new dialog without this one still in
            // place.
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
