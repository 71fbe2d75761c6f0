/*
 * Checks the message bar that floats at the bottom of a screen, as driven through
 * WidgetMessageHost. The host shows and hides messages for one screen widget, and the tests look
 * up the bar on display with FloatingMessageBar::current. A plain message leaves by itself after
 * its display time, while a persistent one stays until it is clicked or its action is used.
 */
#include "ui/widgets/floating_message_bar.h"
#include "ui/widgets/widget_message_host.h"
#include "ui/widgets/zelk_snack_bar.h"

#include <QPushButton>
#include <QTest>
#include <gtest/gtest.h>

using namespace std::chrono_literals;

namespace {
class FloatingMessages : public testing::Test {
  protected:
    void SetUp() override
    {
        window.resize(700, 500);
        window.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    }
    QWidget window;
    // Created as a child before SetUp shows the window, so it becomes visible along with it. The
    // window owns it, but a test may delete it first, since Qt then takes it out of the window's
    // children. It has to stay declared before host, which is built from it.
    QWidget* screen = new QWidget(&window);
    WidgetMessageHost host{screen};
};
} // namespace

TEST_F(FloatingMessages, ANewMessageReplacesTheShownOneAndTheActionRunsOnce)
{
    ZelkSnackBar::show(screen, QStringLiteral("Saved"));
    int retries = 0;
    host.hideCurrent();
    host.show({.text = QStringLiteral("Expense of 2 500 MGA not saved. No connection."),
               .isError = true,
               .actionLabel = QStringLiteral("Retry"),
               .action = [&] { ++retries; },
               .displayTime = 50ms,
               .persistent = true});
    QTest::qWait(20);
    // The older snack bar on the same screen has to go too, so that two messages never lie over
    // each other.
    EXPECT_EQ(ZelkSnackBar::current(screen), nullptr);
    FloatingMessageBar* bar = FloatingMessageBar::current(screen);
    ASSERT_NE(bar, nullptr);
    EXPECT_TRUE(bar->isVisible());
    EXPECT_GE(bar->geometry().left(), 16);
    // QRect::bottom() is the last row inside the rectangle, hence the extra 1: 500 - 16 - 1 = 483
    // for a margin of 16.
    EXPECT_EQ(bar->geometry().bottom(), window.height() - 16 - 1);
    // Persistent: still there long after its display time.
    QTest::qWait(200);
    ASSERT_EQ(FloatingMessageBar::current(screen), bar);
    // The action closes the bar as well, although the message is persistent.
    QTest::mouseClick(bar->actionButton(), Qt::LeftButton);
    EXPECT_EQ(retries, 1);
    EXPECT_EQ(FloatingMessageBar::current(screen), nullptr);
}

TEST_F(FloatingMessages, APlainMessageGoesAfterItsTimeAndAClickDismissesOne)
{
    host.show({.text = QStringLiteral("Attachment not sent."), .displayTime = 50ms});
    ASSERT_NE(FloatingMessageBar::current(screen), nullptr);
    // Without an action label there is no button at all, rather than a hidden one.
    EXPECT_EQ(FloatingMessageBar::current(screen)->actionButton(), nullptr);
    EXPECT_TRUE(QTest::qWaitFor([this] { return FloatingMessageBar::current(screen) == nullptr; }, 2000));

    host.show({.text = QStringLiteral("Not saved."), .isError = true, .persistent = true});
    FloatingMessageBar* bar = FloatingMessageBar::current(screen);
    ASSERT_NE(bar, nullptr);
    QTest::mouseClick(bar, Qt::LeftButton, {}, QPoint(5, 5));
    EXPECT_EQ(FloatingMessageBar::current(screen), nullptr);
    // A host whose screen is gone says nothing.
    delete screen;
    EXPECT_FALSE(host.isShown());
    host.show({.text = QStringLiteral("ignored")});
    EXPECT_EQ(FloatingMessageBar::current(&window), nullptr);
}
