/*
 * Exercises the loading placeholders as real widgets: when their animation runs, how single shapes
 * size themselves, and how the larger desk layouts place them. The tests build a widget, show it
 * where layout matters, let the event loop run briefly, then count or measure children found by
 * type. Such counts include derived classes, so a search for boxes also finds the shapes built on
 * them. The reduced-motion setting and the default locale are shared by the whole process, so
 * tests that change them set a known value again before they end.
 */
#include "ui/kit/desk_skeletons.h"
#include "ui/kit/glass_panel.h"
#include "ui/kit/hairline.h"
#include "ui/kit/skeleton.h"
#include "ui/kit/skeleton_shapes.h"
#include "ui/theme/motion.h"

#include <QHBoxLayout>
#include <QLocale>
#include <QMap>
#include <QTest>
#include <algorithm>
#include <gtest/gtest.h>

namespace {
// Holds the reduced-motion setting for one scope. The destructor sets it to false rather than to
// the earlier value, so nested guards would not restore an outer true. Declare it before stack
// widgets: it is then destroyed after them.
struct MotionGuard {
    explicit MotionGuard(bool reduced) { Motion::setReduced(reduced); }
    ~MotionGuard() { Motion::setReduced(false); }
};
} // namespace

TEST(Skeleton, ShimmersWhileShownAndStopsWhenItGoes)
{
    MotionGuard motion(false);
    auto* skeleton = new Skeleton(new SkeletonLine(100, 10));
    // Construction alone starts nothing; the animation is tied to the widget being shown.
    EXPECT_FALSE(skeleton->isShimmering());
    skeleton->show();
    EXPECT_TRUE(skeleton->isShimmering());
    // The phase is sampled after show() and then polled with the event loop running. The wait ends
    // at the first change, so the 10000 ms are spent only when the phase never moves.
    const qreal before = skeleton->phase();
    // However slowly the animation clock ticks on a loaded machine.
    EXPECT_TRUE(QTest::qWaitFor([&] { return skeleton->phase() != before; }, 10000));
    // The data arrived: the placeholder is hidden, then goes.
    skeleton->hide();
    EXPECT_FALSE(skeleton->isShimmering());
    delete skeleton;
}

TEST(Skeleton, ReducedMotionKeepsShapesStillWithTheirLabel)
{
    MotionGuard motion(true);
    QLocale::setDefault(QLocale(QLocale::French));
    Skeleton still(new SkeletonBox(40, 40, 8));
    still.show();
    EXPECT_FALSE(still.isShimmering());
    // The label is still set when motion is reduced, so assistive tools can announce the loading
    // state.
    EXPECT_EQ(still.accessibleName(), QStringLiteral("Chargement"));
    EXPECT_NE(still.findChild<SkeletonBox*>(), nullptr);
    QLocale::setDefault(QLocale(QLocale::English));
    // The label comes from the default locale in force when the skeleton is built, so a fresh one
    // is made after the switch. It also shows that a skeleton without a shape can be built.
    EXPECT_EQ(Skeleton(nullptr).accessibleName(), QStringLiteral("Loading"));
    // French stays the default for tests that run later in the same process.
    QLocale::setDefault(QLocale(QLocale::French));
}

TEST(SkeletonShapes, FlexibleLineShrinksToTheColumn)
{
    QWidget column;
    auto* row = new QHBoxLayout(&column);
    // Without margins the line is offered the column's full width, so the widths below can be
    // compared exactly.
    row->setContentsMargins(0, 0, 0, 0);
    auto* line = new SkeletonFlexibleLine(150, 12);
    row->addWidget(line);
    column.resize(100, 20);
    column.show();
    // Layouts are applied through posted events, so the loop has to turn once before the width is
    // read.
    QTest::qWait(1);
    EXPECT_EQ(line->width(), 100);
    column.resize(300, 20);
    QTest::qWait(1);
    // The 150 given to the line is a ceiling: a column of 100 squeezes it to 100, one of 300
    // leaves it at 150.
    EXPECT_EQ(line->width(), 150);
}

TEST(SkeletonShapes, ListTileLeadingShape)
{
    // A leading size of 0 leaves the leading shape out, and each unset optional width leaves out
    // its line.
    SkeletonListTile none({0, std::nullopt, 150, std::nullopt, std::nullopt, {}});
    EXPECT_EQ(none.findChild<SkeletonCircle*>(), nullptr);
    EXPECT_EQ(none.findChildren<SkeletonBox*>().size(), 1); // the title line alone

    SkeletonListTile circle({44, std::nullopt, 150, 90, 64, {}});
    EXPECT_NE(circle.findChild<SkeletonCircle*>(), nullptr);
    // One shape for each given size: 44, 150, 90 and 64. The circle is counted among the boxes.
    EXPECT_EQ(circle.findChildren<SkeletonBox*>().size(), 4);

    // A corner radius next to the leading size turns the circle into a rounded square.
    SkeletonListTile square({44, 12, 150, 90, std::nullopt, {}});
    EXPECT_EQ(square.findChild<SkeletonCircle*>(), nullptr);
    const auto shapes = square.findChildren<SkeletonBox*>();
    ASSERT_FALSE(shapes.isEmpty());
    // Children are found in the order they were added, so the first one is the leading square.
    EXPECT_EQ(shapes.first()->radius(), 12);
}

TEST(SkeletonShapes, ListRepeatsItsWidthsAfterSixTiles)
{
    SkeletonList list(8, {});
    EXPECT_EQ(list.findChildren<SkeletonListTile*>().size(), 8);
    // A single skeleton wraps all eight tiles, so they shimmer in one shared phase.
    EXPECT_EQ(list.findChildren<Skeleton*>().size(), 1);
    // Widths are picked by index modulo six: tile 6 takes the width of tile 0, and tile 7 that of
    // tile 1.
    EXPECT_EQ(SkeletonList::titleWidth(6), SkeletonList::titleWidth(0));
    EXPECT_EQ(SkeletonList::subtitleWidth(7), SkeletonList::subtitleWidth(1));
    EXPECT_EQ(SkeletonList::titleWidth(7), 120);
}

TEST(DeskSkeletons, GridColumnsFollowTheWidth)
{
    // Cards are 14 apart, so a card is (width - 14 * (columns - 1)) / columns: 900 gives (900 -
    // 14) / 2 = 443 and 1000 gives (1000 - 28) / 3 = 324. At 2000 the count stays at three and the
    // cards grow instead.
    const struct {
        qreal width;
        int columns;
        qreal card;
    } cases[] = {{900, 2, 443}, {1000, 3, 324}, {250, 1, 250}, {2000, 3, (2000 - 28) / 3.0}};
    for (const auto& c : cases) {
        const auto got = DeskSkeletonGrid::columnsFor(c.width);
        EXPECT_EQ(got.count, c.columns) << c.width;
        EXPECT_DOUBLE_EQ(got.cardWidth, c.card) << c.width;
    }
    DeskSkeletonGrid grid(3, false);
    grid.resize(1000, grid.heightForWidth(1000));
    grid.show();
    QTest::qWait(1);
    EXPECT_EQ(grid.findChildren<Skeleton*>().size(), 1);
}

TEST(DeskSkeletons, RowsShowPanelAndHeaderOnlyWhenAsked)
{
    DeskSkeletonRows both(6, true, true);
    EXPECT_NE(both.findChild<GlassPanel*>(), nullptr);
    // A full-width hairline under the header, then one between each two rows.
    EXPECT_EQ(both.findChildren<Hairline*>().size(), 1 + 5);

    DeskSkeletonRows panelOnly(6, true, false);
    EXPECT_NE(panelOnly.findChild<GlassPanel*>(), nullptr);
    EXPECT_EQ(panelOnly.findChildren<Hairline*>().size(), 5);

    // A header asked for without the panel brings no hairline of its own: five rows leave just the
    // 4 lines between them.
    DeskSkeletonRows bare(5, false, true);
    EXPECT_EQ(bare.findChild<GlassPanel*>(), nullptr);
    EXPECT_EQ(bare.findChildren<Hairline*>().size(), 4);
    EXPECT_EQ(DeskSkeletonRows::nameWidth(6), DeskSkeletonRows::nameWidth(0));
}

// The longest name line fills its share in a narrow window: it stays apart from the next column's line.
TEST(DeskSkeletons, RowLinesStayInTheirColumnsAtAnyWidth)
{
    for (const int width : {420, 660, 1200}) {
        SCOPED_TRACE(width);
        DeskSkeletonRows rows(6, true, true);
        rows.resize(width, rows.sizeHint().height());
        rows.show();
        QTest::qWait(1);
        // The lines of one row, whose heights differ, share their middle give or take a pixel.
        QMap<int, QList<QRect>> linesByRow;
        for (SkeletonLine* line : rows.findChildren<SkeletonLine*>()) {
            // The lines sit in nested widgets, so their positions are mapped to the common
            // ancestor before they are compared.
            const QRect rect(line->mapTo(&rows, QPoint()), line->size());
            // Whole division groups nearby middles under one key, for example 40 to 47 under 5.
            // Rows have to lie further apart than that to be told apart.
            linesByRow[rect.center().y() / 8].append(rect);
        }
        ASSERT_EQ(linesByRow.size(), 7); // the header and six rows
        for (QList<QRect>& lines : linesByRow) {
            std::sort(lines.begin(), lines.end(),
                      [](const QRect& a, const QRect& b) { return a.x() < b.x(); });
            // QRect::right() is the last pixel inside the rectangle, hence the extra 1: a line
            // ending at 99 and the next starting at 112 leave 112 - 99 - 1 = 12 free pixels, which
            // just passes.
            for (qsizetype i = 1; i < lines.size(); ++i)
                EXPECT_GE(lines[i].left() - lines[i - 1].right() - 1, 12)
                    << "row at " << lines[i].center().y();
        }
    }
}

TEST(DeskSkeletons, EachPlaceholderRunsOneShimmer)
{
    DeskSkeletonKpis kpis(4);
    DeskSkeletonChart chart(240);
    DeskSkeletonList list(6);
    for (QWidget* w :
         {static_cast<QWidget*>(&kpis), static_cast<QWidget*>(&chart), static_cast<QWidget*>(&list)})
        EXPECT_EQ(w->findChildren<Skeleton*>().size(), 1);
    // Twelve bars standing on the chart area, the tallest at 0.9 of its height.
    const auto bars = chart.findChildren<SkeletonBox*>();
    // Bars are recognised by their width of 14, which skips the chart's other boxes. With no bar
    // found this stays 0 and the check fails.
    int tallest = 0;
    for (SkeletonBox* bar : bars)
        if (bar->width() == 14)
            tallest = qMax(tallest, bar->height());
    // 0.9 of the chart height of 240 is 216.
    EXPECT_EQ(tallest, 216);
}
