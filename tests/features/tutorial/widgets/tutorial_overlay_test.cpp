/*
 * Drives TutorialOverlay in a real window, as a user would with keys and clicks, and reads back
 * the step index, the card and the spotlight rectangle. OverlayHost supplies the window and two
 * named controls; the step() helper makes steps that find a control by its object name. Most tests
 * open an overlay, wait until it stops moving, act and then compare exact pixels. A closed overlay
 * deletes itself, so tests that close one and look at it again hold it through a QPointer. The
 * placement and measuring functions are also called directly, without an overlay.
 */
#include "features/tutorial/widgets/tutorial_card.h"
#include "features/tutorial/widgets/tutorial_overlay.h"
#include "support/keyboard_probe.h"
#include "support/layer_host.h"
#include "support/run_task.h"
#include "ui/kit/desk_button.h"
#include "ui/kit/desk_keyboard.h"
#include "ui/kit/desktop_layout.h"

#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>

namespace {
// The two titles differ, so a title in the wrong language would be noticed, and the body is
// written as a tap so that the card has something to reword. The padding of 8 pixels on each side
// explains the rectangles expected below.
TutorialStep step(const QString& title, const QString& target = {})
{
    return {.title = {title, title + QStringLiteral(" (en)")},
            .body = {QStringLiteral("Touchez-les pour voir."), QStringLiteral("Tap to see them.")},
            .target = target,
            .padding = 8};
}

// A window with two named controls: one near the top left, one low in the window.
struct OverlayHost : LayerHost {
    // The base class is built first, so its window already exists when these children are created,
    // and it owns them.
    QWidget* top = new QWidget(&window);
    QWidget* low = new QWidget(&window);

    OverlayHost()
    {
        top->setObjectName(QStringLiteral("tuto-test-top"));
        top->setGeometry(20, 40, 100, 30);
        low->setObjectName(QStringLiteral("tuto-test-low"));
        low->setGeometry(500, 700, 120, 40);
        top->show();
        low->show();
    }

    // Returns once the opening movement is over, so a rectangle read straight afterwards is the
    // final one.
    TutorialOverlay* open(QList<TutorialStep> steps)
    {
        TutorialOverlay* overlay = TutorialOverlay::open(&window, std::move(steps), true);
        EXPECT_TRUE(QTest::qWaitFor([&] { return !overlay->isMoving(); }, 5000));
        return overlay;
    }

    // To be called after each action that changes the step, because index, card and hole are
    // compared at rest.
    static void waitSettled(TutorialOverlay* overlay)
    {
        EXPECT_TRUE(QTest::qWaitFor([&] { return !overlay->isMoving(); }, 5000));
    }
};
} // namespace

// Walks three steps in both directions: the first has no way back, the last has no skip, and a
// step without a target has no hole.
TEST(TutorialOverlay, StepsAdvanceGoBackAndFinish)
{
    OverlayHost host;
    TutorialOverlay* overlay = host.open({step(QStringLiteral("Un"), QStringLiteral("tuto-test-top")),
                                          step(QStringLiteral("Deux"), QStringLiteral("tuto-test-low")),
                                          step(QStringLiteral("Trois"))});
    QPointer<TutorialOverlay> alive(overlay);
    // The same card serves all steps, so this pointer can be kept while the tour moves on.
    TutorialCard* card = overlay->card();
    EXPECT_EQ(card->counterText(), QStringLiteral("1 / 3"));
    EXPECT_EQ(card->titleText(), QStringLiteral("Un"));
    EXPECT_EQ(card->bodyText(), QStringLiteral("Cliquez dessus pour voir."));
    EXPECT_TRUE(card->hasSkip());
    EXPECT_FALSE(card->hasPrevious());
    EXPECT_EQ(card->nextLabel(), QStringLiteral("Suivant"));
    // The control at (20, 40), 100 by 30, grown by 8 pixels on each side.
    EXPECT_EQ(overlay->spotlight(), QRectF(12, 32, 116, 46));

    // Going back from the first step does nothing; the index stays at 0.
    QTest::keyClick(overlay, Qt::Key_Left);
    OverlayHost::waitSettled(overlay);
    EXPECT_EQ(overlay->index(), 0);

    QTest::mouseClick(card->nextButton(), Qt::LeftButton);
    OverlayHost::waitSettled(overlay);
    EXPECT_EQ(overlay->index(), 1);
    EXPECT_EQ(card->counterText(), QStringLiteral("2 / 3"));
    EXPECT_TRUE(card->hasPrevious());
    EXPECT_EQ(overlay->spotlight(), QRectF(492, 692, 136, 56));
    // A control in the lower half gets the card above it.
    EXPECT_LE(card->geometry().bottom(), 692 - 14 + 1);

    QTest::keyClick(overlay, Qt::Key_Left);
    OverlayHost::waitSettled(overlay);
    EXPECT_EQ(overlay->index(), 0);
    QTest::keyClick(overlay, Qt::Key_Right);
    OverlayHost::waitSettled(overlay);
    // Return moves on just as the Right key does, here from step 1 to step 2.
    QTest::keyClick(overlay, Qt::Key_Return);
    OverlayHost::waitSettled(overlay);
    EXPECT_EQ(overlay->index(), 2);
    EXPECT_FALSE(card->hasSkip());
    EXPECT_EQ(card->nextLabel(), QStringLiteral("Terminer"));
    EXPECT_FALSE(overlay->spotlight().has_value());

    // On the last step, moving on means closing.
    QTest::keyClick(overlay, Qt::Key_Right);
    EXPECT_TRUE(overlay->isClosing());
    // Closing starts at once, but the deletion needs the event loop, hence the wait.
    EXPECT_TRUE(QTest::qWaitFor([&] { return alive.isNull(); }));
}

TEST(TutorialOverlay, AOneStepTourOffersOnlyDoneAndSkipCloses)
{
    OverlayHost host;
    // Held weakly: a closed overlay deletes itself once its answer is out.
    QPointer<TutorialOverlay> one = host.open({step(QStringLiteral("Seul"))});
    // The only step is both the first and the last, so neither skip nor previous has a purpose.
    EXPECT_FALSE(one->card()->hasSkip());
    EXPECT_FALSE(one->card()->hasPrevious());
    EXPECT_EQ(one->card()->nextLabel(), QStringLiteral("Terminer"));
    QTest::keyClick(one, Qt::Key_Escape);
    EXPECT_TRUE(one->isClosing());

    QPointer<TutorialOverlay> two = host.open({step(QStringLiteral("A")), step(QStringLiteral("B"))});
    // The answer is asked for before the click, while the overlay certainly exists; afterwards it
    // may already be deleted.
    QCoro::Task<QVariant> result = two->result();
    QTest::mouseClick(two->card()->skipButton(), Qt::LeftButton);
    runTask(std::move(result));
    // Depending on timing the overlay is either gone or still closing; the null test has to come
    // first.
    EXPECT_TRUE(!two || two->isClosing());
    EXPECT_TRUE(QTest::qWaitFor([&] { return one.isNull() && two.isNull(); }));
}

TEST(TutorialOverlay, LeavingTheMainViewForTheEntryPagesEndsTheTour)
{
    OverlayHost host;
    // The overlay is opened with the second flag off. Turning that flag on below is what ends the
    // tour, without a key or a click.
    auto* scope = new DesktopLayout(&host.window);
    scope->set(true, false);
    QPointer<TutorialOverlay> overlay = host.open({step(QStringLiteral("A")), step(QStringLiteral("B"))});
    QCoro::Task<QVariant> result = overlay->result();
    scope->set(true, true);
    // Returns only when the overlay gives its answer, so a tour that stayed open would not get
    // past this line.
    runTask(std::move(result));
    EXPECT_TRUE(!overlay || overlay->isClosing());
}

TEST(TutorialOverlay, AMissingTargetIsSkippedUntilItAppears)
{
    OverlayHost host;
    // No widget bears this name yet. The tour opens all the same, with its card and without a
    // hole.
    TutorialOverlay* overlay = host.open({step(QStringLiteral("Absent"), QStringLiteral("tuto-test-later"))});
    EXPECT_FALSE(overlay->spotlight().has_value());
    // Centred over a fully dimmed window.
    EXPECT_NEAR(overlay->card()->geometry().center().x(), host.window.width() / 2, 1);

    auto* later = new QWidget(&host.window);
    later->setObjectName(QStringLiteral("tuto-test-later"));
    later->setGeometry(300, 100, 50, 50);
    later->show();
    // No signal is sent to the overlay: it has to notice the new control by itself, so the test
    // polls for up to three seconds.
    ASSERT_TRUE(QTest::qWaitFor([&] { return overlay->spotlight().has_value(); }, 3000));
    EXPECT_EQ(*overlay->spotlight(), QRectF(292, 92, 66, 66));

    // A hidden control counts as missing, although it still exists under its name.
    later->hide();
    EXPECT_TRUE(QTest::qWaitFor([&] { return !overlay->spotlight().has_value(); }, 3000));
}

TEST(TutorialOverlay, TheSpotlightFollowsItsControlAsItsLayoutMovesIt)
{
    OverlayHost host;
    // The control sits inside a panel so that its place in the window can change without its own
    // geometry changing: (100, 100) plus (10, 10) gives (110, 110), or 102 with the margin.
    auto* panel = new QWidget(&host.window);
    panel->setGeometry(100, 100, 400, 300);
    auto* field = new QWidget(panel);
    field->setObjectName(QStringLiteral("tuto-test-field"));
    field->setGeometry(10, 10, 100, 40);
    panel->show();
    TutorialOverlay* overlay = host.open({step(QStringLiteral("A"), QStringLiteral("tuto-test-field"))});
    ASSERT_EQ(overlay->spotlight(), QRectF(102, 102, 116, 56));

    // At once, not at the next measure: a capture or a frame right after the move shows it.
    const struct {
        const char* name;
        // Each move builds on the one before, so the order of the rows matters: the width of 196
        // set by the second is still expected in the third, where 50 + 200 - 8 gives 242.
        std::function<void()> move;
        QRectF spotlight;
    } cases[] = {
        {"the control moves", [&] { field->move(200, 10); }, QRectF(292, 102, 116, 56)},
        {"the control grows", [&] { field->resize(180, 40); }, QRectF(292, 102, 196, 56)},
        {"its holder moves", [&] { panel->move(50, 300); }, QRectF(242, 302, 196, 56)},
    };
    // There is no waiting and no event processing between the move and the check.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        c.move();
        EXPECT_EQ(overlay->spotlight(), c.spotlight);
    }
}

TEST(TutorialOverlay, TheSpotlightFindsItsControlAgainWhenThePageRebuildsIt)
{
    OverlayHost host;
    // The holder stays while its page is replaced, as when a screen is rebuilt in place.
    auto* holder = new QWidget(&host.window);
    holder->setGeometry(100, 100, 400, 300);
    auto* column = new QVBoxLayout(holder);
    column->setContentsMargins(0, 0, 0, 0);
    // The page as it is built afresh: the control under `above` pixels of other content.
    const auto page = [](int above) {
        // Created without a parent; it gets one when it is put into the column, which is laid out
        // on the holder.
        auto* page = new QWidget;
        auto* layout = new QVBoxLayout(page);
        layout->setContentsMargins(0, 0, 0, 0);
        layout->addSpacing(above);
        auto* control = new QWidget;
        control->setObjectName(QStringLiteral("tuto-test-card"));
        // A fixed size, left alignment and the stretch below keep the control at 120 by 40 however
        // large the page is.
        control->setFixedSize(120, 40);
        layout->addWidget(control, 0, Qt::AlignLeft);
        layout->addStretch(1);
        return page;
    };
    QPointer<QWidget> shown = page(10);
    column->addWidget(shown);
    holder->show();
    TutorialOverlay* overlay = host.open({step(QStringLiteral("A"), QStringLiteral("tuto-test-card"))});
    ASSERT_EQ(overlay->spotlight(), QRectF(92, 102, 136, 56));

    const struct {
        const char* name;
        // With deleteLater() two controls bear the same name for a while, and the overlay must
        // choose the visible one. With a direct delete the old control vanishes before the new
        // page is in.
        std::function<void(QWidget*)> drop;
    } cases[] = {
        {"the old page hidden, deleted later",
         [](QWidget* old) {
             old->hide();
             old->deleteLater();
         }},
        {"the old page deleted at once", [](QWidget* old) { delete old; }},
    };
    int above = 10;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Each new page puts the control 50 pixels lower, so a rectangle left over from the old
        // page cannot pass: the tops expected are 152 and then 202.
        above += 50;
        QWidget* next = page(above);
        // Only takes the page out of the layout; it remains a child of the holder until it is
        // dropped on the next line.
        column->removeWidget(shown);
        c.drop(shown);
        column->insertWidget(0, next);
        next->show();
        shown = next;
        // In the turns of the loop that lay the new page out, long before the next timed measure.
        for (int pass = 0; pass < 3; ++pass)
            QCoreApplication::processEvents();
        EXPECT_EQ(overlay->spotlight(), QRectF(92, 92 + above, 136, 56));
    }
}

// The hole of the first step covers 492 to 628 across and 692 to 748 down.
TEST(TutorialOverlay, OnlyATapInsideTheHoleGoesOn)
{
    OverlayHost host;
    TutorialOverlay* overlay =
        host.open({step(QStringLiteral("A"), QStringLiteral("tuto-test-low")), step(QStringLiteral("B"))});
    QTest::mouseClick(overlay, Qt::LeftButton, {}, QPoint(200, 300));
    // Time for a wrong reaction to show, since there is no event to wait for when nothing should
    // happen.
    QTest::qWait(50);
    EXPECT_EQ(overlay->index(), 0);
    // Inside the hole, so the click moves the tour on instead of being ignored.
    QTest::mouseClick(overlay, Qt::LeftButton, {}, QPoint(560, 720));
    OverlayHost::waitSettled(overlay);
    EXPECT_EQ(overlay->index(), 1);
    // On a centred card step, there is no hole to tap.
    QTest::mouseClick(overlay, Qt::LeftButton, {}, QPoint(500, 400));
    // This is the last step, where moving on would close the overlay, so a click taken for "next"
    // would show here.
    QTest::qWait(50);
    EXPECT_FALSE(overlay->isClosing());
}

TEST(TutorialOverlay, ASpotlightIsClippedToTheWindowPlusFourPixels)
{
    OverlayHost host;
    // Grown by 8 the control would reach 1058 by 848. The window is 1000 by 800, so the hole is
    // cut at 1004 and 804, which leaves 62 by 32.
    host.low->setGeometry(950, 780, 100, 60);
    const std::optional<QRectF> rect =
        TutorialOverlay::measure(step(QString(), QStringLiteral("tuto-test-low")), &host.window);
    ASSERT_TRUE(rect.has_value());
    EXPECT_EQ(*rect, QRectF(942, 772, 62, 32));

    // Wholly to the right of the window: nothing is left after clipping, and the result is empty
    // rather than a rectangle of no size.
    host.low->setGeometry(1100, 100, 50, 50);
    EXPECT_FALSE(TutorialOverlay::measure(step(QString(), QStringLiteral("tuto-test-low")), &host.window));
}

TEST(TutorialOverlay, TheTargetIsScrolledIntoView)
{
    OverlayHost host;
    auto* area = new QScrollArea(&host.window);
    area->setGeometry(300, 0, 400, 400);
    // Far taller than the 400 pixel area, with the control 2000 pixels down, so it is out of view
    // until the overlay scrolls to it.
    auto* content = new QWidget;
    content->resize(380, 3000);
    auto* deep = new QWidget(content);
    deep->setObjectName(QStringLiteral("tuto-test-deep"));
    deep->setGeometry(10, 2000, 100, 40);
    area->setWidget(content);
    area->show();

    // With a viewport of 400 pixels, 360 would be free around the control, which would then stand
    // 126 below the top.
    TutorialOverlay* overlay = host.open({step(QStringLiteral("A"), QStringLiteral("tuto-test-deep"))});
    ASSERT_TRUE(overlay->spotlight().has_value());
    // 35 % of the free height above the control.
    EXPECT_NEAR(deep->mapTo(area->viewport(), QPoint()).y(), 0.35 * (area->viewport()->height() - 40), 1);
}

// Calls the placement function alone, with a window size, a hole and a card height; the card is
// 380 wide in each expected result.
TEST(TutorialOverlay, DesktopCardPlacement)
{
    const QSize window(1280, 820);
    // The gap between hole and card is 14 pixels. Beside a hole the card starts 8 above its top,
    // as in 100 - 8 = 92. Above or below, it is centred on the hole and then kept 16 inside the
    // window: the second row would start at -62 and is moved to 16.
    const struct {
        QRectF spot;
        QRect card;
    } cases[] = {
        // A sidebar entry: the card on its right.
        {QRectF(10, 100, 220, 40), QRect(244, 92, 380, 200)},
        // Right edge past 244: centred under it (upper half).
        {QRectF(10, 100, 235, 40), QRect(16, 154, 380, 200)},
        // Lower half: above it.
        {QRectF(600, 600, 100, 40), QRect(460, 386, 380, 200)},
        // Near the right edge: kept 16 px inside.
        {QRectF(1200, 100, 60, 40), QRect(884, 154, 380, 200)},
    };
    for (const auto& c : cases)
        EXPECT_EQ(TutorialOverlay::desktopCardRect(window, c.spot, 200), c.card) << c.spot.left();
    // Without a hole the card is centred: (1280 - 380) / 2 is 450 and (820 - 200) / 2 is 310.
    EXPECT_EQ(TutorialOverlay::desktopCardRect(window, std::nullopt, 200), QRect(450, 310, 380, 200));

    // The smallest window: a side without room is skipped for the next one.
    const QSize small(960, 640);
    // A side is usable only if the card fits there with its 16 pixel margin. Under the first
    // control the card runs from 411 to 611, within the limit of 624. In the last row it would end
    // at 672, so it goes to the corner at 640 - 16 - 226 = 398 and covers 34 pixels of the
    // control's height.
    const struct {
        const char* name;
        QRectF spot;
        // Varies because the card's height follows its text, and a taller card can lose a side
        // that a shorter one had.
        int height;
        QRect card;
    } tight[] = {
        {"room left below a large control", QRectF(252, 117, 686, 280), 200, QRect(405, 411, 380, 200)},
        {"a tall control with room on its right", QRectF(200, 100, 300, 440), 200, QRect(514, 92, 380, 200)},
        {"a tall control with room on its left", QRectF(600, 100, 300, 440), 200, QRect(206, 92, 380, 200)},
        // No room anywhere: the least of the control covered, at the window's corner below it.
        {"a control as high as the window", QRectF(252, 117, 686, 315), 226, QRect(16, 398, 380, 226)},
    };
    for (const auto& c : tight) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(TutorialOverlay::desktopCardRect(small, c.spot, c.height), c.card);
    }
}

// The card sits beside its control, never over it, at the window's smallest size too.
TEST(TutorialOverlay, TheCardKeepsClearOfItsControl)
{
    OverlayHost host;
    // Done before the tour opens, so the overlay works with the small size from its first step.
    host.window.resize(960, 640);
    auto* control = new QWidget(&host.window);
    control->setObjectName(QStringLiteral("tuto-test-control"));
    control->show();
    TutorialOverlay* overlay = host.open({step(QStringLiteral("A"), QStringLiteral("tuto-test-control"))});
    // Each place leaves room on a different side, and the same open overlay has to move its card
    // from one to the next.
    const QRect places[] = {
        QRect(260, 125, 670, 270), // a balance card in the upper half
        QRect(260, 300, 670, 240), // a block in the lower half
        QRect(208, 108, 284, 424), // a tall column
        QRect(16, 560, 200, 32),   // the last sidebar entry
    };
    for (const QRect& place : places) {
        SCOPED_TRACE(place.top());
        control->setGeometry(place);
        // Waits for the hole to match the new place first; otherwise the card could be compared
        // with the previous one.
        ASSERT_TRUE(
            QTest::qWaitFor([&] { return overlay->spotlight() == QRectF(place).adjusted(-8, -8, 8, 8); }));
        EXPECT_FALSE(QRectF(overlay->card()->geometry()).intersects(*overlay->spotlight()))
            << overlay->card()->geometry().y() << " " << overlay->card()->geometry().height();
    }
}

// When the tour ends, the page under it goes on from its first focus, not
// from the control focused before (the sidebar entry that opened the page).
TEST(TutorialOverlay, TheEndGivesThePageItsFirstFocus)
{
    // Both ways out, finishing the last step and closing early, must hand the focus over in the
    // same manner.
    for (const bool completed : {true, false}) {
        SCOPED_TRACE(completed);
        OverlayHost host;
        auto* sidebarEntry = new QPushButton(QStringLiteral("Espèces"), &host.window);
        auto* page = new QWidget(&host.window);
        DeskKeyboard::markScope(page, false);
        auto* search = new QLineEdit(page);
        page->setGeometry(200, 0, 600, 300);
        sidebarEntry->show();
        page->show();
        host.window.activateWindow();
        // Focus exists only in an active window, so without this the checks on focusWidget() would
        // mean nothing.
        ASSERT_TRUE(QTest::qWaitForWindowActive(&host.window));
        sidebarEntry->setFocus();
        // Opened on the page itself rather than through host.open(), which uses the window: the
        // page is where the focus has to go afterwards.
        TutorialOverlay* overlay = TutorialOverlay::open(page, {step(QStringLiteral("Un"))}, true);
        ASSERT_NE(overlay, nullptr);
        OverlayHost::waitSettled(overlay);
        // The tour has a single step, so next() completes it.
        completed ? overlay->next() : overlay->close();
        // Read without waiting: the focus has to be there as soon as the call returns, even though
        // the overlay may still be closing.
        EXPECT_EQ(QApplication::focusWidget(), search);
    }
}

// A person typing while a tour shows: the first printable key or Backspace
// closes the tour, which is put off, and reaches the page's field with the
// keys after it; a key that types nothing (an arrow, a shortcut) leaves the tour on.
TEST(TutorialOverlay, TypingPutsTheTourOffAndEveryKeyReachesThePagesField)
{
    OverlayHost host;
    auto* page = new QWidget(&host.window);
    DeskKeyboard::markScope(page, false);
    auto* amount = new QLineEdit(page);
    page->setGeometry(200, 0, 600, 300);
    page->show();
    host.window.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&host.window));
    // The field has the focus before the tour starts, and it must have it again once typing ends
    // the tour.
    amount->setFocus();
    KeyboardProbe keys(&host.window);

    const struct {
        const char* name;
        std::function<void()> typeFirst;
        QString typedAfter;
        // The field is never emptied between the rows, so each expected text continues the one
        // before: "25", then "25bonjour", then Backspace and "!" give "25bonjou!".
        QString field;
    } cases[] = {
        {"digits", [&] { keys.type(QStringLiteral("2")); }, QStringLiteral("5"), QStringLiteral("25")},
        {"a word", [&] { keys.type(QStringLiteral("b")); }, QStringLiteral("onjour"),
         QStringLiteral("25bonjour")},
        {"Backspace", [&] { keys.press(Qt::Key_Backspace); }, QStringLiteral("!"),
         QStringLiteral("25bonjou!")},
        {"a space", [&] { keys.type(QStringLiteral(" ")); }, QStringLiteral("x"),
         QStringLiteral("25bonjou! x")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        QPointer<TutorialOverlay> overlay = host.open(
            {step(QStringLiteral("Un"), QStringLiteral("tuto-test-top")), step(QStringLiteral("Deux"))});
        ASSERT_NE(overlay, nullptr);
        // Keys go to the widget with the focus, so typing before the overlay has it would test the
        // field alone.
        ASSERT_TRUE(keys.waitFocusInside(overlay)) << KeyboardProbe::focusName();
        QCoro::Task<QVariant> result = overlay->result();
        keys.press(Qt::Key_Down);
        // If Ctrl+A reached the field it would select its text, and the next letter would replace
        // "25" instead of following it.
        keys.press(Qt::Key_A, Qt::ControlModifier);
        EXPECT_FALSE(overlay->isClosing()) << "a key that types nothing";
        c.typeFirst();
        EXPECT_TRUE(!overlay || overlay->isClosing());
        // Typing has its own ending, so the caller can tell a tour that was put off from one that
        // ended in another way.
        EXPECT_EQ(TutorialOverlay::endingOf(runTask(std::move(result))), TutorialOverlay::Ending::putOff);
        EXPECT_EQ(QApplication::focusWidget(), amount);
        // The rest is typed straight after the key that closed the tour, so a letter lost or
        // swapped in the handover shows in the final text.
        keys.type(c.typedAfter);
        EXPECT_EQ(amount->text(), c.field);
    }
}
