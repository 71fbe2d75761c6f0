// Lists scroll with a mouse drag and show no scroll bar; a drag never ends as
// a click on the row it started from, and a drag in a text field still selects.
#include "ui/kit/drag_scrolling.h"

#include <QApplication>
#include <QLineEdit>
#include <QListWidget>
#include <QMouseEvent>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QTest>
#include <QVBoxLayout>
#include <gtest/gtest.h>

namespace {
// A window with one scroll area holding a text field and 40 buttons, and a count of the clicks
// that get through. The window is declared first because members are initialised in order and the
// area takes it as parent.
struct DragScroll : testing::Test {
    QWidget window;
    QScrollArea* area = new QScrollArea(&window);
    QList<QPushButton*> rows;
    QLineEdit* field = nullptr;
    int clicks = 0;

    void SetUp() override
    {
        // This runs before each test, so installing must bear being repeated in one process.
        DragScrolling::install();
        auto* content = new QWidget;
        auto* column = new QVBoxLayout(content);
        field = new QLineEdit(QStringLiteral("Courses du samedi"));
        column->addWidget(field);
        for (int i = 0; i < 40; ++i) {
            auto* row = new QPushButton(QStringLiteral("Row %1").arg(i));
            // Forty rows of 40 px need at least 1600 px in an area 400 px tall, which leaves
            // plenty to scroll whatever the spacing.
            row->setFixedHeight(40);
            QObject::connect(row, &QPushButton::clicked, [this] { ++clicks; });
            rows.append(row);
            column->addWidget(row);
        }
        area->setWidget(content);
        area->setWidgetResizable(true);
        // Asks for the opposite of what the first test expects, so that test proves the policy was
        // overridden and not just left at a default.
        area->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
        area->setGeometry(0, 0, 300, 400);
        window.resize(300, 400);
        window.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    }

    // Presses at `from` in `target`, moves by `by` in steps, and releases; the
    // pointer moves on the screen while the content under it moves.
    void drag(QWidget* target, QPoint from, QPoint by)
    {
        const QPoint start = target->mapToGlobal(from);
        const auto send = [target](QEvent::Type type, QPoint global, Qt::MouseButton button,
                                   Qt::MouseButtons buttons) {
            // The local position is worked out again for each event: once the list scrolls, the
            // target has moved under a pointer whose global position is fixed by the drag.
            QMouseEvent event(type, target->mapFromGlobal(global), global, button, buttons, {});
            QApplication::sendEvent(target, &event);
        };
        send(QEvent::MouseButtonPress, start, Qt::LeftButton, Qt::LeftButton);
        // A drag of -120 goes through -30, -60, -90 and -120. The last move is already at the
        // release point, so the release adds no distance.
        for (int step = 1; step <= 4; ++step)
            send(QEvent::MouseMove, start + by * step / 4, Qt::NoButton, Qt::LeftButton);
        send(QEvent::MouseButtonRelease, start + by, Qt::LeftButton, Qt::NoButton);
    }
};
} // namespace

TEST_F(DragScroll, ADragScrollsTheListWithoutClickingTheRowItStartedOn)
{
    EXPECT_FALSE(area->verticalScrollBar()->isVisible());
    EXPECT_EQ(area->verticalScrollBarPolicy(), Qt::ScrollBarAlwaysOff);
    ASSERT_GT(area->verticalScrollBar()->maximum(), 200);

    drag(rows[5], QPoint(50, 20), QPoint(0, -120));
    // The content follows the pointer pixel for pixel, and the distance covered before the drag
    // was recognised is not lost: 120 px up gives a value of 120.
    EXPECT_EQ(area->verticalScrollBar()->value(), 120);
    EXPECT_EQ(clicks, 0);
    // The press had put the button down, and it must come up again without emitting clicked.
    EXPECT_FALSE(rows[5]->isDown());

    // Back down; a drag cannot go past the top.
    drag(rows[8], QPoint(50, 20), QPoint(0, 300));
    // 120 - 300 would be -180; the scroll bar stops at its minimum of 0.
    EXPECT_EQ(area->verticalScrollBar()->value(), 0);
    EXPECT_EQ(clicks, 0);

    // A press and release in place is still a click.
    QTest::mouseClick(rows[2], Qt::LeftButton);
    EXPECT_EQ(clicks, 1);

    // The wheel and the keyboard keep scrolling.
    QWheelEvent wheel(QPointF(50, 50), area->viewport()->mapToGlobal(QPointF(50, 50)), QPoint(),
                      QPoint(0, -120), Qt::NoButton, {}, Qt::NoScrollPhase, false);
    // An angle delta of -120 is one notch of a usual wheel, turned towards the user, so the value
    // grows from 0.
    QApplication::sendEvent(area->viewport(), &wheel);
    EXPECT_GT(area->verticalScrollBar()->value(), 0);
    const int afterWheel = area->verticalScrollBar()->value();
    area->setFocus();
    QTest::keyClick(area, Qt::Key_PageDown);
    EXPECT_GT(area->verticalScrollBar()->value(), afterWheel);
}

TEST_F(DragScroll, ADragInATextFieldSelectsItsText)
{
    // With a distance of zero this is a press and a release in place, which leaves the field with
    // no text selected before the real drag.
    drag(field, QPoint(4, field->height() / 2), QPoint(0, 0));
    QTest::mousePress(field, Qt::LeftButton, {}, QPoint(4, field->height() / 2));
    const QPoint end(field->width() - 4, field->height() / 2 + 30);
    // Built by hand so that the move carries the held left button; a line edit extends its
    // selection on a move only while that button is down.
    QMouseEvent move(QEvent::MouseMove, end, field->mapToGlobal(end), Qt::NoButton, Qt::LeftButton, {});
    QApplication::sendEvent(field, &move);
    QTest::mouseRelease(field, Qt::LeftButton, {}, end);
    EXPECT_EQ(area->verticalScrollBar()->value(), 0);
    EXPECT_FALSE(field->selectedText().isEmpty());
}

TEST_F(DragScroll, ASidewaysDragOverAListThatScrollsUpAndDownStaysTheListsOwn)
{
    // Created after install() ran in SetUp, so scrollables that appear later must be handled too.
    // It is raised over the fixture's area and has the same size.
    auto* list = new QListWidget(&window);
    for (int i = 0; i < 60; ++i)
        list->addItem(QStringLiteral("Opération %1").arg(i));
    list->setGeometry(0, 0, 300, 400);
    list->show();
    list->raise();
    // An item view lays out its items late, and its scroll range stays 0 until then; dragging
    // earlier would prove nothing.
    ASSERT_TRUE(QTest::qWaitFor([&] { return list->verticalScrollBar()->maximum() > 0; }, 2000));
    EXPECT_FALSE(list->verticalScrollBar()->isVisible());
    // 150 px sideways against 8 px down: the main direction is one this list does not scroll in.
    drag(list->viewport(), QPoint(250, 100), QPoint(-150, 8));
    EXPECT_EQ(list->verticalScrollBar()->value(), 0);
    // The same list does follow an upright drag, so the check above does not pass merely because
    // dragging is dead here.
    drag(list->viewport(), QPoint(100, 300), QPoint(0, -200));
    EXPECT_GT(list->verticalScrollBar()->value(), 0);
}
