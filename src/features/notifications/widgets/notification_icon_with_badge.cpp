/*
 * Draws the bell and keeps its badge in step with two sources: the current user's loaded list and
 * a polled count. Three subscriptions drive it: the profile decides which user's list is followed,
 * the list triggers repaints, and the count can also start a refresh of the list. No number is
 * stored here; painting reads both sources afresh, so a callback only has to call update().
 */
#include "features/notifications/widgets/notification_icon_with_badge.h"

#include "core/platform/crash_hooks.h"
#include "core/providers/user_profile_provider.h"
#include "features/notifications/providers/notification_providers.h"
#include "features/notifications/screens/notifications_bottom_sheet.h"
#include "ui/kit/desk_decoration.h"
#include "ui/kit/desk_tone.h"
#include "ui/theme/app_fonts.h"
#include "ui/theme/app_theme.h"
#include "ui/theme/color_opacity.h"
#include "ui/theme/material_icons.h"
#include "ui/widgets/zelk_sheet.h"

#include <QPainter>
#include <QPointer>

NotificationIconWithBadge::NotificationIconWithBadge(std::function<QWidget*()> context, QWidget* parent)
    : QAbstractButton(parent), m_context(std::move(context))
{
    setObjectName(QStringLiteral("notificationBell"));
    setFixedSize(32, 32);
    setCursor(Qt::PointingHandCursor);
    setAttribute(Qt::WA_Hover);
    setFocusPolicy(Qt::TabFocus);
    setToolTip(QStringLiteral("Notifications"));
    setAccessibleName(QStringLiteral("Notifications"));
    connect(this, &QAbstractButton::clicked, this, &NotificationIconWithBadge::openCentre);

    ProviderContainer& container = ProviderContainer::current();
    m_profile = container.listen(userProfileProvider,
                                 [this](const UserProfileState&, const UserProfileState&) { followUser(); });
    m_count = container.listen(unreadCountProvider,
                               [this](const AsyncValue<int>& previous, const AsyncValue<int>& next) {
                                   // An update without a value starts no refresh, but the bell is
                                   // still repainted.
                                   if (next.hasValue())
                                       countArrived(previous.valueOr(0), previous.hasValue(), next.value());
                                   update();
                               });
    // Reads the profile once directly, so a user already present when the bell is built gets a
    // list subscription without waiting for a profile change.
    followUser();
}

NotificationIconWithBadge::~NotificationIconWithBadge() = default;

// Negative counts are treated like 0. So -3 and 0 give no text, 99 gives "99" and 100 gives "99+".
QString NotificationIconWithBadge::badgeText(int count)
{
    if (count <= 0)
        return {};
    return count < 100 ? QString::number(count) : QStringLiteral("99+");
}

// Points m_list at the list of the current user. A profile change that keeps the same id leaves
// the subscription alone and only repaints.
void NotificationIconWithBadge::followUser()
{
    const std::optional<User>& user = ProviderContainer::current().read(userProfileProvider).user;
    const std::optional<qint64> id = user ? std::optional<qint64>(user->id) : std::nullopt;
    if (id != m_userId) {
        m_userId = id;
        // Cleared even when nobody is signed in, so m_list never belongs to a user other than
        // m_userId.
        m_list = {};
        if (m_userId)
            m_list = ProviderContainer::current().listen(
                notificationsNotifierProvider(*m_userId),
                [this](const UserNotificationsState&, const UserNotificationsState&) { update(); });
    }
    update();
}

// Nothing means "not known": no user, or a list without a value. That differs from 0, which is a
// loaded list with everything read; count() falls back to the polled number only in the first
// case.
std::optional<int> NotificationIconWithBadge::listUnread() const
{
    if (!m_userId)
        return std::nullopt;
    const UserNotificationsState state =
        ProviderContainer::current().read(notificationsNotifierProvider(*m_userId));
    if (!state.notifications.hasValue())
        return std::nullopt;
    int unread = 0;
    for (const ZelkNotification& n : state.notifications.value())
        unread += n.isRead ? 0 : 1;
    return unread;
}

int NotificationIconWithBadge::count() const
{
    if (const std::optional<int> fromList = listUnread())
        return *fromList;
    return ProviderContainer::current().read(unreadCountProvider).valueOr(0);
}

void NotificationIconWithBadge::countArrived(int previous, bool hadPrevious, int next)
{
    // The first value passes even when it equals the 0 that stands in for a missing previous one,
    // hence the separate hadPrevious flag.
    if (!m_userId || (hadPrevious && previous == next))
        return;
    // A list that is not loaded also leads to a refresh. With a count going from 2 to 3, a list
    // holding 3 unread is left alone, while one holding 2 is refreshed.
    const std::optional<int> fromList = listUnread();
    if (fromList && *fromList == next)
        return;
    const std::shared_ptr<NotificationsNotifier> target =
        ProviderContainer::current().notifier(notificationsNotifierProvider(*m_userId));
    startDetached(target->refresh());
}

void NotificationIconWithBadge::openCentre()
{
    QWidget* context = m_context ? m_context() : nullptr;
    if (!context)
        context = this;
    std::function<QWidget*()> builder = [] { return new NotificationsBottomSheet; };
    const ZelkSheetConstraints bounds{.maxWidth = 560, .maxHeight = 9999};
    // The lambda captures nothing: parameters are moved into the coroutine's frame, whereas
    // captures would die with the temporary lambda at the first suspension. The QPointer becomes
    // null if the host widget is destroyed first.
    startDetached([](std::function<QWidget*()> build, QPointer<QWidget> over,
                     ZelkSheetConstraints constraints) -> QCoro::Task<void> {
        if (!over)
            co_return;
        co_await showZelkSheet(std::move(build), over, constraints);
    }(std::move(builder), QPointer<QWidget>(context), bounds));
}

void NotificationIconWithBadge::paintEvent(QPaintEvent*)
{
    const bool dark = AppTheme::isDark(this);
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    glassControlDecoration(dark).paint(p, rect());
    if (isDown() || underMouse()) {
        p.setPen(Qt::NoPen);
        p.setBrush(isDown() ? (dark ? whiteAt(0.10) : blackAt(0.07))
                            : (dark ? whiteAt(0.05) : blackAt(0.03)));
        p.drawRoundedRect(QRectF(rect()), 12, 12);
    }
    MaterialIcons::paint(p, rect(), QStringLiteral("notifications_none"), DeskTone::text(dark), 17);
    const QString badge = shownBadge();
    if (badge.isEmpty())
        return;
    // A red pill over the top right corner of the glyph.
    const QFont font = AppFonts::text(10, 700);
    const qreal textWidth = QFontMetricsF(font).horizontalAdvance(badge);
    // At least as wide as it is high, so with the radius of 8 a single digit sits in a circle.
    const qreal w = std::max<qreal>(16, textWidth + 4);
    const qreal h = 16;
    const qreal centreX = width() / 2.0 + 8;
    // The minimum keeps the pill inside the widget. At 32 px wide, centreX is 24, so a 16 px pill
    // would run from 20 to 36; it starts at 16 instead.
    const QRectF pill(std::min(centreX - w / 2 + 4, width() - w), 0, w, h);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0xFFEF4444));
    p.drawRoundedRect(pill, 8, 8);
    p.setPen(Qt::white);
    p.setFont(font);
    p.drawText(pill, Qt::AlignCenter, badge);
}
