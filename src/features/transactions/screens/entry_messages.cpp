/*
 * Builds each FloatingMessage from its text and outcome, then hands it to FloatingMessageBar with
 * the caller's widget; the planned message also carries an action that pushes a page on the
 * router.
 */
#include "features/transactions/screens/entry_messages.h"

#include "core/platform/crash_hooks.h"
#include "core/providers/provider_container.h"
#include "features/transactions/screens/entry_form_hooks.h"
#include "ui/kit/desk_palette.h"
#include "ui/navigation/forget_push.h"
#include "ui/navigation/router.h"
#include "ui/navigation/router_provider.h"
#include "ui/widgets/floating_message_bar.h"

#include <QWidget>

void showEntryStatus(QWidget* context, const QString& text, bool isError)
{
    FloatingMessage message{.text = text, .isError = isError};
    message.displayTime = std::chrono::milliseconds(kEntryStatusMs);
    // An error leaves the icon and colour as FloatingMessage sets them; only a success overrides
    // them.
    if (!isError) {
        message.icon = QStringLiteral("check_circle");
        message.color = QColor(0xFF2E7D32);
    }
    FloatingMessageBar::show(context, message);
}

void showPlannedSnackBar(QWidget* context, const QString& text, bool isFrench)
{
    // The router outlives the form: the action works after the form has closed.
    std::weak_ptr<Router> router = ProviderContainer::current().read(routerProvider);
    FloatingMessage message{.text = text};
    message.icon = QStringLiteral("schedule");
    message.color = DeskPalette::accent();
    message.actionLabel = isFrench ? QStringLiteral("Voir") : QStringLiteral("View");
    message.persistent = true;
    message.displayTime = std::chrono::milliseconds(5000);
    // Holds the router weakly, so a message still on screen does not keep it alive; once the
    // router is gone the click does nothing. The page hook is read at the click, not when the
    // message is shown.
    message.action = [router] {
        if (const std::shared_ptr<Router> shown = router.lock()) {
            const EntryFormHooks::PlannedOperationsPage page = EntryFormHooks::plannedOperationsPage();
            // Copies the hook, as the builder is moved into the push and may run after this action
            // has returned.
            PageBuilder builder = [page](const RouteMatch&, Router&) { return page(); };
            forgetPush(shown->pushPage(QStringLiteral("planned-operations"), std::move(builder)));
        }
    };
    FloatingMessageBar::show(context, message);
}
