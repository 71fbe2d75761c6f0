/*
 * Runs the theme checks on small scenes whose answer is known beforehand. Most tests build widgets
 * on a Fixture, whose root is shown and grabbed to an image; themeFindings gets that image
 * together with the live widgets, as it needs their colours and places as well as the pixels. The
 * last test passes the same kind of grab to darkStrokeFindings, which takes no widget list, so its
 * cases paint straight onto a widget. Tables pair a scene with whether a finding is expected, and
 * SCOPED_TRACE puts the case's name into a failure.
 */
#include "screenshots/checks/theme_check.h"
#include "ui/kit/desk_fixed_surface.h"
#include "ui/kit/desk_glyph.h"
#include "ui/kit/desk_label.h"
#include "ui/kit/scroll_cue.h"
#include "ui/theme/app_theme.h"
#include "ui/theme/theme_switch.h"

#include <QApplication>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QScopeGuard>
#include <QScrollArea>
#include <QWidget>
#include <gtest/gtest.h>

namespace {
// A surface of `color` holding what a case puts on it, rendered as the screenshot tool grabs a screen.
struct Fixture {
    // The colour goes into the style sheet through name(), which writes #rrggbb and drops any
    // alpha, so a surface has to be opaque.
    explicit Fixture(const QColor& color, QSize size = {320, 120})
    {
        root.setAttribute(Qt::WA_StyledBackground);
        // The #root selector keeps the fill on the root. A bare declaration would pass on to the
        // children and cover what a case gives them.
        root.setStyleSheet(QStringLiteral("QWidget#root{background:%1;}").arg(color.name()));
        root.setObjectName(QStringLiteral("root"));
        root.resize(size);
    }
    // `dark` only tells the check which theme's rules to apply; it does not switch the
    // application's theme. A case can therefore put a dark surface under the light theme's rules.
    QList<ScreenFinding> findings(bool dark)
    {
        root.show();
        const RenderedScreen screen{QStringLiteral("fixture"), &root, root.grab().toImage(), root.size(),
                                    dark};
        // findChildren goes down through all levels but leaves out the root itself, whose surface
        // is seen through the image alone.
        return themeFindings(screen, root.findChildren<QWidget*>());
    }
    // Owns the widgets that the cases create with it as parent, so each loop turn starts from an
    // empty surface.
    QWidget root;
};

TEST(ThemeCheck, MeasuresContrastByRelativeLuminance)
{
    // White has luminance 1 and black 0, so the ratio is (1 + 0.05) / (0 + 0.05) = 21. The second
    // line swaps the arguments: the order must not matter.
    EXPECT_NEAR(ThemeContrast::ratio(Qt::white, Qt::black), 21.0, 0.01);
    EXPECT_NEAR(ThemeContrast::ratio(Qt::black, Qt::white), 21.0, 0.01);
    // The grey's luminance is about 0.184, which gives 1.05 / 0.234 = 4.48, just short of the 4.5
    // asked of body text.
    EXPECT_NEAR(ThemeContrast::ratio(QColor(0xFF777777), Qt::white), 4.48, 0.01);
    // The brand blue on the dark surface: under the 4.5:1 of body text; its lighter tone above it.
    EXPECT_LT(ThemeContrast::ratio(QColor(0xFF0A66C2), QColor(0xFF262626)), 3.0);
    EXPECT_GT(ThemeContrast::ratio(AppTheme::accentText(true), QColor(0xFF262626)), 4.5);
}

TEST(ThemeCheck, RefusesTextAndIconsThatReadUnderTheirContrast)
{
    // The theme follows from the surface: one with a lightness under 0.5 is checked as dark unless
    // lightTheme is set. Some pairs appear twice to show what decides: gold and white contrast at
    // about 2.1:1 either way round, refused as white text on a gold card (4.5 asked), accepted as
    // a gold figure on a white page (1.4 asked).
    const struct {
        const char* name;
        QColor surface;
        QColor ink;
        // Pixels: the font size of a text, or the size given to the glyph.
        qreal size;
        int weight;
        // Draws a kit icon instead of a label; the weight is then unused, and 3:1 is enough at any
        // size.
        bool icon;
        bool found;
        bool lightTheme = false; // a dark surface left in the light theme
    } cases[] = {
        {"body text in the accent on dark", QColor(0xFF262626), QColor(0xFF0A66C2), 14, 400, false, true},
        {"body text in the lighter accent on dark", QColor(0xFF262626), QColor(0xFF7DBBFF), 14, 400, false,
         false},
        {"a grey at 3.4:1 on dark, bold at 18 px", QColor(0xFF262626), QColor(0xFF777777), 18, 700, false,
         false},
        {"the same grey, regular at 18 px", QColor(0xFF262626), QColor(0xFF777777), 18, 400, false, true},
        {"a dim grey icon on dark", QColor(0xFF262626), QColor(0xFF555555), 20, 400, true, true},
        {"an icon in the grey at 3.4:1 on dark", QColor(0xFF262626), QColor(0xFF777777), 20, 400, true,
         false},
        {"body text in the accent on white", Qt::white, QColor(0xFF0A66C2), 14, 400, false, false},
        {"a pale grey on white", Qt::white, QColor(0xFFE0E0E0), 14, 400, false, true},
        // A dark card left in the light theme after a switch, with the light theme's muted text on it.
        {"the light theme's text on a dark card", QColor(0xFF262626), QColor(0xFF1F2937), 13, 400, false,
         true, true},
        // A coloured card asks the same in the light theme as on dark.
        {"white text on a gold card in the light theme", QColor(0xFFD4AF37), Qt::white, 13, 500, false, true,
         true},
        {"brown text on the gold card in the light theme", QColor(0xFFD4AF37), QColor(0xFF3D2E00), 13, 500,
         false, false, true},
        {"white text on a button of the accent in the light theme", QColor(0xFF0A66C2), Qt::white, 14, 600,
         false, false, true},
        {"a gold figure on a white page in the light theme", Qt::white, QColor(0xFFD4AF37), 14, 600, false,
         false, true},
        // A pale wash of a colour asks it too: a status pill's red, the glass over the backdrop's blue.
        {"the status red on its pale wash in the light theme", QColor(0xFFFDE8E6), QColor(0xFFF44336), 11,
         600, false, true, true},
        {"the red's tone for its wash on it", QColor(0xFFFDE8E6),
         AppTheme::toneOnOwnWash(QColor(0xFFF44336), false), 11, 600, false, false, true},
        {"the brand blue on the glass over the backdrop", QColor(0xFFC8D4E1), QColor(0xFF0A66C2), 13, 500,
         false, true, true},
        {"the light accent text on the glass", QColor(0xFFC8D4E1), AppTheme::accentText(false), 13, 500,
         false, false, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Fixture fixture(c.surface);
        QWidget* drawn = nullptr;
        if (c.icon) {
            // The tone given here is overridden by setColor, so the icon is drawn in the case's
            // ink.
            auto* glyph = new DeskGlyph(QStringLiteral("star"), c.size, DeskTextTone::text, 0, &fixture.root);
            glyph->setColor(c.ink);
            drawn = glyph;
        } else {
            // A label coloured by its style sheet: the kit's own labels take the theme's tone of a colour.
            auto* label = new QLabel(QStringLiteral("Voir tout"), &fixture.root);
            label->setStyleSheet(
                QStringLiteral("color:%1;font-size:%2px;font-weight:%3;background:transparent;")
                    .arg(c.ink.name())
                    .arg(c.size)
                    .arg(c.weight));
            drawn = label;
        }
        // The box is much larger than the text, so the median colour of the label's rectangle is
        // the surface and not the ink. It also leaves at least 20 px of the root on every side for
        // the ring measured around an icon.
        drawn->setGeometry(20, 20, 200, 40);
        // The texts' findings: the dark card in the light theme is refused as a surface too.
        QList<ScreenFinding> findings = fixture.findings(!c.lightTheme && c.surface.lightnessF() < 0.5);
        // Matches on the wording of the check's reason. If that wording changes, the cases that
        // expect a finding fail with 0, while the others pass without testing anything.
        findings.removeIf(
            [](const ScreenFinding& f) { return !f.reason.contains(QStringLiteral("reads at")); });
        EXPECT_EQ(findings.size(), c.found ? 1 : 0);
    }
}

TEST(ThemeCheck, ReadsTheColourChosenForACardFixedByDesignAsGiven)
{
    // A gold card keeps its brown text in the dark theme: the theme's lighter tone of the brown would not
    // read on the gold, the brown does.
    Fixture fixture(QColor(0xFFE0A800));
    DeskFixedSurface::declare(&fixture.root);
    auto* label =
        new DeskLabel(QStringLiteral("Objectif atteint !"),
                      DeskTextStyle(13.5, 500, DeskTextTone::text, QColor(0xFF3D2E00)), &fixture.root);
    label->setGeometry(20, 20, 200, 40);
    // Brown on this gold reads at about 6:1, over the 4.5 asked, as long as the check takes the
    // brown as given.
    EXPECT_TRUE(fixture.findings(true).isEmpty());
}

TEST(ThemeCheck, ReadsTheTextColourThatAStyleSheetLeavesOnAButton)
{
    // The app's filled-button look writes white; a button that clears only the fill is white on white.
    ThemeSwitch::apply(AppTheme::lightTheme());
    // Clears the application's style sheet when the test ends, even on an early exit, so that the
    // filled look does not reach the tests after it.
    const auto plain = qScopeGuard([] { qApp->setStyleSheet({}); });
    for (const bool coloured : {false, true}) {
        SCOPED_TRACE(coloured ? "with its own colour" : "with the filled look's white");
        Fixture fixture(Qt::white);
        auto* button = new QPushButton(QStringLiteral("Récap"), &fixture.root);
        // Without a colour of its own, the button keeps the application sheet's white: 1:1 on the
        // white page, under even the light theme's 1.4:1.
        button->setStyleSheet(QStringLiteral("QPushButton{background:transparent;border:none;%1}")
                                  .arg(coloured ? QStringLiteral("color:#111;") : QString()));
        button->setGeometry(20, 20, 120, 36);
        EXPECT_EQ(fixture.findings(false).size(), coloured ? 0 : 1);
    }
}

TEST(ThemeCheck, LeavesATextInAScrollAreasFadingEdgeUntilItIsScrolledIntoView)
{
    // A button cut by the bottom edge fades into the page with its white label, which reads at 2:1 there.
    for (const bool inView : {false, true}) {
        SCOPED_TRACE(inView ? "scrolled into view" : "in the fading edge");
        // The content is 400 px high in a view of 200, so the area can scroll down and its bottom
        // edge fades in both cases.
        Fixture fixture(Qt::white, {320, 200});
        auto* area = new QScrollArea(&fixture.root);
        area->setFrameShape(QFrame::NoFrame);
        area->setGeometry(fixture.root.rect());
        auto* content = new QWidget;
        content->setFixedSize(300, 400);
        auto* label = new QLabel(QStringLiteral("Activer"), content);
        label->setStyleSheet(QStringLiteral("color:white;background:#94b9de;font-size:14px;"));
        // Nothing is scrolled; the label is placed instead. At y = 186 only its top 14 px show
        // above the edge at 200, while at y = 80 it lies wholly inside, down to 120.
        label->setGeometry(20, inView ? 80 : 186, 200, 40);
        // The area takes ownership of the content, which was created without a parent.
        area->setWidget(content);
        ScrollCue::attach(area);
        fixture.root.show();
        // Guards the premise: without a fade at the bottom, the first case would prove nothing.
        ASSERT_TRUE(ScrollCue::fadedEdges(area) & Qt::BottomEdge);
        EXPECT_EQ(fixture.findings(false).size(), inView ? 1 : 0);
    }
}

TEST(ThemeCheck, RefusesALargeLightSurfaceInTheDarkThemeUnlessFixedByDesign)
{
    const struct {
        const char* name;
        QColor panel;
        bool fixed;
        bool found;
    } cases[] = {
        {"a white panel", Qt::white, false, true},
        {"a pale grey panel", QColor(0xFFF2F3F7), false, true},
        {"the dark surface", QColor(0xFF262626), false, false},
        {"a white panel fixed by design", Qt::white, true, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Fixture fixture(Qt::black, {400, 300});
        auto* panel = new QWidget(&fixture.root);
        panel->setObjectName(QStringLiteral("panel"));
        panel->setAttribute(Qt::WA_StyledBackground);
        panel->setStyleSheet(QStringLiteral("background:%1;").arg(c.panel.name()));
        // 200 × 150 px holds the 64 × 64 square that makes a surface large; a panel under 64 px on
        // one side would pass in any colour.
        panel->setGeometry(40, 40, 200, 150);
        if (c.fixed)
            DeskFixedSurface::declare(panel);
        EXPECT_EQ(fixture.findings(true).size(), c.found ? 1 : 0);
    }
}

// What a widget paints itself (a delegate, a chip, a tile), over the dark surface.
class Painted : public QWidget {
  public:
    // Keeps the drawing function and runs it at each paint. Nothing is filled beforehand, so the
    // root's surface shows through wherever the function does not draw.
    explicit Painted(std::function<void(QPainter&)> paint, QWidget* parent) : QWidget(parent), m_paint(paint)
    {
    }

  protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        m_paint(painter);
    }

  private:
    std::function<void(QPainter&)> m_paint;
};

TEST(ThemeCheck, SeesTextPaintedInTheLightAccentOnDark)
{
    const QColor accent(0xFF0A66C2);
    // Gives a paint function for one ink. The inner lambda copies the colour, as it runs long
    // after this call has returned.
    const auto text = [](QColor ink) {
        return [ink](QPainter& p) {
            p.setPen(ink);
            p.setFont(DeskTextStyle(15, 600).font());
            p.drawText(QRect(10, 10, 280, 30), Qt::AlignLeft, QStringLiteral("Choisir sur la carte"));
        };
    };
    const struct {
        const char* name;
        std::function<void(QPainter&)> paint;
        bool dark;
        bool found;
    } cases[] = {
        {"a text in the light accent", text(accent), true, true},
        {"the same text in the light theme", text(accent), false, false},
        {"a text in the accent's dark tone", text(AppTheme::accentText(true)), true, false},
        {"white text on a button filled with the accent",
         [](QPainter& p) {
             // The fill leaves accent-coloured gaps between the white letters, but they belong to
             // a group that holds solid 4 × 4 squares, so it counts as a fill.
             p.fillRect(10, 10, 200, 40, QColor(0xFF0A66C2));
             p.setPen(Qt::white);
             p.setFont(DeskTextStyle(15, 600).font());
             p.drawText(QRect(10, 10, 200, 40), Qt::AlignCenter, QStringLiteral("Nouvelle opération"));
         },
         true, false},
        {"a count in a pill of the accent",
         [](QPainter& p) {
             p.setRenderHint(QPainter::Antialiasing);
             p.setPen(Qt::NoPen);
             p.setBrush(QColor(0xFF0A66C2));
             p.drawRoundedRect(QRectF(10, 10, 24, 18), 9, 9);
             p.setPen(Qt::white);
             p.setFont(DeskTextStyle(11, 700).font());
             p.drawText(QRectF(10, 10, 24, 18), Qt::AlignCenter, QStringLiteral("3"));
         },
         true, false},
        {"a progress bar in the accent",
         [](QPainter& p) {
             p.setRenderHint(QPainter::Antialiasing);
             p.setPen(Qt::NoPen);
             p.setBrush(QColor(0xFF0A66C2));
             // At 4 px high, the bar is only just thick enough to hold a 4 × 4 square.
             p.drawRoundedRect(QRectF(10, 20, 200, 4), 2, 2);
         },
         true, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Fixture fixture(QColor(0xFF1C1C1E));
        new Painted(c.paint, &fixture.root);
        // Covers the whole root, so the coordinates in the paint functions are also those of the
        // grabbed image.
        fixture.root.findChild<Painted*>()->setGeometry(fixture.root.rect());
        fixture.root.show();
        const RenderedScreen screen{QStringLiteral("fixture"), &fixture.root, fixture.root.grab().toImage(),
                                    fixture.root.size(), c.dark};
        // Only whether something is found counts here, not how many findings there are.
        EXPECT_EQ(!darkStrokeFindings(screen).isEmpty(), c.found);
    }
}
} // namespace
