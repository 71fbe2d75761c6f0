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
        FloatingMessage message{.text = notice.title + u'\n' + notice.body,
                                .displayTime = std::chrono::milliseconds(8000),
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
