// The setup's entrances: the grid of wallet types reveals tile i after
// min(i, 12) × 25 ms (so tile 30 comes with tile 12), each fading in while
// it grows to its place; the assistant's bubble waits hidden for its delay,
// then fades and slides in.
#include "features/guided_setup/widgets/category_grid.h"
#include "features/guided_setup/widgets/category_tile.h"
#include "features/guided_setup/widgets/zelk_bubble.h"
#include "ui/theme/motion.h"

#include <QElapsedTimer>
#include <QGraphicsOpacityEffect>
#include <QTest>
#include <QVBoxLayout>
#include <gtest/gtest.h>

namespace {
// How far a tile has come in: its opacity while it fades, 1 once in place.
qreal shown(const CategoryTile* tile)
{
    // The cast gives null both for a tile without an effect and for one with another kind of
    // effect, so either counts as fully in.
    const auto* fade = qobject_cast<const QGraphicsOpacityEffect*>(tile->graphicsEffect());
    return fade ? fade->opacity() : 1.0;
}

QList<WalletCategory> types(int count)
{
    QList<WalletCategory> list;
    for (int i = 0; i < count; ++i) {
        WalletCategory type;
        type.id = i + 1;
        type.value.insert(QStringLiteral("fr"), QStringLiteral("Banque %1").arg(i + 1));
        list.append(type);
    }
    return list;
}
} // namespace

TEST(SetupEntrances, TheGridStaggersItsTilesUpToTheThirteenthAndGrowsThemInPlace)
{
    Motion::setReduced(false);
    QWidget window;
    auto* column = new QVBoxLayout(&window);
    const auto no = [](const WalletCategory&) { return false; };
    // Thirty-one types give a last index of 30, well past the cap at 12: without it tile 30 would
    // start at 750 ms, with it at 300 ms.
    auto* grid = new CategoryGrid(types(31), QStringLiteral("fr"), no, no, [](const WalletCategory&) {});
    column->addWidget(grid);
    window.resize(560, 1400);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    // The full size has to be read before reveal(), because the tile is already smaller when that
    // call returns.
    const QSize full = grid->tiles().at(30)->size();
    grid->reveal();
    const QList<CategoryTile*> tiles = grid->tiles();
    EXPECT_EQ(shown(tiles.at(0)), 0.0);
    EXPECT_LT(tiles.at(30)->width(), full.width()) << "starts smaller than its place";

    bool sameForTwelveAndThirty = true;
    bool earlierAhead = true;
    QElapsedTimer clock;
    clock.start();
    // Ends once tile 30 is in, or after a second if it never gets there. No events are handled
    // between the reads of one pass, so tiles 12 and 30 are compared at the same instant and exact
    // equality can be asked for.
    while (clock.elapsed() < 1000 && shown(tiles.at(30)) < 1) {
        QTest::qWait(10);
        sameForTwelveAndThirty = sameForTwelveAndThirty && shown(tiles.at(12)) == shown(tiles.at(30));
        earlierAhead = earlierAhead && shown(tiles.at(3)) >= shown(tiles.at(12));
    }
    EXPECT_TRUE(sameForTwelveAndThirty);
    EXPECT_TRUE(earlierAhead);
    // Tiles with a lower index start earlier than tile 30 or together with it, so once it is in
    // they have to be in too.
    for (CategoryTile* tile : tiles)
        EXPECT_EQ(shown(tile), 1.0);
    EXPECT_EQ(tiles.at(30)->size(), full);
}

TEST(SetupEntrances, TheBubbleWaitsHiddenThenFadesIn)
{
    Motion::setReduced(false);
    QWidget window;
    auto* column = new QVBoxLayout(&window);
    auto* bubble =
        new ZelkBubble({.text = QStringLiteral("Bonjour"), .delay = std::chrono::milliseconds(150)});
    // The layout hands the bubble to the window as its child, so the window deletes it at the end
    // of the test.
    column->addWidget(bubble);
    window.resize(560, 300);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    EXPECT_FALSE(bubble->isVisible());
    ASSERT_TRUE(QTest::qWaitFor([&] { return bubble->isVisible(); }, 1000));
    // What counts is that an opacity effect is there, whatever its value, so this turns false only
    // once the effect has been taken off.
    const auto fading = [&] {
        for (const QWidget* part : bubble->findChildren<QWidget*>())
            if (qobject_cast<const QGraphicsOpacityEffect*>(part->graphicsEffect()))
                return true;
        return false;
    };
    EXPECT_TRUE(fading()) << "it comes in, not at once";
    EXPECT_TRUE(QTest::qWaitFor([&] { return !fading(); }, 1000));
    EXPECT_TRUE(QTest::qWaitFor([&] { return !bubble->isTyping(); }, 2000));
}
