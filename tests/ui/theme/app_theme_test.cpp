/*
 * Checks the light and dark themes as plain values, then what applying them does to the running
 * application, its shown windows and code that follows theme changes. It also measures the
 * contrast of the derived text and icon colours, and looks up the packaged fonts and icons. An
 * applied theme is state of the whole application, so tests that depend on the current theme first
 * apply light and apply it again at the end.
 */
#include "ui/theme/app_fonts.h"
#include "ui/theme/app_theme.h"
#include "ui/theme/color_contrast.h"
#include "ui/theme/material_icons.h"
#include "ui/theme/theme_follow.h"
#include "ui/theme/theme_switch.h"

#include <QApplication>
#include <QLabel>
#include <QTest>
#include <gtest/gtest.h>

TEST(AppTheme, TheTwoThemesCarryTheirColourSchemes)
{
    // Building a theme only returns data; nothing in the application changes until ThemeSwitch
    // applies it.
    const ThemeData light = AppTheme::lightTheme();
    const ThemeData dark = AppTheme::darkTheme();
    EXPECT_FALSE(light.isDark());
    EXPECT_TRUE(dark.isDark());
    EXPECT_EQ(light.colorScheme.primary, QColor(0xFF0A66C2));
    EXPECT_EQ(dark.colorScheme.primary, QColor(0xFF0A66C2));
    EXPECT_EQ(light.colorScheme.onSurface, QColor(0xFF1F2937));
    EXPECT_EQ(dark.colorScheme.onSurface, QColor(Qt::white));
    EXPECT_EQ(dark.colorScheme.surfaceContainerHighest, QColor(0xFF111111));
    // Only the alpha is compared, since a fully transparent tint paints nothing whatever its other
    // channels hold.
    EXPECT_EQ(dark.colorScheme.surfaceTint.alpha(), 0);
    EXPECT_EQ(light.scaffoldBackground, QColor(Qt::white));
    EXPECT_EQ(dark.scaffoldBackground, QColor(Qt::black));
    EXPECT_EQ(dark.dialogBackground, QColor(0xFF0F0F0F));
    EXPECT_EQ(light.divider, QColor(0xFFEFF1F4));
    // The secondary text styles are greyed, the others in the main colour.
    EXPECT_EQ(light.textTheme.bodySmall.color, QColor(0xFF6B7280));
    EXPECT_EQ(dark.textTheme.labelSmall.color, QColor(0xFF9CA3AF));
    EXPECT_EQ(dark.textTheme.bodyMedium.color, QColor(Qt::white));
    EXPECT_EQ(light.textTheme.displayLarge.size, 32);
    EXPECT_EQ(light.textTheme.displayLarge.weight, 700);
    EXPECT_EQ(light.textTheme.labelSmall.size, 10);
    EXPECT_EQ(AppTheme::actionIconTheme().size, 20);
}

TEST(AppTheme, SwitchingTheThemeChangesTheApplicationPalette)
{
    ThemeSwitch::apply(AppTheme::lightTheme());
    // The label exists before the switch to dark, so the later check shows that existing widgets
    // get the new answer too.
    QLabel label;
    EXPECT_FALSE(AppTheme::isDark(&label));
    EXPECT_EQ(QApplication::palette().color(QPalette::Window), QColor(Qt::white));

    ThemeSwitch::apply(AppTheme::darkTheme());
    EXPECT_TRUE(AppTheme::isDark(&label));
    EXPECT_EQ(QApplication::palette().color(QPalette::Window), QColor(Qt::black));
    EXPECT_EQ(QApplication::palette().color(QPalette::WindowText), QColor(Qt::white));
    EXPECT_EQ(QApplication::palette().color(QPalette::Highlight), QColor(0xFF0A66C2));
    // The style sheet is replaced along with the palette and the font; one known rule is enough to
    // show it is in place.
    EXPECT_TRUE(qApp->styleSheet().contains(QStringLiteral("border-radius:12px")));
    EXPECT_EQ(QApplication::font().family(), AppFonts::textFamily());
    // Back to light, so that the next test does not inherit dark.
    ThemeSwitch::apply(AppTheme::lightTheme());
}

TEST(AppTheme, ASwitchOverAShownWindowCrossFadesAndCleansUp)
{
    ThemeSwitch::apply(AppTheme::lightTheme());
    QWidget window;
    window.resize(300, 200);
    window.show();
    // The fade covers a window already on screen, so the test stops here if the window never gets
    // exposed.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    ThemeSwitch::apply(AppTheme::darkTheme(), &window);
    // The fade is a label laid over the window and found by its object name, which therefore has
    // to stay the same in the code that creates it.
    EXPECT_NE(window.findChild<QLabel*>(QStringLiteral("themeCrossFade")), nullptr);
    // The overlay has to remove itself when the fade ends; left in place it would go on covering
    // the window.
    EXPECT_TRUE(
        QTest::qWaitFor([&] { return !window.findChild<QLabel*>(QStringLiteral("themeCrossFade")); }, 2000));
    // The same theme again does not fade.
    ThemeSwitch::apply(AppTheme::darkTheme(), &window);
    EXPECT_EQ(window.findChild<QLabel*>(QStringLiteral("themeCrossFade")), nullptr);
    ThemeSwitch::apply(AppTheme::lightTheme());
}

TEST(AppTheme, ALookPickedInCodeRunsAtOnceAndAfterEverySwitchWhileItsOwnerLives)
{
    ThemeSwitch::apply(AppTheme::lightTheme());
    // Declared outside the block because the callback holds a reference to it and the list is read
    // again after the owner is gone.
    QList<bool> looks;
    {
        QWidget owner;
        ThemeFollow::track(&owner, [&looks](bool dark) { looks << dark; });
        // track() calls back at once with the current theme, so an owner needs no separate first
        // set-up.
        EXPECT_EQ(looks, QList<bool>{false});
        ThemeSwitch::apply(AppTheme::darkTheme());
        // The same theme again changes nothing to follow.
        ThemeSwitch::apply(AppTheme::darkTheme());
        ThemeSwitch::apply(AppTheme::lightTheme());
        // Three switches add just two entries: the repeated dark one is not reported.
        EXPECT_EQ(looks, (QList<bool>{false, true, false}));
    }
    ThemeSwitch::apply(AppTheme::darkTheme());
    // The switch to dark after the owner's end adds nothing. A callback that outlived its owner
    // would make this 4.
    EXPECT_EQ(looks.size(), 3);
    ThemeSwitch::apply(AppTheme::lightTheme());
}

TEST(AppTheme, LinksAndTextButtonsWriteInTheLighterAccentOnDark)
{
    for (const bool dark : {false, true}) {
        SCOPED_TRACE(dark ? "dark" : "light");
        const ThemeData theme = AppTheme::theme(dark);
        // Both inks differ from the brand blue 0A66C2: a lighter one for dark surfaces, a darker
        // one for light surfaces.
        const QColor ink = dark ? QColor(0xFF7DBBFF) : QColor(0xFF0857A5);
        EXPECT_EQ(AppTheme::accentText(dark), ink);
        // The palette is derived from the theme value itself, so this holds without applying the
        // theme.
        EXPECT_EQ(theme.palette().color(QPalette::Link), ink);
        EXPECT_EQ(theme.textButton.foreground, ink);
        EXPECT_EQ(theme.outlinedButton.foreground, ink);
        // Filled buttons keep the brand blue under their white label.
        EXPECT_EQ(theme.elevatedButton.background, QColor(0xFF0A66C2));
    }
}

TEST(AppTheme, StatusColoursReadOnTheirWashAndAsIconsInLightAndStayAsTheyAreOnDark)
{
    const QColor glass(0xFFC8D4E1);
    // Mixes 16% of the colour with 84% of the glass behind it, channel by channel. For the red
    // F44336 the red channel becomes 244 * 0.16 + 200 * 0.84, about 207.
    const auto washOf = [&glass](const QColor& c) {
        return QColor::fromRgbF(float(c.redF() * 0.16 + glass.redF() * 0.84),
                                float(c.greenF() * 0.16 + glass.greenF() * 0.84),
                                float(c.blueF() * 0.16 + glass.blueF() * 0.84));
    };
    // Red, green, the list's green, the brand blue, the savings gold.
    for (const QRgb rgb : {0xFFF44336u, 0xFF4CAF50u, 0xFF34C759u, 0xFF0A66C2u, 0xFFD4AF37u}) {
        const QColor colour = QColor::fromRgb(rgb);
        SCOPED_TRACE(colour.name().toStdString());
        const QColor onWash = AppTheme::toneOnOwnWash(colour, false);
        const QColor icon = AppTheme::iconTone(colour, false);
        // 4.5 is the WCAG AA minimum for normal text, measured against the tinted wash the text
        // lies on. The icon below needs 3.0, the minimum for graphics, and is measured against the
        // bare glass.
        EXPECT_GE(ColorContrast::ratio(onWash, washOf(colour)), 4.5);
        EXPECT_GE(ColorContrast::ratio(icon, glass), 3.0);
        // The hue is the colour's own.
        EXPECT_NEAR(onWash.hslHueF(), colour.hslHueF(), 0.01);
        EXPECT_NEAR(icon.hslHueF(), colour.hslHueF(), 0.01);
        // On dark both helpers give the same result as textTone(), so the wash and icon
        // adjustments apply to light only.
        EXPECT_EQ(AppTheme::toneOnOwnWash(colour, true), AppTheme::textTone(colour, true));
        EXPECT_EQ(AppTheme::iconTone(colour, true), AppTheme::textTone(colour, true));
    }
    // A grey icon is the theme's to choose.
    EXPECT_EQ(AppTheme::iconTone(QColor(0xFF8E8E93), false), QColor(0xFF8E8E93));
}

TEST(AppFontsAndIcons, PackagedFamiliesAreFoundAndIconsResolveByName)
{
    // The packaged fonts have to be registered before their families can be asked for.
    AppFonts::ensureLoaded();
    EXPECT_EQ(AppFonts::textFamily(), QStringLiteral("Inter"));
    EXPECT_EQ(AppFonts::iconFamily(), QStringLiteral("Material Icons"));
    // The numeric weight 600 corresponds to QFont::DemiBold.
    EXPECT_EQ(AppFonts::text(13, 600).weight(), QFont::DemiBold);
    EXPECT_EQ(MaterialIcons::codePoint(QStringLiteral("home")), 0xe88aU);
    EXPECT_EQ(MaterialIcons::codePoint(QStringLiteral("receipt_long")), 0xef6eU);
    // An unknown name gives code point 0 and an empty glyph instead of an error, so a misspelt
    // icon shows nothing and has to be caught by a check like this.
    EXPECT_EQ(MaterialIcons::codePoint(QStringLiteral("no_such_icon")), 0U);
    EXPECT_TRUE(MaterialIcons::glyph(QStringLiteral("no_such_icon")).isEmpty());
    EXPECT_FALSE(MaterialIcons::icon(QStringLiteral("search"), Qt::black, 16).isNull());
}
