#include "app/in_window_notices.h"

#include "core/services/firebase_messaging_service.h"
#include "ui/widgets/floating_message_bar.h"
#include "ui/widgets/ui_language.h"

#include <QPointer>
#include <QWidget>

DesktopNotifications::Fallback InWindowNotices::over(QWidget* window)
{
    return [window = QPointer<QWidget>(window)](const DesktopNotice& notice) {
        if (!window)
            return;
        // A reminder waits for the user, who may be away from the screen: it
        // goes when opened or closed, never on a timer.
        FloatingMessage message{.text = notice.title + u'\n' + notice.body,
                                .persistent = true,
                                .closable = true,
                                .icon = QStringLiteral("notifications")};
        if (!notice.payload.isEmpty()) {
            message.actionLabel = UiLanguage::text(QStringLiteral("view"));
            message.action = [payload = notice.payload] {
                FirebaseMessagingService::onLocalNotificationTap(payload);
            };
        }
        FloatingMessageBar::show(window, message);
    };
}
