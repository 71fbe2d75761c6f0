/*
 * Checks the geometry rules of layoutFindings on windows built by hand, where the size of each
 * part is known. Each test passes a list of just one widget, the one its rule is about, so that
 * parents and siblings cannot add findings of their own. Where a layout places the widgets, the
 * window is shown and its pending layout requests are delivered before anything is measured. The
 * tables pair a fault with a near miss that the rule must let through.
 */
#include "screenshots/checks/layout_check.h"
#include "ui/kit/desk_sliding_track.h"
#include "ui/kit/plain_scroll_area.h"
#include "ui/widgets/zelk_sheet.h"

#include <QCoreApplication>
#include <QHBoxLayout>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>
#include <QWidget>
#include <gtest/gtest.h>

namespace {
struct OutsideCase {
    const char* name;
    QRect geometry; // in a 200 × 100 parent
    bool track;
    bool found;
};

TEST(LayoutCheck, ReportsAChildOutsideItsParentUnlessItDrawsNothingOrSlidesByDesign)
{
    // QRect::bottom() is the last row inside the rectangle: a track 100 high ends at 99, as its
    // parent does, and passes, while one 120 high ends at 119 and is reported. A track is excused
    // sideways only.
    const OutsideCase cases[] = {
        {"inside", {10, 10, 50, 20}, false, false},
        {"past the right edge", {180, 10, 50, 20}, false, true},
        {"above the top", {10, -5, 50, 20}, false, true},
        {"of no size, past the edge", {250, 10, 0, 0}, false, false},
        {"a track slid sideways", {-200, 0, 600, 100}, true, false},
        {"a track taller than its holder", {-200, 0, 600, 120}, true, true},
    };
    for (const OutsideCase& c : cases) {
        SCOPED_TRACE(c.name);
        QWidget root;
        root.resize(200, 100);
        auto* child = new QWidget(&root);
        // The root has no layout, so this geometry stays as set and the rules on layout minimums
        // and lost room do not apply.
        child->setGeometry(c.geometry);
        if (c.track)
            DeskSlidingTrack::declare(child);
        const RenderedScreen screen{QStringLiteral("fixture"), &root, {}, root.size()};
        const QList<ScreenFinding> findings = layoutFindings(screen, {child});
        ASSERT_EQ(findings.size(), c.found ? 1 : 0);
        if (c.found) {
            EXPECT_TRUE(findings.first().reason.contains(QStringLiteral("outside its parent")));
        }
    }
}
TEST(LayoutCheck, ReportsAButtonWhosePaddingLeavesLessThanALineForItsText)
{
    const struct {
        const char* css;
        bool found;
    } cases[] = {
        {"QPushButton{padding:0 16px;font-size:16px;}", false},
        {"QPushButton{padding:12px 16px;font-size:16px;}", true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.css);
        QWidget root;
        root.resize(300, 100);
        auto* button = new QPushButton(QStringLiteral("Choisir un fichier image"), &root);
        button->setStyleSheet(QString::fromLatin1(c.css));
        // With 36 px of height, a padding of 12 above and below leaves at most 12 px, less than a
        // line of a 16 px font. Without vertical padding, the line fits.
        button->setGeometry(0, 0, 280, 36);
        // Showing the button polishes it, which is when the style sheet's font reaches the metrics
        // that the check measures.
        root.show();
        const RenderedScreen screen{QStringLiteral("fixture"), &root, {}, root.size()};
        const QList<ScreenFinding> findings = layoutFindings(screen, {button});
        EXPECT_EQ(findings.size(), c.found ? 1 : 0);
    }
}

// Content that asks for a height of its own, whatever it holds.
struct Content : QWidget {
    // The minimum keeps the content 140 high even when it asks for 40. The chip, from 100 to 130,
    // thus stays inside its parent, and only the viewport above can hide it.
    explicit Content(int hintHeight) : hintHeight(hintHeight) { setMinimumHeight(140); }
    QSize sizeHint() const override { return {200, hintHeight}; }
    int hintHeight;
};

TEST(LayoutCheck, ReportsWhatAScrollAreaFittingItsContentHidesButNotWhatAnAreaScrolls)
{
    const struct {
        const char* name;
        bool fits;      // a kit scroll area, which asks for its content's height; else Qt's own
        int hintHeight; // of the content; the area is 60 high and the content 140
        bool found;
    } cases[] = {
        {"an area fitting content that asks for less than it needs", true, 40, true},
        {"an area fitting content, held below what it asks", true, 140, false},
        {"an area that scrolls", false, 40, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        QWidget root;
        root.resize(300, 200);
        auto* content = new Content(c.hintHeight);
        auto* chip = new QWidget(content);
        chip->setGeometry(0, 100, 50, 30); // below the area's 60 px
        QScrollArea* area = c.fits ? new PlainScrollArea(content, &root) : new QScrollArea(&root);
        if (!c.fits)
            area->setWidget(content);
        // A kit area 60 high whose content asks for 40 has all the room it wants, so it counts as
        // showing everything and the chip below is lost. When the content asks for 140, the same
        // 60 px fall short: the area then scrolls by design, and the chip can be brought into
        // sight.
        area->setGeometry(0, 0, 200, 60);
        root.show();
        const RenderedScreen screen{QStringLiteral("fixture"), &root, {}, root.size()};
        const QList<ScreenFinding> findings = layoutFindings(screen, {chip});
        ASSERT_EQ(findings.size(), c.found ? 1 : 0);
        if (c.found) {
            EXPECT_TRUE(findings.first().reason.contains(QStringLiteral("out of sight")));
        }
    }
}

TEST(LayoutCheck, ReportsAWidgetItsLayoutLeavesWithNoRoom)
{
    QWidget root;
    auto* row = new QHBoxLayout(&root);
    auto* chip = new QPushButton(QStringLiteral("Annuel"));
    // Ignored makes the chip's least width 0 for the row while its size hint still asks for some.
    // The squeeze rule therefore stays silent, and the finding can only come from the no-room
    // rule.
    chip->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);
    auto* hog = new QWidget;
    // Wider than the 300 px asked for the window, so the row has nothing left over for the chip.
    hog->setMinimumWidth(400);
    row->addWidget(hog);
    row->addWidget(chip);
    root.resize(300, 60);
    root.show();
    // Layout requests are posted, not run at once; delivering them settles the sizes read below.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
    // The premise of the test: with even one pixel of width, the chip would fall under another
    // branch of the rule.
    ASSERT_EQ(chip->width(), 0);
    const RenderedScreen screen{QStringLiteral("fixture"), &root, {}, root.size()};
    const QList<ScreenFinding> findings = layoutFindings(screen, {chip});
    ASSERT_EQ(findings.size(), 1);
    EXPECT_TRUE(findings.first().reason.contains(QStringLiteral("no room")));
}

// Content of a fixed height, taller than the areas that show it.
struct TallContent : QWidget {
    // A hard minimum: a resizable scroll area cannot shrink this content to fit, so it has to
    // scroll.
    TallContent() { setMinimumHeight(400); }
    QSize sizeHint() const override { return {200, 400}; }
};

TEST(LayoutCheck, ReportsAScrollAreaThatHidesItsContentWhileTheWindowHasRoomForIt)
{
    const struct {
        const char* name;
        bool stretchBelow; // the column leaves the rest of its height empty under the area
        bool found;
    } cases[] = {
        {"a box held short over an empty stretch", true, true},
        {"a box that takes the whole column", false, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        QWidget root;
        auto* column = new QVBoxLayout(&root);
        auto* area = new QScrollArea;
        area->setWidget(new TallContent);
        area->setWidgetResizable(true);
        if (c.stretchBelow) {
            // Held to 120 px in a window of 320, the area hides some 280 px of its content while
            // the stretch under it keeps well over 100 px empty. Both pass the rule's thresholds
            // of 4 px hidden and 8 px free.
            area->setMaximumHeight(120);
            column->addWidget(area);
            column->addStretch(1);
        } else {
            // The area still hides part of the 400 px here, but it fills its cell and no stretch
            // is left, so there is no free room to report.
            column->addWidget(area, 1);
        }
        root.resize(300, 320);
        root.show();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
        const RenderedScreen screen{QStringLiteral("fixture"), &root, {}, root.size()};
        const QList<ScreenFinding> findings = layoutFindings(screen, {area});
        ASSERT_EQ(findings.size(), c.found ? 1 : 0);
        if (c.found) {
            EXPECT_TRUE(findings.first().reason.contains(QStringLiteral("stay empty")));
        }
    }
}

// A sheet's content that asks for less than the scroll area inside it needs.
struct ShortSheet : QWidget {
    ShortSheet()
    {
        auto* area = new QScrollArea(this);
        area->setObjectName(QStringLiteral("sheetList"));
        area->setWidget(new TallContent);
        area->setWidgetResizable(true);
        (new QVBoxLayout(this))->addWidget(area);
    }
    // Overrides the hint that the layout would give, so the sheet is sized without regard to the
    // 400 px its list needs.
    QSize sizeHint() const override { return {400, 180}; }
};

TEST(LayoutCheck, ReportsASheetShorterThanItsContentWithRoomAroundIt)
{
    QWidget window;
    // Tall enough that the sheet's height cap lies well above what its content asks for. The free
    // room is then the gap between the sheet's glass and that cap, which freeRoom adds when it
    // climbs past the glass.
    window.resize(900, 820);
    window.show();
    ZelkSheet::open(new ShortSheet, &window);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
    auto* area = window.findChild<QScrollArea*>(QStringLiteral("sheetList"));
    // The list is looked up by name under the window, so a null here means the sheet's content
    // never got there.
    ASSERT_NE(area, nullptr);
    const RenderedScreen screen{QStringLiteral("fixture"), &window, {}, window.size()};
    const QList<ScreenFinding> findings = layoutFindings(screen, {area});
    ASSERT_EQ(findings.size(), 1);
    EXPECT_TRUE(findings.first().reason.contains(QStringLiteral("stay empty")));
}
} // namespace
