#include "app/in_window_notices.h"
#include "ui/widgets/floating_message_bar.h"

#include <QPushButton>
#include <QTest>
#include <gtest/gtest.h>

TEST(InWindowNotices, AReminderStaysUntilTheUserClosesIt)
{
    QWidget window;
    window.resize(900, 600);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    DesktopNotice notice;
    notice.title = QStringLiteral("Zelk");
    notice.body = QStringLiteral("N'oubliez pas vos dépenses du jour");
    InWindowNotices::over (&window)(notice);
    FloatingMessageBar* bar = FloatingMessageBar::current(&window);
    ASSERT_NE(bar, nullptr);
    // No timer takes it away while the user is away from the screen.
    EXPECT_TRUE(bar->isPersistent());
    ASSERT_NE(bar->closeButton(), nullptr);
    EXPECT_TRUE(bar->closeButton()->isVisible());
    QTest::mouseClick(bar->closeButton(), Qt::LeftButton);
    EXPECT_EQ(FloatingMessageBar::current(&window), nullptr);
}
