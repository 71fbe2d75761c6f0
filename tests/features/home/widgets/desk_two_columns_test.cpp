// The dashboard's two columns inside a scrolling page: the arrangement follows
// the width, and a narrowed window gets the stacked height in one layout pass.
#include "features/home/widgets/desk_two_columns.h"

#include <QApplication>
#include <QScrollArea>
#include <QTest>
#include <QVBoxLayout>
#include <gtest/gtest.h>

namespace {
QWidget* block(int minWidth, int height)
{
    auto* w = new QWidget;
    w->setMinimumSize(minWidth, height);
    return w;
}

struct Page {
    QScrollArea area;
    QWidget* first;
    QWidget* second;
    DeskTwoColumns* columns;

    Page(int firstMin, int secondMin, bool stretch)
        : first(block(firstMin, 300)), second(block(secondMin, 200)),
          columns(new DeskTwoColumns(first, second, stretch))
    {
        auto* body = new QWidget;
        auto* column = new QVBoxLayout(body);
        column->setContentsMargins(0, 0, 0, 0);
        column->addWidget(columns);
        column->addStretch(1);
        area.setWidgetResizable(true);
        area.setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        area.setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff); // the whole width for the columns
        area.setFrameShape(QFrame::NoFrame);
        area.setWidget(body);
    }

    // Resizes and runs the posted layout requests once, as a single turn of the event loop would.
    void resize(int width)
    {
        area.resize(width, 400);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
    }
};
} // namespace

TEST(DeskTwoColumns, ArrangementFollowsTheWidth)
{
    const struct {
        int width;
        int firstMin;
        int secondMin;
        bool side;
    } cases[] = {{1000, 300, 300, true},
                 {880, 300, 300, true},
                 {879, 300, 300, false},
                 // Wide enough, but the two minimums do not fit side by side.
                 {1000, 600, 400, false}};
    for (const auto& c : cases) {
        Page page(c.firstMin, c.secondMin, true);
        page.area.show();
        page.resize(c.width);
        EXPECT_EQ(page.columns->isSideBySide(), c.side) << c.width << " " << c.firstMin;
        if (c.side) {
            EXPECT_EQ(page.first->y(), page.second->y());
            EXPECT_GE(page.first->width(), c.firstMin);
            EXPECT_GE(page.second->width(), c.secondMin);
        } else {
            EXPECT_EQ(page.second->y(), page.first->y() + page.first->height() + DeskTwoColumns::kGap);
            EXPECT_EQ(page.first->width(), page.columns->width());
        }
        EXPECT_LE(page.columns->width(), page.area.viewport()->width()) << "never wider than the page";
    }
}

TEST(DeskTwoColumns, NarrowedPageScrollsTheStackInOnePass)
{
    for (const bool stretch : {true, false}) {
        Page page(300, 300, stretch);
        page.area.show();
        page.resize(1100);
        ASSERT_TRUE(page.columns->isSideBySide());
        page.resize(700);
        EXPECT_FALSE(page.columns->isSideBySide());
        // Each keeps its whole height; the page scrolls instead of squeezing them.
        EXPECT_GE(page.first->height(), 300) << stretch;
        EXPECT_GE(page.second->height(), 200) << stretch;
        EXPECT_GE(page.columns->height(), 300 + DeskTwoColumns::kGap + 200) << stretch;
        EXPECT_GE(page.area.widget()->height(), page.columns->height()) << stretch;
        EXPECT_EQ(page.area.widget()->width(), 700) << stretch;
    }
}
