/*
 * Turns a desktop notice into a floating message over a given window. The returned callable holds
 * the window weakly and can outlive it.
 */
#include "app/in_window_notices.h"

#include "core/services/firebase_messaging_service.h"
#include "ui/widgets/floating_message_bar.h"
#include "ui/widgets/ui_language.h"
#include "ui/widgets/zelk_snack_bar.h"

#include <QPointer>
#include <QWidget>

DesktopNotifications::Fallback InWindowNotices::over(QWidget* window)
{
    // QPointer becomes null when the window is destroyed; a plain pointer would dangle here.
    return [window = QPointer<QWidget>(window)](const DesktopNotice& notice) {
        if (!window)
            return;
        // Notices without a key all share the key "notice".
        FloatingMessage message{.text = notice.title + u'\n' + notice.body,
                                .displayTime = std::chrono::milliseconds(ZelkSnackBar::kShownMs),
                                .persistent = notice.reminder,
                                .closable = true,
                                .icon = QStringLiteral("notifications"),
                                .noticeKey = notice.key.isEmpty() ? QStringLiteral("notice") : notice.key};
        // The payload is copied into the action, because the notice reference is not valid once
        // this call returns.
        if (!notice.payload.isEmpty()) {
            message.actionLabel = UiLanguage::text(QStringLiteral("view"));
            message.action = [payload = notice.payload] {
                FirebaseMessagingService::onLocalNotificationTap(payload);
            };
        }
        FloatingMessageBar::show(window, message);
    };
}
