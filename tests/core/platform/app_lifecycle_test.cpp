// The lifecycle over a real window shown under the test platform: minimised or
// hidden it is the background, and so is a locked screen; a loss of focus alone
// is not.
#include "core/platform/app_lifecycle.h"

#include <QList>
#include <QTest>
#include <QWidget>
#include <QWindow>
#include <gtest/gtest.h>

namespace {
// AppLifecycle is one shared instance, so what a test reports or locks would leak into the next
// one. SetUp therefore brings it back to unlocked and active, and TearDown cuts its ties to this
// fixture.
class AppLifecycleTest : public testing::Test {
  protected:
    void SetUp() override
    {
        lifecycle.setScreenLocked(false);
        lifecycle.report(Qt::ApplicationActive);
        window.resize(400, 300);
        // Connected after the resets above, so that these do not end up in the log.
        heard = QObject::connect(&lifecycle, &AppLifecycle::stateChanged,
                                 [this](Qt::ApplicationState state) { states << state; });
    }
    void TearDown() override
    {
        // The connection has no receiver object that would end it, and its lambda captures this
        // fixture. Left in place, the shared instance would write into a destroyed list.
        QObject::disconnect(heard);
        // Done while the window still exists, as it is destroyed with the fixture afterwards.
        lifecycle.watchWindow(nullptr);
    }
    void showAndWatch()
    {
        window.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
        // windowHandle() is null until the native window has been created, which show() does,
        // hence the order. The states heard up to here belong to the set-up and are cleared.
        lifecycle.watchWindow(window.windowHandle());
        states.clear();
    }

    AppLifecycle& lifecycle = AppLifecycle::instance();
    QWidget window;
    QList<Qt::ApplicationState> states;
    QMetaObject::Connection heard;
};
} // namespace

TEST_F(AppLifecycleTest, AMinimisedOrHiddenWindowIsTheBackgroundUntilItIsBack)
{
    showAndWatch();
    const auto away = [&] { return lifecycle.state() == Qt::ApplicationHidden; };
    // Repeated Hidden signals are accepted, but silence or another state in between is not.
    const auto heardOnlyHidden = [&] {
        return !states.isEmpty() && states.count(Qt::ApplicationHidden) == states.size();
    };

    window.showMinimized();
    // The window system answers through the event loop, so the state is polled and not read at
    // once.
    ASSERT_TRUE(QTest::qWaitFor(away));
    EXPECT_TRUE(heardOnlyHidden());
    states.clear();
    window.showNormal();
    ASSERT_TRUE(QTest::qWaitFor([&] { return !away(); }));
    ASSERT_FALSE(states.isEmpty());
    EXPECT_NE(states.last(), Qt::ApplicationHidden);

    states.clear();
    window.hide();
    ASSERT_TRUE(QTest::qWaitFor(away));
    EXPECT_TRUE(heardOnlyHidden());
    window.show();
    ASSERT_TRUE(QTest::qWaitFor([&] { return !away(); }));
}

TEST_F(AppLifecycleTest, AWindowNotShownYetIsTheStartNotATripAway)
{
    // As at start-up: the native window exists before its first show.
    window.winId();
    // The window is watched while it is still invisible. Taking that for hidden would report a
    // trip to the background at every start.
    lifecycle.watchWindow(window.windowHandle());
    states.clear();
    EXPECT_EQ(lifecycle.state(), Qt::ApplicationActive);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    EXPECT_EQ(lifecycle.state(), Qt::ApplicationActive);
    EXPECT_FALSE(states.contains(Qt::ApplicationHidden));
}

TEST_F(AppLifecycleTest, ALossOfFocusAloneIsNoTripAway)
{
    showAndWatch();
    lifecycle.report(Qt::ApplicationInactive);
    EXPECT_EQ(lifecycle.state(), Qt::ApplicationInactive);
    lifecycle.report(Qt::ApplicationActive);
    EXPECT_EQ(states, (QList{Qt::ApplicationInactive, Qt::ApplicationActive}));
}

TEST_F(AppLifecycleTest, ALockedScreenIsTheBackgroundWhateverTheFocusSays)
{
    showAndWatch();
    lifecycle.setScreenLocked(true);
    EXPECT_EQ(lifecycle.state(), Qt::ApplicationHidden);
    lifecycle.report(Qt::ApplicationInactive);
    lifecycle.report(Qt::ApplicationActive);
    EXPECT_EQ(lifecycle.state(), Qt::ApplicationHidden);
    lifecycle.setScreenLocked(false);
    EXPECT_EQ(lifecycle.state(), Qt::ApplicationActive);
    // One signal per call: locking and the two focus reports made under the lock each give Hidden.
    // Unlocking then shows Active, the last focus that was reported.
    EXPECT_EQ(states, (QList{Qt::ApplicationHidden, Qt::ApplicationHidden, Qt::ApplicationHidden,
                             Qt::ApplicationActive}));

    // Minimised while the screen is locked: unlocking is not yet the return.
    lifecycle.setScreenLocked(true);
    window.showMinimized();
    lifecycle.setScreenLocked(false);
    EXPECT_EQ(lifecycle.state(), Qt::ApplicationHidden);
    window.showNormal();
    EXPECT_TRUE(QTest::qWaitFor([&] { return lifecycle.state() != Qt::ApplicationHidden; }));
}
