#include "ui/kit/plain_scroll_area.h"
#include "ui/widgets/tile_wrap.h"

#include <QApplication>
#include <QScrollBar>
#include <QVBoxLayout>
#include <gtest/gtest.h>

namespace {
struct Tile : QWidget {
    QSize sizeHint() const override { return {120, 34}; }
};

TEST(PlainScrollArea, AnAreaFittingItsContentShowsEveryLineOfARowThatWraps)
{
    // A sheet: the fitting area over a stretch, five tiles that take two lines at its width.
    QWidget sheet;
    auto* column = new QVBoxLayout(&sheet);
    column->setContentsMargins(0, 0, 0, 0);
    auto* body = new QWidget;
    auto* bodyColumn = new QVBoxLayout(body);
    bodyColumn->setContentsMargins(0, 0, 0, 0);
    auto* wrap = new TileWrap(8);
    QList<QWidget*> tiles;
    for (int i = 0; i < 5; ++i)
        tiles.append(new Tile);
    wrap->setTiles(tiles);
    bodyColumn->addWidget(wrap);
    auto* area = new PlainScrollArea(body);
    column->addWidget(area);
    column->addStretch(1);
    sheet.resize(520, 400);
    sheet.show();
    for (int pass = 0; pass < 3; ++pass)
        QApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);

    ASSERT_GT(tiles.last()->y(), tiles.first()->y()); // the fifth tile starts a second line
    const QRect last(tiles.last()->mapTo(area->viewport(), QPoint()), tiles.last()->size());
    EXPECT_TRUE(area->viewport()->rect().contains(last)) << area->viewport()->height();
}

TEST(PlainScrollArea, ABoxWithRoomBelowItGrowsWithItsContentBeforeItScrolls)
{
    // A page: the box over a stretch; rows join the box once it shows.
    QWidget page;
    auto* column = new QVBoxLayout(&page);
    auto* rows = new QWidget;
    auto* rowsColumn = new QVBoxLayout(rows);
    rowsColumn->addWidget(new Tile);
    auto* box = new PlainScrollArea(rows);
    column->addWidget(box);
    column->addStretch(1);
    page.resize(400, 600);
    page.show();
    const auto settle = [] {
        for (int pass = 0; pass < 4; ++pass)
            QApplication::sendPostedEvents(); // the new rows show, then the layouts follow
    };
    settle();
    const int before = box->height();
    for (int i = 0; i < 6; ++i)
        rowsColumn->addWidget(new Tile);
    settle();
    EXPECT_GT(box->height(), before + 5 * 34);
    EXPECT_EQ(box->verticalScrollBar()->maximum(), 0);

    // With no more room, it scrolls.
    for (int i = 0; i < 20; ++i)
        rowsColumn->addWidget(new Tile);
    settle();
    EXPECT_GT(box->verticalScrollBar()->maximum(), 0);
    EXPECT_LE(box->geometry().bottom(), page.height());
}
} // namespace
