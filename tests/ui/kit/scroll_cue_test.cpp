// A scrollable that hides part of its content fades the edge where more lies,
// and the keyboard's focus scrolls a hidden field into view, clear of the fade.
#include "ui/kit/drag_scrolling.h"
#include "ui/kit/scroll_cue.h"

#include <QAbstractScrollArea>
#include <QApplication>
#include <QLineEdit>
#include <QPainter>
#include <QScrollArea>
#include <QScrollBar>
#include <QTest>
#include <QVBoxLayout>
#include <gtest/gtest.h>

namespace {
// A window filled by one scroll area of text fields. Each test calls build() with its own number
// of fields, since that number decides whether there is anything to scroll.
struct ScrollCueFixture : testing::Test {
    QWidget window;
    QScrollArea* area = new QScrollArea(&window);
    QList<QLineEdit*> fields;

    // A failed ASSERT in here returns from this helper alone, and the calling test goes on with a
    // window that may not be ready.
    void build(int count)
    {
        DragScrolling::install(); // as the root view does: every scrollable gets its cue
        auto* content = new QWidget;
        auto* column = new QVBoxLayout(content);
        for (int i = 0; i < count; ++i) {
            auto* field = new QLineEdit(QStringLiteral("Champ %1").arg(i));
            field->setFixedHeight(40);
            fields.append(field);
            column->addWidget(field);
        }
        area->setWidget(content);
        area->setWidgetResizable(true);
        area->setGeometry(0, 0, 300, 300);
        window.resize(300, 300);
        window.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
        // A widget receives the keyboard focus only in an active window; without this the focus
        // tests would see no focus event.
        window.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    }

    // A field's place relative to the visible part: a negative top means it has scrolled above the
    // view.
    QRect inViewport(const QWidget* w) const { return {w->mapTo(area->viewport(), QPoint()), w->size()}; }
};
} // namespace

TEST_F(ScrollCueFixture, TheEdgeBeyondWhichMoreLiesFadesUntilItsEndIsReached)
{
    build(20);
    QScrollBar* bar = area->verticalScrollBar();
    ASSERT_GT(bar->maximum(), 0);
    const struct {
        const char* name;
        int value;
        Qt::Edges faded;
    } cases[] = {
        {"at the top", 0, Qt::BottomEdge},
        {"half-way", bar->maximum() / 2, Qt::TopEdge | Qt::BottomEdge},
        {"at the end", bar->maximum(), Qt::TopEdge},
    };
    // The fade must follow the scroll bar at once, as no events are processed between setting the
    // value and reading the edges.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        bar->setValue(c.value);
        EXPECT_EQ(ScrollCue::fadedEdges(area), c.faded);
        EXPECT_NE(area->viewport()->graphicsEffect(), nullptr);
    }
}

TEST_F(ScrollCueFixture, ContentThatFitsFadesNothing)
{
    build(3);
    EXPECT_EQ(area->verticalScrollBar()->maximum(), 0);
    EXPECT_EQ(ScrollCue::fadedEdges(area), Qt::Edges());
    // Having no edge to fade is not enough: the effect must be absent, since a graphics effect
    // makes the viewport render off screen first.
    EXPECT_EQ(area->viewport()->graphicsEffect(), nullptr);
}

TEST_F(ScrollCueFixture, TheKeyboardsFocusBringsAHiddenFieldIntoViewClearOfTheFadeAndAClickDoesNot)
{
    build(20);
    QLineEdit* hidden = fields[12];
    // Twelve fields of 40 px stand above this one, so it starts at 480 px or lower in a view 300
    // px tall.
    ASSERT_FALSE(area->viewport()->rect().intersects(inViewport(hidden)));

    hidden->setFocus(Qt::MouseFocusReason);
    // A field focused by the mouse was already under the pointer, and scrolling would move it away
    // from there.
    EXPECT_EQ(area->verticalScrollBar()->value(), 0);

    // The focus has to leave the hidden field first: giving it to the widget that already has it
    // sends no new focus event, and the Tab reason would go unseen.
    fields[0]->setFocus(Qt::MouseFocusReason);
    hidden->setFocus(Qt::TabFocusReason);
    const QRect shown = inViewport(hidden);
    // Being inside the viewport is not enough. The field must also stay out of the faded strip,
    // kDepth tall, at the top and at the bottom.
    EXPECT_GE(shown.top(), ScrollCue::kDepth);
    EXPECT_LE(shown.bottom(), area->viewport()->height() - ScrollCue::kDepth);

    // Back up with Shift+Tab's reason to one above the view.
    fields[1]->setFocus(Qt::BacktabFocusReason);
    EXPECT_GE(inViewport(fields[1]).top(), 0);
}

namespace {
// Black content 1000 px tall over a white surface, fading itself.
class SelfFadingArea : public QAbstractScrollArea {
  public:
    SelfFadingArea()
    {
        // Opts out of the graphics effect; the area then has to draw its fade itself, which
        // paintEvent does last.
        ScrollCue::paintsOwnFade(this);
        // There is no content widget to derive a range from, so it is set by hand: 1000 px of
        // content less a page of 300 leaves 700.
        verticalScrollBar()->setRange(0, 700);
        verticalScrollBar()->setPageStep(300);
    }

  protected:
    void paintEvent(QPaintEvent*) override
    {
        // A scroll area's paint events are those of its viewport, so the painter must be opened on
        // the viewport and not on the area.
        QPainter painter(viewport());
        painter.fillRect(viewport()->rect(), Qt::black);
        // Drawn after the content, because the fade covers it with the surface colour; in the
        // other order the black fill would hide it.
        ScrollCue::paintFade(painter, this, Qt::white);
    }
};
} // namespace

TEST(ScrollCue, AnAreaThatPaintsItsOwnFadeFollowsTheEdgesWithoutAnOffscreenEffect)
{
    // Installing gives scrollables their cue, so the missing effect checked below comes from the
    // area's own choice.
    DragScrolling::install();
    QWidget window;
    auto* area = new SelfFadingArea;
    area->setParent(&window);
    area->setGeometry(0, 0, 300, 300);
    window.resize(300, 300);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    // Each call grabs afresh, so it shows the current scroll position. Lightness runs from 0 for
    // the black content to 255 for the white surface.
    const auto shade = [&](int y) { return area->viewport()->grab().toImage().pixelColor(150, y).lightness(); };

    EXPECT_EQ(ScrollCue::fadedEdges(area), Qt::BottomEdge);
    EXPECT_EQ(area->viewport()->graphicsEffect(), nullptr);
    const int bottom = area->viewport()->height() - 1;
    EXPECT_GT(shade(bottom), 245); // the surface at the cut edge
    // Two pixels beyond the strip, so the fade has ended and the content must be black again.
    EXPECT_LT(shade(bottom - ScrollCue::kDepth - 2), 10); // the content past the fade
    EXPECT_LT(shade(0), 10);

    // The end of the range: the fade moves to the top edge and the bottom one turns black, which
    // shows that painting follows the scroll bar.
    area->verticalScrollBar()->setValue(700);
    EXPECT_EQ(ScrollCue::fadedEdges(area), Qt::TopEdge);
    EXPECT_GT(shade(0), 245);
    EXPECT_LT(shade(bottom), 10);
}
