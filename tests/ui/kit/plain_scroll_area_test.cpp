#include "ui/kit/plain_scroll_area.h"
#include "ui/widgets/tile_wrap.h"

#include <QApplication>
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
    auto* area = new PlainScrollArea(body, true);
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
} // namespace
