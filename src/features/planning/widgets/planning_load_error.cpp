/*
 * Assembles an error panel around a retry button. The same onRetry serves the button and the
 * automatic retry, so it must be fit to run more than once.
 */
#include "features/planning/widgets/planning_load_error.h"

#include "core/localization/text_tables.h"
#include "core/network/server_reachability.h"
#include "ui/kit/desk_button.h"
#include "ui/kit/desk_empty.h"

DeskEmpty* planningLoadError(const QString& message, bool french, std::function<void()> onRetry)
{
    // The button takes a copy of onRetry, as the original is moved away further down.
    auto* retry = new DeskButton({.label = zelkText(french, QStringLiteral("retry")),
                                  .icon = QStringLiteral("refresh"),
                                  .onPressed = onRetry,
                                  .primary = true});
    retry->setObjectName(QStringLiteral("planningRetry"));
    auto* panel = new DeskEmpty(
        {.icon = QStringLiteral("cloud_off"),
         .title = french ? QStringLiteral("Chargement impossible") : QStringLiteral("Could not load"),
         .hint = message,
         .action = retry});
    panel->setObjectName(QStringLiteral("planningLoadError"));
    // An empty onRetry registers nothing, since there would be nothing to call. The panel is
    // passed along with the callback.
    if (onRetry)
        ServerReachability::whenBackOnline(panel, std::move(onRetry));
    return panel;
}
