#include "core/services/session_generation.h"
#include "features/tutorial/services/tutorial_service.h"
#include "features/tutorial/support/tour_window.h"
#include "features/tutorial/widgets/tutorial_card.h"
#include "features/tutorial/widgets/tutorial_overlay.h"
#include "support/run_task.h"

#include <QApplication>
#include <QLineEdit>
#include <QPushButton>

namespace {
using namespace std::chrono_literals;

// Signed in as user 42; a tour that comes on screen is skipped at once.
struct TourHost : TourWindow {
    TourHost() { signIn(42); }

    bool plays(const TutorialTour& tour)
    {
        const bool shown = TourWindow::plays(tour, [this](TutorialOverlay* overlay) {
            EXPECT_TRUE(service.isShowing());
            QTest::keyClick(overlay, Qt::Key_Escape);
        });
        if (shown) {
            EXPECT_FALSE(service.isShowing());
        }
        return shown;
    }

    bool seen(const QString& key) const { return platform->preferences->values.value(key).toBool(); }
};

TutorialTour tour(const QString& id, int steps = 2)
{
    TutorialTour t{id, {}};
    for (int i = 0; i < steps; ++i)
        t.steps.append({.title = {QStringLiteral("Titre"), QStringLiteral("Title")},
                        .body = {QStringLiteral("Texte"), QStringLiteral("Text")}});
    return t;
}
} // namespace

TEST(TutorialService, ATourPlaysOncePerUser)
{
    TourHost host;
    EXPECT_TRUE(host.plays(tour(QStringLiteral("home"))));
    EXPECT_TRUE(host.seen(QStringLiteral("tuto_seen_42_home")));
    EXPECT_FALSE(host.plays(tour(QStringLiteral("home"))));

    host.signIn(7);
    EXPECT_TRUE(host.plays(tour(QStringLiteral("home"))));
    EXPECT_TRUE(host.seen(QStringLiteral("tuto_seen_7_home")));
    EXPECT_FALSE(host.plays(tour(QStringLiteral("home"))));

    host.platform->secureStorage->values.remove(QStringLiteral("user_id"));
    EXPECT_TRUE(host.plays(tour(QStringLiteral("home"))));
    EXPECT_TRUE(host.seen(QStringLiteral("tuto_seen_0_home")));
}

TEST(TutorialService, AReplayRequestPlaysASeenTourOnce)
{
    TourHost host;
    host.platform->preferences->values.insert(QStringLiteral("tuto_seen_42_home"), true);
    host.service.requestReplay(QStringLiteral("home"));
    EXPECT_TRUE(host.plays(tour(QStringLiteral("home"))));
    EXPECT_FALSE(host.service.hasReplayRequest(QStringLiteral("home")));
    EXPECT_FALSE(host.plays(tour(QStringLiteral("home"))));
}

TEST(TutorialService, SwitchedOffOnlyReplaysPlay)
{
    TourHost host;
    host.service.setEnabled(false);
    EXPECT_EQ(host.platform->preferences->values.value(QStringLiteral("tutorials_enabled")), QVariant(false));
    EXPECT_FALSE(host.plays(tour(QStringLiteral("budget"))));
    EXPECT_FALSE(host.seen(QStringLiteral("tuto_seen_42_budget")));
    host.service.requestReplay(QStringLiteral("budget"));
    EXPECT_TRUE(host.plays(tour(QStringLiteral("budget"))));
}

TEST(TutorialService, ATourAskedForWhileAnotherPlaysIsDroppedAndKeepsItsReplay)
{
    TourHost host;
    QCoro::Task<void> first = host.service.show(host.screen, tour(QStringLiteral("home")));
    ASSERT_TRUE(QTest::qWaitFor([&] { return host.overlay() != nullptr; }));
    host.service.requestReplay(QStringLiteral("goals"));
    QCoro::Task<void> second = host.service.maybeShow(host.screen, tour(QStringLiteral("goals")));
    EXPECT_TRUE(second.isReady());
    EXPECT_TRUE(host.service.hasReplayRequest(QStringLiteral("goals")));
    EXPECT_EQ(ModalLayer::openOn(&host.window).size(), 1);

    QTest::keyClick(host.overlay(), Qt::Key_Escape);
    runTask(std::move(first));
    EXPECT_TRUE(host.seen(QStringLiteral("tuto_seen_42_home")));
    EXPECT_FALSE(host.seen(QStringLiteral("tuto_seen_42_goals")));
}

TEST(TutorialService, NothingPlaysForAScreenThatLeftOrATourWithNoDesktopSteps)
{
    TourHost host;
    TutorialTour mobile = tour(QStringLiteral("planning"));
    for (TutorialStep& s : mobile.steps)
        s.mobileOnly = true;
    EXPECT_FALSE(host.plays(mobile));
    EXPECT_FALSE(host.seen(QStringLiteral("tuto_seen_42_planning")));

    host.service.setShowDelay(200ms);
    QCoro::Task<void> task = host.service.maybeShow(host.screen, tour(QStringLiteral("home")));
    delete host.screen;
    runTask(std::move(task));
    EXPECT_EQ(host.overlay(), nullptr);
    EXPECT_FALSE(host.seen(QStringLiteral("tuto_seen_42_home")));
}

TEST(TutorialService, ATourWaitsForTheFieldBeingTypedIntoToLoseTheFocus)
{
    TourHost host;
    host.service.setShowDelay(std::chrono::milliseconds(200));
    auto* field = new QLineEdit(host.screen);
    auto* button = new QPushButton(QStringLiteral("OK"), host.screen);
    field->show();
    button->show();
    QApplication::setActiveWindow(&host.window);
    field->setFocus();
    ASSERT_TRUE(QTest::qWaitFor([&] { return field->hasFocus(); }));

    // The user types while the page settles: the tour must not take the keys.
    QCoro::Task<void> task = host.service.maybeShow(host.screen, tour(QStringLiteral("search")));
    QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("march"));
    QTest::qWait(400);
    EXPECT_EQ(host.overlay(), nullptr);
    QTest::sendKeyEvent(QTest::Click, QApplication::focusWidget(), Qt::Key_Eacute, QStringLiteral("é"),
                        Qt::NoModifier);
    EXPECT_EQ(field->text(), QStringLiteral("marché"));

    button->setFocus();
    ASSERT_TRUE(QTest::qWaitFor([&] { return host.overlay() != nullptr; }));
    QTest::keyClick(host.overlay(), Qt::Key_Escape);
    runTask(std::move(task));
    EXPECT_EQ(field->text(), QStringLiteral("marché"));
    EXPECT_TRUE(host.seen(QStringLiteral("tuto_seen_42_search")));
}

TEST(TutorialService, AFieldFocusedWhenThePageOpensDoesNotHoldTheTourBack)
{
    TourHost host;
    auto* field = new QLineEdit(host.screen);
    field->show();
    QApplication::setActiveWindow(&host.window);
    field->setFocus();
    ASSERT_TRUE(QTest::qWaitFor([&] { return field->hasFocus(); }));

    QCoro::Task<void> task = host.service.maybeShow(host.screen, tour(QStringLiteral("add")));
    ASSERT_TRUE(QTest::qWaitFor([&] { return host.overlay() != nullptr; }));
    QTest::keyClick(host.overlay(), Qt::Key_Escape);
    runTask(std::move(task));
}

TEST(TutorialService, ASessionThatEndsDuringATourLeavesTheFlagUnwritten)
{
    TourHost host;
    QCoro::Task<void> task = host.service.show(host.screen, tour(QStringLiteral("home")));
    ASSERT_TRUE(QTest::qWaitFor([&] { return host.overlay() != nullptr; }));
    SessionGeneration::bump();
    host.signIn(7);
    QTest::keyClick(host.overlay(), Qt::Key_Escape);
    runTask(std::move(task));
    EXPECT_FALSE(host.seen(QStringLiteral("tuto_seen_42_home")));
    EXPECT_FALSE(host.seen(QStringLiteral("tuto_seen_7_home")));
    EXPECT_FALSE(host.service.isShowing());
}

TEST(TutorialService, ResetAllForgetsOnlyTheSignedInUsersTours)
{
    TourHost host;
    auto& values = host.platform->preferences->values;
    for (const char* key :
         {"tuto_seen_42_home", "tuto_seen_42_ask_zelk", "tuto_seen_7_home", "tuto_seen_420_home"})
        values.insert(QString::fromLatin1(key), true);
    values.insert(QStringLiteral("tutorials_enabled"), false);
    host.service.requestReplay(QStringLiteral("home"));

    runTask(host.service.resetAll());
    EXPECT_FALSE(values.contains(QStringLiteral("tuto_seen_42_home")));
    EXPECT_FALSE(values.contains(QStringLiteral("tuto_seen_42_ask_zelk")));
    EXPECT_TRUE(values.contains(QStringLiteral("tuto_seen_7_home")));
    EXPECT_TRUE(values.contains(QStringLiteral("tuto_seen_420_home")));
    EXPECT_TRUE(values.contains(QStringLiteral("tutorials_enabled")));
    EXPECT_TRUE(host.service.hasReplayRequest(QStringLiteral("home")));
    EXPECT_FALSE(runTask(host.service.isSeen(QStringLiteral("home"))));
}

TEST(TutorialService, OnlyAToursStopBeforeItsEndCountsAsASkip)
{
    TourHost host;
    EXPECT_EQ(host.service.skipCount(), 0);
    EXPECT_TRUE(host.plays(tour(QStringLiteral("home")))); // Escape
    EXPECT_EQ(host.service.skipCount(), 1);

    // Played to its last step: no skip.
    QCoro::Task<void> task = host.service.maybeShow(host.screen, tour(QStringLiteral("budget"), 2));
    ASSERT_TRUE(QTest::qWaitFor([&] { return host.overlay() != nullptr; }, 5000));
    TutorialOverlay* overlay = host.overlay();
    overlay->next();
    ASSERT_TRUE(QTest::qWaitFor([&] { return overlay->index() == 1; }, 5000));
    overlay->next();
    runTask(std::move(task));
    EXPECT_EQ(host.service.skipCount(), 1);
    EXPECT_TRUE(host.seen(QStringLiteral("tuto_seen_42_budget")));
}
