#include "features/notifications/screens/notifications_bottom_sheet.h"
#include "features/notifications/widgets/notification_icon_with_badge.h"
#include "support/qt_printers.h"

#include <QDateTime>
#include <gtest/gtest.h>

TEST(NotificationsCentreTexts, AgeLabelsAndBadgeText)
{
    const QDateTime now = QDateTime(QDate(2026, 3, 14), QTime(12, 0), Qt::UTC);
    struct Case {
        qint64 secondsAgo;
        QString en;
        QString fr;
    };
    const QList<Case> cases{
        {-5, "Just now", "À l'instant"},
        {59, "Just now", "À l'instant"},
        {59 * 60 + 59, "59m ago", "Il y a 59m"},
        {60 * 60, "1h ago", "Il y a 1h"},
        {23 * 3600 + 59 * 60, "23h ago", "Il y a 23h"},
        {24 * 3600, "1d ago", "Il y a 1j"},
        {7 * 86400 - 1, "6d ago", "Il y a 6j"},
        {7 * 86400, "7/3/2026", "7/3/2026"},
    };
    for (const Case& c : cases) {
        const QDateTime created = now.addSecs(-c.secondsAgo);
        EXPECT_EQ(NotificationsBottomSheet::formatDate(created, now, true), c.en) << c.secondsAgo;
        EXPECT_EQ(NotificationsBottomSheet::formatDate(created, now, false), c.fr) << c.secondsAgo;
    }
    // The date as sent: 23:30 on the 3rd of July at +03:00 stays the 3rd.
    const QDateTime sent = QDateTime::fromString(QStringLiteral("2025-07-03T23:30:00+03:00"), Qt::ISODate);
    EXPECT_EQ(NotificationsBottomSheet::formatDate(sent, now, true), "3/7/2025");

    EXPECT_EQ(NotificationIconWithBadge::badgeText(0), "");
    EXPECT_EQ(NotificationIconWithBadge::badgeText(1), "1");
    EXPECT_EQ(NotificationIconWithBadge::badgeText(99), "99");
    EXPECT_EQ(NotificationIconWithBadge::badgeText(100), "99+");
    EXPECT_EQ(NotificationIconWithBadge::badgeText(250), "99+");
}
