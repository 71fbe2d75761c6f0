/*
 * Tests the modal sheet: its size, the ways to close it, its result, its animation and its
 * keyboard focus. A typical test creates a Window, calls showZelkSheet with a function that builds
 * the content, and finds the sheet through Window::sheet(). It then closes the sheet and reads the
 * value from the task. Opening and building are done by the time showZelkSheet returns, and the
 * tests rely on that when they use the sheet or a button inside it straight away.
 */
#include "support/run_task.h"
#include "ui/kit/desk_glass.h"
#include "ui/kit/desk_icon_button.h"
#include "ui/kit/desk_page.h"
#include "ui/kit/desk_plain_icon_button.h"
#include "ui/kit/desk_window_header.h"
#include "ui/kit/desktop_layout.h"
#include "ui/theme/motion.h"
#include "ui/widgets/zelk_sheet.h"

#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QVBoxLayout>
#include <cmath>
#include <gtest/gtest.h>
#include <limits>

namespace {
// Declared first in a test, it is destroyed last, so the motion setting holds until the window is
// gone. It leaves motion switched on, whatever was set before.
struct MotionGuard {
    explicit MotionGuard(bool reduced) { Motion::setReduced(reduced); }
    ~MotionGuard() { Motion::setReduced(false); }
};

// A window with a button that opens sheets, as a screen would.
struct Window {
    QWidget window;
    // The window is declared before the button because the button needs it as its parent, which
    // also deletes it.
    QPushButton* opener = new QPushButton(QStringLiteral("open"), &window);
    explicit Window(QSize size = {1200, 900})
    {
        window.resize(size);
        window.show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(&window));
    }
    ZelkSheet* sheet() const
    {
        const QList<ModalLayer*> layers = ModalLayer::openOn(&window);
        // The last layer is the topmost. The result is null when nothing is open or when the top
        // layer is not a sheet.
        return layers.isEmpty() ? nullptr : qobject_cast<ZelkSheet*>(layers.last());
    }
};

// Sheet content of a fixed natural height that can close itself with a value.
QWidget* content(int height, QPushButton** done = nullptr)
{
    auto* page = new QWidget;
    auto* layout = new QVBoxLayout(page);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(deskWindowHeader(QStringLiteral("Choisir un portefeuille")));
    auto* button = new QPushButton(QStringLiteral("Cash"));
    button->setObjectName(QStringLiteral("choice"));
    // The button finds its navigator by itself, so the content needs no pointer to the sheet that
    // holds it. The integer 42 travels as a variant and comes out of the task as the result.
    QObject::connect(button, &QPushButton::clicked, button,
                     [button] { PageNavigator::of(button)->pop(QVariant::fromValue(42)); });
    layout->addWidget(button);
    layout->addStretch(1);
    // Equal minimum and maximum heights fix the natural height, so the panel sizes expected by the
    // tests are exact.
    page->setMinimumHeight(height);
    page->setMaximumHeight(height);
    if (done)
        *done = button;
    return page;
}
// The task is taken by value and so lives in the coroutine, while the two pointers must outlive
// it. The flag is set after the result, so a caller that sees it can read the result.
QCoro::Task<void> awaitInto(QCoro::Task<std::optional<int>> task, std::optional<int>* result, bool* done)
{
    *result = co_await std::move(task);
    *done = true;
}
} // namespace

TEST(ZelkSheet, WidthAndHeightCapFollowTheWindow)
{
    // Widths are held between 320 and 760. An infinite width counts as none given and yields the
    // default 560, not the upper limit.
    EXPECT_EQ(ZelkSheet::widthFor(std::nullopt), 560);
    EXPECT_EQ(ZelkSheet::widthFor(1000), 760);
    EXPECT_EQ(ZelkSheet::widthFor(200), 320);
    EXPECT_EQ(ZelkSheet::widthFor(620), 620);
    EXPECT_EQ(ZelkSheet::widthFor(std::numeric_limits<qreal>::infinity()), 560);
    // The cap is 0.86 of the window's height, held between 320 and 900: 1200 would give 1032, 400
    // gives 344 and 300 would give 258.
    EXPECT_EQ(ZelkSheet::heightCapFor(1200), 900);
    EXPECT_EQ(ZelkSheet::heightCapFor(400), 344);
    EXPECT_EQ(ZelkSheet::heightCapFor(300), 320);
}

TEST(ZelkSheet, PanelIsAsTallAsItsContentOrTheCapWhenAskedForFullHeight)
{
    MotionGuard motion(true);
    Window w;
    // A finite height, even one far too large, asks for the full cap, so 200 px of content gets a
    // 774 px panel. An infinite one leaves the height to the content, as in the last case.
    const struct {
        ZelkSheetConstraints constraints;
        int contentHeight;
        QSize panel;
    } cases[] = {
        {{}, 300, {560, 300}},
        {{}, 2000, {560, 774}}, // never taller than 0.86 × 900
        {{420, 9999}, 200, {420, 774}},
        {{520, std::numeric_limits<qreal>::infinity()}, 250, {520, 250}},
    };
    for (const auto& c : cases) {
        auto task = showZelkSheet<int>([&] { return content(c.contentHeight); }, w.opener, c.constraints);
        ZelkSheet* sheet = w.sheet();
        ASSERT_NE(sheet, nullptr);
        EXPECT_EQ(sheet->glass()->size(), c.panel);
        // Centred over the whole window, which it covers.
        EXPECT_EQ(sheet->geometry(), w.window.rect());
        EXPECT_EQ(sheet->glass()->geometry().center(), w.window.rect().center());
        // Closing without a value is what gives the empty result checked next.
        sheet->pop();
        EXPECT_EQ(runTask(std::move(task)), std::nullopt);
    }
}

TEST(ZelkSheet, DismissalGivesNothingAndAClosingValueComesBackAsIs)
{
    MotionGuard motion(true);
    Window w;
    enum class How { Barrier, Escape, CloseButton, Choice };
    for (How how : {How::Barrier, How::Escape, How::CloseButton, How::Choice}) {
        QPushButton* choice = nullptr;
        auto task = showZelkSheet<int>([&] { return content(240, &choice); }, w.opener);
        ZelkSheet* sheet = w.sheet();
        ASSERT_NE(sheet, nullptr);
        switch (how) {
        case How::Barrier:
            // The 560 × 240 panel is centred in 1200 × 900 and starts at (320, 330), so this point
            // is on the barrier around it.
            QTest::mouseClick(sheet, Qt::LeftButton, {}, QPoint(10, 10));
            break;
        case How::Escape:
            // The key goes to whatever has the focus, as real typing would, and must still reach
            // the sheet.
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
            break;
        case How::CloseButton:
            QTest::mouseClick(sheet->content()->findChild<DeskWindowHeader*>()->closeButton(),
                              Qt::LeftButton);
            break;
        case How::Choice:
            QTest::mouseClick(choice, Qt::LeftButton);
            break;
        }
        const std::optional<int> result = runTask(std::move(task));
        EXPECT_EQ(result, how == How::Choice ? std::optional<int>(42) : std::nullopt) << int(how);
        // With reduced motion there is no exit to wait for: the layer is gone once the result is
        // in.
        EXPECT_EQ(w.sheet(), nullptr);
    }
}

TEST(ZelkSheet, ClickInsideThePanelKeepsItOpenAndAGuardCanRefuseDismissal)
{
    MotionGuard motion(true);
    Window w;
    auto task = showZelkSheet<int>([] { return content(240); }, w.opener);
    ZelkSheet* sheet = w.sheet();
    // This is about 200 px down the 240 px panel, in the stretch below the button, so nothing
    // there reacts to the click.
    QTest::mouseClick(sheet, Qt::LeftButton, {}, sheet->glass()->geometry().center() + QPoint(0, 80));
    EXPECT_FALSE(sheet->isClosing());
    bool busy = true;
    // The guard is asked again at each attempt and sees the variable by reference, so clearing the
    // flag below is enough to let Escape through.
    sheet->setPopGuard([&] { return !busy; });
    QTest::mouseClick(sheet, Qt::LeftButton, {}, QPoint(5, 5));
    QTest::keyClick(sheet, Qt::Key_Escape);
    EXPECT_FALSE(sheet->isClosing());
    busy = false;
    QTest::keyClick(sheet, Qt::Key_Escape);
    EXPECT_EQ(runTask(std::move(task)), std::nullopt);
}

TEST(ZelkSheet, ResultArrivesAtOnceWhileTheExitStillPlays)
{
    MotionGuard motion(false);
    Window w;
    QPushButton* choice = nullptr;
    auto task = showZelkSheet<int>([&] { return content(240, &choice); }, w.opener);
    // The guarded pointer becomes null when the sheet is deleted, which is how the end of the exit
    // is noticed further down.
    QPointer<ZelkSheet> sheet = w.sheet();
    // The entrance has to finish first, so that the click meets a sheet at rest with its progress
    // at 1.
    QTest::qWait(ZelkSheet::kDurationMs + 100);
    ASSERT_TRUE(sheet->glass()->isVisible());
    EXPECT_DOUBLE_EQ(sheet->progress(), 1.0);
    std::optional<int> result;
    bool done = false;
    // Waiting starts before the click, so the flag shows when an opener that awaits the sheet
    // would really resume.
    auto waiter = awaitInto(std::move(task), &result, &done);
    QTest::mouseClick(choice, Qt::LeftButton);
    // The opener resumes on the next turn of the event loop, long before the exit ends.
    EXPECT_TRUE(QTest::qWaitFor([&] { return done; }, 100));
    EXPECT_EQ(result, 42);
    ASSERT_TRUE(sheet);
    // The result is already there while the sheet is still on screen, so the opener must not take
    // a result as a sign that the sheet is gone.
    EXPECT_TRUE(sheet->isVisible());
    EXPECT_TRUE(QTest::qWaitFor([&] { return !sheet; }, 2000));
    runTask(std::move(waiter));
}

TEST(ZelkSheet, KeyboardStaysInsideTheSheet)
{
    MotionGuard motion(true);
    Window w;
    // A field outside the sheet gives the focus somewhere to escape to.
    auto* behind = new QLineEdit(&w.window);
    behind->show();
    auto task = showZelkSheet<int>(
        [] {
            auto* page = new QWidget;
            auto* layout = new QVBoxLayout(page);
            layout->addWidget(new QLineEdit);
            layout->addWidget(new QLineEdit);
            return page;
        },
        w.opener);
    ZelkSheet* sheet = w.sheet();
    // Six presses are more than the two fields in the sheet, so the focus has to wrap round inside
    // it.
    for (int i = 0; i < 6; ++i) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        ASSERT_TRUE(sheet->isAncestorOf(QApplication::focusWidget())) << i;
    }
    sheet->pop();
    runTask(std::move(task));
}

TEST(ZelkSheet, OpensInsideTheDesktopLayoutScopeSoPagesSeeIt)
{
    MotionGuard motion(true);
    Window w;
    auto* frame = new QWidget(&w.window);
    frame->setGeometry(w.window.rect());
    auto* scope = new DesktopLayout(frame);
    scope->set(true, false);
    auto* screen = new QPushButton(frame);
    frame->show();
    DeskPage* page = nullptr;
    // The opener sits inside the frame, and the sheet opens on that frame and not on the outer
    // window. The page thus ends up below the layout scope and can find it among its ancestors.
    auto task = showZelkSheet<int>(
        [&] {
            page = new DeskPage({.title = QStringLiteral("Modèles")});
            return page;
        },
        screen);
    ASSERT_EQ(ModalLayer::openOn(frame).size(), 1);
    EXPECT_TRUE(DesktopLayout::of(page));
    // A page in a sheet can go back: its back arrow closes the sheet.
    ASSERT_TRUE(page->backButton()->isVisible());
    // The arrow takes the same way out as a dismissal, so the task ends without a value.
    QTest::mouseClick(page->backButton(), Qt::LeftButton);
    EXPECT_EQ(runTask(std::move(task)), std::nullopt);
}
