/*
 * Checks when the tutorial service plays a tour and when it records the tour as seen. A tour
 * starts as a task that waits, may put an overlay on the window and ends when that overlay closes;
 * tests hold the task, act while it runs, then finish it with runTask(). The outcome is read from
 * the stored preferences under "tuto_seen_", the user id and the tour id. Each test builds its own
 * host, so seen flags, replay requests and the skip count start afresh.
 */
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

    // Hides the base version and gives it Escape as the way to end the tour. The service must
    // report a tour as showing while the overlay is up and no longer once it has closed.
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

    // Reads the store directly rather than asking the service. A missing key reads as false, so
    // false covers both unseen and never written.
    bool seen(const QString& key) const { return platform->preferences->values.value(key).toBool(); }

    // A field of the screen that has the focus, as a page's first field has it.
    QLineEdit* focusedField()
    {
        auto* field = new QLineEdit(screen);
        field->show();
        // The field can only get the focus in an active window, so the window is activated first.
        QApplication::setActiveWindow(&window);
        field->setFocus();
        EXPECT_TRUE(QTest::qWaitFor([&] { return field->hasFocus(); }));
        return field;
    }
};

// Two steps by default, so a tour closed at once has not reached its end.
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
    // The user id is part of the key, which is why user 7 below gets the same tour again.
    EXPECT_TRUE(host.seen(QStringLiteral("tuto_seen_42_home")));
    EXPECT_FALSE(host.plays(tour(QStringLiteral("home"))));

    host.signIn(7);
    EXPECT_TRUE(host.plays(tour(QStringLiteral("home"))));
    EXPECT_TRUE(host.seen(QStringLiteral("tuto_seen_7_home")));
    EXPECT_FALSE(host.plays(tour(QStringLiteral("home"))));

    // With no user id stored, the flag goes under user 0.
    host.platform->secureStorage->values.remove(QStringLiteral("user_id"));
    EXPECT_TRUE(host.plays(tour(QStringLiteral("home"))));
    EXPECT_TRUE(host.seen(QStringLiteral("tuto_seen_0_home")));
}

TEST(TutorialService, AReplayRequestPlaysASeenTourOnce)
{
    TourHost host;
    // Written straight into the store, so the tour counts as seen without having played.
    host.platform->preferences->values.insert(QStringLiteral("tuto_seen_42_home"), true);
    host.service.requestReplay(QStringLiteral("home"));
    EXPECT_TRUE(host.plays(tour(QStringLiteral("home"))));
    // Playing uses the request up, so the next call finds a seen tour and no reason to replay it.
    EXPECT_FALSE(host.service.hasReplayRequest(QStringLiteral("home")));
    EXPECT_FALSE(host.plays(tour(QStringLiteral("home"))));
}

TEST(TutorialService, SwitchedOffOnlyReplaysPlay)
{
    TourHost host;
    host.service.setEnabled(false);
    // Compared as a QVariant, since toBool() would also give false for a missing key.
    EXPECT_EQ(host.platform->preferences->values.value(QStringLiteral("tutorials_enabled")), QVariant(false));
    EXPECT_FALSE(host.plays(tour(QStringLiteral("budget"))));
    // A tour held back by the switch is not marked as seen.
    EXPECT_FALSE(host.seen(QStringLiteral("tuto_seen_42_budget")));
    host.service.requestReplay(QStringLiteral("budget"));
    EXPECT_TRUE(host.plays(tour(QStringLiteral("budget"))));
}

TEST(TutorialService, ATourAskedForWhileAnotherPlaysIsDroppedAndKeepsItsReplay)
{
    TourHost host;
    // The task is kept in a variable so that the first tour stays on screen during the rest of the
    // test.
    QCoro::Task<void> first = host.service.show(host.screen, tour(QStringLiteral("home")));
    ASSERT_TRUE(QTest::qWaitFor([&] { return host.overlay() != nullptr; }));
    host.service.requestReplay(QStringLiteral("goals"));
    QCoro::Task<void> second = host.service.maybeShow(host.screen, tour(QStringLiteral("goals")));
    // Ready at once: the second tour is dropped without waiting for its delay or for the first
    // tour to end.
    EXPECT_TRUE(second.isReady());
    EXPECT_TRUE(host.service.hasReplayRequest(QStringLiteral("goals")));
    EXPECT_EQ(ModalLayer::openOn(&host.window).size(), 1);

    QTest::keyClick(host.overlay(), Qt::Key_Escape);
    runTask(std::move(first));
    EXPECT_TRUE(host.seen(QStringLiteral("tuto_seen_42_home")));
    // The dropped tour stays unseen and keeps its request, so a later visit can still play it.
    EXPECT_FALSE(host.seen(QStringLiteral("tuto_seen_42_goals")));
}

TEST(TutorialService, NothingPlaysForAScreenThatLeftOrATourWithNoDesktopSteps)
{
    TourHost host;
    TutorialTour mobile = tour(QStringLiteral("planning"));
    for (TutorialStep& s : mobile.steps)
        s.mobileOnly = true;
    // The host's layout is a desktop one, so with every step marked mobileOnly there is nothing to
    // play.
    EXPECT_FALSE(host.plays(mobile));
    EXPECT_FALSE(host.seen(QStringLiteral("tuto_seen_42_planning")));

    // Much longer than the host's usual 10 ms, so the screen is deleted while the tour is still
    // waiting.
    host.service.setShowDelay(200ms);
    QCoro::Task<void> task = host.service.maybeShow(host.screen, tour(QStringLiteral("home")));
    delete host.screen;
    runTask(std::move(task));
    // overlay() looks at the window, not at the screen, so it still works after the deletion.
    EXPECT_EQ(host.overlay(), nullptr);
    EXPECT_FALSE(host.seen(QStringLiteral("tuto_seen_42_home")));
}

// The page goes while the tour reads who is signed in (a keyring over D-Bus
// takes its time): the tour never showed, so it stays unseen for the next visit.
TEST(TutorialService, ATourWhosePageWentBeforeItShowedStaysUnseen)
{
    for (const bool closed : {true, false}) {
        SCOPED_TRACE(closed ? "closed" : "hidden");
        TourHost host;
        // Slows the read of the user id, which leaves time for the page to go before the overlay
        // could come.
        host.platform->secureStorage->readDelayMs = 50;
        QCoro::Task<void> task = host.service.show(host.screen, tour(QStringLiteral("home")));
        // The service counts as showing from the call on, before any overlay is up. This is the
        // moment the test needs.
        ASSERT_TRUE(host.service.isShowing());
        if (closed)
            delete host.screen;
        else
            host.screen->hide();
        ASSERT_TRUE(QTest::qWaitFor([&] { return task.isReady() || host.overlay(); }, 5000));
        // Noted before the overlay is closed. If one did come, it has to be closed, or runTask()
        // would wait for a tour that nobody ends.
        const bool shown = host.overlay() != nullptr;
        if (shown)
            QTest::keyClick(host.overlay(), Qt::Key_Escape);
        runTask(std::move(task));
        EXPECT_FALSE(shown);
        EXPECT_FALSE(host.service.isShowing());
        EXPECT_FALSE(host.seen(QStringLiteral("tuto_seen_42_home")));
    }
}

// A key pressed on the page before the tour comes (a search typed right after
// Ctrl+F) keeps the tour away: every key stays the field's, and the tour plays
// at the next visit. A replay the user asked for plays all the same.
TEST(TutorialService, AKeyPressedBeforeTheTourComesPutsItOffToTheNextVisit)
{
    TourHost host;
    QLineEdit* field = host.focusedField();

    // Starts the tour, types into the field during the delay, and tells whether the overlay came
    // up all the same.
    const auto typedDuringTheWait = [&](const QString& text) {
        QCoro::Task<void> task = host.service.maybeShow(host.screen, tour(QStringLiteral("search")));
        QTest::keyClicks(field, text);
        const auto settled = [&] { return host.overlay() || task.isReady(); };
        // The tour has settled when it is on screen or its task is over. If neither happens in
        // five seconds the test fails, but the focus is dropped and the wait repeated, so that the
        // task can still finish.
        if (!QTest::qWaitFor(settled, 5000)) {
            ADD_FAILURE() << "the tour neither came nor gave up";
            field->clearFocus();
            EXPECT_TRUE(QTest::qWaitFor(settled, 5000));
        }
        const bool shown = host.overlay() != nullptr;
        if (shown)
            QTest::keyClick(host.overlay(), Qt::Key_Escape);
        runTask(std::move(task));
        return shown;
    };
    EXPECT_FALSE(typedDuringTheWait(QStringLiteral("march")));
    // Typed after the tour gave up. The é is sent with its key and its text spelled out, and
    // completes "march" to "marché": no letter was lost on the way.
    QTest::sendKeyEvent(QTest::Click, field, Qt::Key_Eacute, QStringLiteral("é"), Qt::NoModifier);
    EXPECT_EQ(field->text(), QStringLiteral("marché"));
    EXPECT_FALSE(host.seen(QStringLiteral("tuto_seen_42_search")));

    // The next visit, with no key pressed: the tour plays and is seen.
    EXPECT_TRUE(host.plays(tour(QStringLiteral("search"))));
    EXPECT_TRUE(host.seen(QStringLiteral("tuto_seen_42_search")));

    // The tour is seen by now and a key is pressed during the wait; the request outweighs both.
    host.service.requestReplay(QStringLiteral("search"));
    EXPECT_TRUE(typedDuringTheWait(QStringLiteral(" taxi")));
}

// A key typed while the tour shows puts it off: the tour stays unseen and
// plays at the next visit, where a tour closed otherwise is seen.
TEST(TutorialService, ATourTypedThroughStaysUnseenUntilTheNextVisit)
{
    TourHost host;
    QLineEdit* field = host.focusedField();

    QCoro::Task<void> task = host.service.maybeShow(host.screen, tour(QStringLiteral("add_expense")));
    ASSERT_TRUE(QTest::qWaitFor([&] { return host.overlay() != nullptr; }, 5000));
    // Sent to whatever has the focus, as real typing would be, and not to the field itself.
    QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("2"));
    if (!QTest::qWaitFor([&] { return task.isReady(); }, 5000)) {
        ADD_FAILURE() << "the tour stayed on";
        QTest::keyClick(host.overlay(), Qt::Key_Escape);
    }
    runTask(std::move(task));
    QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("5"));
    // The "2" typed over the tour and the "5" typed after it both arrive, in order: the key that
    // closes the tour is passed on, and the focus is back in the field.
    EXPECT_EQ(field->text(), QStringLiteral("25"));
    EXPECT_FALSE(host.service.isShowing());
    EXPECT_FALSE(host.seen(QStringLiteral("tuto_seen_42_add_expense")));

    EXPECT_TRUE(host.plays(tour(QStringLiteral("add_expense"))));
    EXPECT_TRUE(host.seen(QStringLiteral("tuto_seen_42_add_expense")));
}

TEST(TutorialService, AFieldFocusedWhenThePageOpensDoesNotHoldTheTourBack)
{
    TourHost host;
    // Same start as in the tests with typing, but no key is pressed: the focus alone must not
    // count as typing.
    host.focusedField();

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
    // Ends the session of user 42 while the tour is still up, and user 7 signs in before it
    // closes.
    SessionGeneration::bump();
    host.signIn(7);
    QTest::keyClick(host.overlay(), Qt::Key_Escape);
    runTask(std::move(task));
    EXPECT_FALSE(host.seen(QStringLiteral("tuto_seen_42_home")));
    // Neither user gets the flag: the session of 42 is over, and 7 was not the one the tour was
    // shown to.
    EXPECT_FALSE(host.seen(QStringLiteral("tuto_seen_7_home")));
    EXPECT_FALSE(host.service.isShowing());
}

TEST(TutorialService, ResetAllForgetsOnlyTheSignedInUsersTours)
{
    TourHost host;
    // A reference to the live store, so the checks below see what the service removes.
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
    // "tuto_seen_42" also begins "tuto_seen_420_home", so the underscore after the user id has to
    // be part of the match.
    EXPECT_TRUE(values.contains(QStringLiteral("tuto_seen_420_home")));
    EXPECT_TRUE(values.contains(QStringLiteral("tutorials_enabled")));
    // The reset clears the stored flags but leaves a pending replay request alone.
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
    // The second step must be showing before next() is called again, as that call is meant to end
    // the tour from its last step.
    ASSERT_TRUE(QTest::qWaitFor([&] { return overlay->index() == 1; }, 5000));
    overlay->next();
    runTask(std::move(task));
    // Still 1, from the Escape above: a tour played to its end is marked as seen without adding a
    // skip.
    EXPECT_EQ(host.service.skipCount(), 1);
    EXPECT_TRUE(host.seen(QStringLiteral("tuto_seen_42_budget")));
}
