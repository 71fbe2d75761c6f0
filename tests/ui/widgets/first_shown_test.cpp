// runWhenFirstShown: once, after the first show, only while still shown.
#include "ui/widgets/first_shown.h"

#include <QTest>
#include <QVBoxLayout>
#include <QWidget>
#include <gtest/gtest.h>

TEST(FirstShown, AViewBuiltBeforeItIsPlacedRunsOnceWhenItShows)
{
    QWidget window;
    auto* view = new QWidget; // built first, placed later: not shown in its first loop turn
    int runs = 0;
    runWhenFirstShown(view, [&] { ++runs; });
    // Lets the event loop turn while the view has no parent and is not shown: waiting alone must
    // not set the callback off.
    QTest::qWait(20);
    EXPECT_EQ(runs, 0);

    (new QVBoxLayout(&window))->addWidget(view);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    EXPECT_TRUE(QTest::qWaitFor([&] { return runs == 1; }, 2000));
    // A second show must not run it again; the wait gives a stray call time to appear.
    view->hide();
    view->show();
    QTest::qWait(20);
    EXPECT_EQ(runs, 1);
}

TEST(FirstShown, NothingRunsForAViewHiddenAgainOrGone)
{
    QWidget window;
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    int runs = 0;
    auto* hiddenAgain = new QWidget(&window);
    runWhenFirstShown(hiddenAgain, [&] { ++runs; });
    // Shown and hidden with no turn of the event loop in between, so a callback put off until
    // after the show finds the view hidden.
    hiddenAgain->show();
    hiddenAgain->hide();
    auto* gone = new QWidget(&window);
    runWhenFirstShown(gone, [&] { ++runs; });
    gone->show();
    // Deleted while its callback may still be pending; that callback must be dropped with the
    // view.
    delete gone;
    QTest::qWait(50);
    EXPECT_EQ(runs, 0);
}
