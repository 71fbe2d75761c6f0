/*
 * Checks the colours, sizes and insets derived for the desktop theme, and the widgets that draw
 * glass surfaces. The theme values are computed from a theme and a window size passed as
 * arguments, while the panel reads the theme last applied through the switch and must follow it.
 * The frosted panel depends on another widget as its backdrop and has to outlive it. The last test
 * covers a text field stripped of its frame.
 */
#include "ui/kit/desk_bare_input.h"
#include "ui/kit/desk_decoration.h"
#include "ui/kit/desk_glass.h"
#include "ui/kit/desk_tone.h"
#include "ui/kit/desktop_theme.h"
#include "ui/kit/glass_panel.h"
#include "ui/theme/theme_switch.h"

#include <QLabel>
#include <QLineEdit>
#include <QTest>
#include <gtest/gtest.h>

// The expected insets fit (width - 460) / 2 with a floor of 40: 1400 gives 470 and 700 gives 120,
// while 500 would give 20 and is raised to 40. At 541 the result is 40.5 and the half is dropped.
TEST(DesktopTheme, DialogsKeepTheirInsetFromTheWindow)
{
    const struct {
        int window;
        int inset;
    } cases[] = {{1400, 470}, {700, 120}, {500, 40}, {540, 40}, {541, 40}};
    for (const auto& c : cases) {
        EXPECT_EQ(desktopDialogInset(c.window), c.inset) << c.window;
        EXPECT_EQ(desktopTheme(AppTheme::lightTheme(), {c.window, 800}).dialog.insetX, c.inset);
    }
}

TEST(DesktopTheme, DerivesSurfacesFromTheThemeInForce)
{
    // Both themes are derived side by side from their arguments, without applying either, so the
    // result cannot lean on the theme currently shown.
    const DesktopThemeData dark = desktopTheme(AppTheme::darkTheme(), {1280, 820});
    const DesktopThemeData light = desktopTheme(AppTheme::lightTheme(), {1280, 820});
    EXPECT_EQ(dark.surface, QColor(0xFF262626));
    EXPECT_EQ(light.surface, QColor(Qt::white));
    EXPECT_EQ(dark.snackBar.background, QColor(0xFF2C2C2E));
    EXPECT_EQ(light.tooltip.background, QColor(0xFF1F2937));
    EXPECT_EQ(light.appBar.toolbarHeight, 52);
    EXPECT_EQ(light.buttonText.size, 14);
    EXPECT_EQ(dark.dialog.title.color, QColor(Qt::white));
    EXPECT_TRUE(light.styleSheet().contains(QStringLiteral("QToolTip")));
}

TEST(GlassSurfaces, ControlDecorationAndTones)
{
    EXPECT_EQ(glassControlDecoration(true).radius, 12);
    EXPECT_EQ(glassControlDecoration(false, 8).radius, 8);
    EXPECT_EQ(glassControlDecoration(true).fill, QColor(0xFF262626));
    EXPECT_EQ(glassControlDecoration(false).fill, QColor(Qt::white));
    EXPECT_EQ(DeskTone::muted(true), QColor(0xFFABABAB));
    EXPECT_EQ(DeskTone::muted(false), QColor(0xFF474747));
    EXPECT_EQ(DeskTone::text(false), QColor(Qt::black));
    const auto [top, bottom] = DeskGlass::tint(true);
    // rgb() leaves the alpha out, so the colour is compared here and the opacity apart, with a
    // small tolerance. The top is a little more opaque than the bottom.
    EXPECT_EQ(top.rgb(), QColor(0xFF2E2E2E).rgb());
    EXPECT_NEAR(top.alphaF(), 0.74, 0.01);
    EXPECT_NEAR(bottom.alphaF(), 0.68, 0.01);
}

TEST(GlassSurfaces, PanelHasNoPaddingUnlessGivenAndNoShadowInTheDark)
{
    ThemeSwitch::apply(AppTheme::darkTheme());
    GlassPanel plain;
    EXPECT_EQ(plain.padding(), QMargins());
    EXPECT_FALSE(plain.castsShadow());
    GlassPanel padded(12, QMargins(20, 16, 20, 16));
    EXPECT_EQ(padded.padding(), QMargins(20, 16, 20, 16));
    ThemeSwitch::apply(AppTheme::lightTheme());
    // This is the panel built under the dark theme: its shadow must be decided when asked, not
    // stored at construction.
    EXPECT_TRUE(plain.castsShadow());
}

TEST(GlassSurfaces, FrostedPanelBlursItsSourceOrFallsBackToTheTint)
{
    QWidget window;
    window.resize(400, 300);
    auto* source = new QLabel(QStringLiteral("behind"), &window);
    // The source is a sibling beneath the glass. Were it the parent, painting it for the blur
    // would paint the glass as well.
    source->setGeometry(window.rect());
    auto* glass = new DeskGlass(16, &window);
    glass->setGeometry(50, 50, 200, 120);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    EXPECT_FALSE(glass->hasBlurredBackdrop());
    glass->setBackdropSource(source);
    // The backdrop is ready as soon as the source is set, with no event loop run in between.
    EXPECT_TRUE(glass->hasBlurredBackdrop());
    // A source that goes away leaves the tinted veil.
    delete source;
    // The glass is not told that its source was deleted. Refreshing must notice it by itself and
    // drop the old blur, since using the pointer would touch freed memory.
    glass->refreshBackdrop();
    EXPECT_FALSE(glass->hasBlurredBackdrop());
    // Grabbing paints the widget, so this runs the drawing path that has no backdrop.
    EXPECT_FALSE(glass->grab().isNull());
}

TEST(GlassSurfaces, BareInputHasNoFrame)
{
    QLineEdit field;
    deskBareInput(&field, QStringLiteral("Rechercher"), {13, 400, QColor(0xFF9E9E9E)});
    EXPECT_FALSE(field.hasFrame());
    EXPECT_EQ(field.placeholderText(), QStringLiteral("Rechercher"));
    EXPECT_EQ(field.palette().color(QPalette::PlaceholderText), QColor(0xFF9E9E9E));
    // Switching the frame off does not rule out a border drawn by a style sheet, so both are
    // checked.
    EXPECT_TRUE(field.styleSheet().contains(QStringLiteral("border:none")));
}
