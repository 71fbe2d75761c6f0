#pragma once
// Where the desktop has no notification service, a notice shows as a floating
// message over the main window, beside the other notices: a reminder until the
// user opens or closes it, any other for the time of a snack bar. One that
// leads somewhere carries a "View" action.
#include "core/platform/desktop_notifications.h"

class QWidget;

namespace InWindowNotices {
// `window` may go away: notices then go nowhere.
DesktopNotifications::Fallback over(QWidget* window);
} // namespace InWindowNotices
