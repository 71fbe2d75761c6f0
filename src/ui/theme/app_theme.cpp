/*
 * Builds the light and dark themes and turns them into what Qt can apply: a palette and a style
 * sheet. lightTheme() and darkTheme() fill a ThemeData from fixed colours, which palette() and
 * styleSheet() then read without changing it. A second group of functions adjusts single colours
 * for contrast, lightening them for dark surfaces and deepening them for light ones. isDark()
 * reads the brightness back from the palette's Window colour, so the application needs the palette
 * of the theme in force before widgets ask for the mode.
 */
#include "ui/theme/app_theme.h"

#include "ui/theme/app_fonts.h"
#include "ui/theme/color_contrast.h"

#include <QApplication>
#include <QWidget>
#include <algorithm>
#include <cmath>

namespace {
// QColor ignores the top byte of a 0xAARRGGBB number, so these colours are opaque whatever it
// says. A translucent colour needs the four-channel constructor, as styleSheet() uses for its
// selection tint.
const QColor kBrand(0xFF0A66C2);
const QColor kSecondary(0xFF38BDF8);
const QColor kError(0xFFEF4444);
const QColor kInk(0xFF1F2937);
const QColor kGrey500(0xFF6B7280);
const QColor kGrey400(0xFF9CA3AF);

// The fourteen styles are matched to AppTextTheme by position, so their order matters. Only the
// regular 12 px style and the 10 px one take the secondary colour.
AppTextTheme textTheme(const QColor& main, const QColor& secondary)
{
    return {
        {32, 700, main},      {28, 700, main}, {24, 600, main}, {20, 600, main},      {18, 600, main},
        {16, 600, main},      {14, 500, main}, {12, 500, main}, {16, 400, main},      {14, 400, main},
        {12, 400, secondary}, {14, 500, main}, {12, 500, main}, {10, 500, secondary},
    };
}

// Both themes call this last: t.isDark() picks the ink, so whatever it reads from the theme must
// already be filled in.
void setButtons(ThemeData& t)
{
    // Outlined and text buttons write in the accent: the lighter one on dark.
    const QColor ink = AppTheme::accentText(t.isDark());
    // An invalid QColor() means no fill or no border here; buttonRule() writes it as "transparent"
    // or "none".
    t.elevatedButton = {kBrand, Qt::white, QColor(), 24, 16, 12, {16, 600, Qt::white}};
    t.outlinedButton = {QColor(), ink, ink, 24, 16, 12, {16, 600, ink}};
    t.textButton = {QColor(), ink, QColor(), 16, 12, 12, {14, 600, ink}};
}

// Alpha is written as 0 to 255, not as the 0 to 1 fraction of web CSS. An invalid colour would
// come out as opaque black, which is why buttonRule() tests isValid() first.
QString rgba(const QColor& c)
{
    return QStringLiteral("rgba(%1,%2,%3,%4)").arg(c.red()).arg(c.green()).arg(c.blue()).arg(c.alpha());
}

QString fontRule(const TextStyle& s)
{
    return QStringLiteral("font-size:%1px;font-weight:%2;").arg(s.size).arg(s.weight);
}

QString buttonRule(const QString& selector, const ButtonLook& b)
{
    const QString background = b.background.isValid() ? rgba(b.background) : QStringLiteral("transparent");
    const QString border =
        b.side.isValid() ? QStringLiteral("1px solid %1").arg(rgba(b.side)) : QStringLiteral("none");
    // The first arg() call fills %1 to %4 together; each later one fills the lowest number left,
    // so the chain must keep its order. A border takes its pixel out of the padding: 16 is written
    // as 15 beside a 1 px side, and bordered and plain buttons keep the same size.
    QString rule =
        QStringLiteral("%1{background:%2;color:%3;border:%4;border-radius:%5px;padding:%6px %7px;%8}")
            .arg(selector, background, rgba(b.foreground), border)
            .arg(b.radius)
            .arg(b.paddingY - (b.side.isValid() ? 1 : 0))
            .arg(b.paddingX - (b.side.isValid() ? 1 : 0))
            .arg(fontRule(b.text));
    // A filled button darkens when pressed and lightens under the pointer: a brightest channel of
    // 194 goes to about 173 and 210. A button without a fill gets a faint wash of its own text
    // colour instead.
    QColor pressed = b.background.isValid() ? b.background.darker(112) : b.foreground;
    if (!b.background.isValid())
        pressed.setAlphaF(0.10);
    QColor hovered = b.background.isValid() ? b.background.lighter(108) : b.foreground;
    if (!b.background.isValid())
        hovered.setAlphaF(0.06);
    // A pressed button is usually hovered too and both rules weigh the same, so the pressed one
    // has to come last to win.
    rule += QStringLiteral("%1:hover{background:%2;}%1:pressed{background:%3;}")
                .arg(selector, rgba(hovered), rgba(pressed));
    QColor disabled = b.foreground;
    disabled.setAlphaF(0.38);
    rule += QStringLiteral("%1:disabled{color:%2;}").arg(selector, rgba(disabled));
    return rule;
}
} // namespace

// A QFont carries no colour, so whoever uses this font must apply the style's colour separately.
QFont TextStyle::font() const
{
    return AppFonts::text(size, weight);
}

ThemeData AppTheme::lightTheme()
{
    ThemeData t;
    t.colorScheme = {false,     kBrand, Qt::white, kSecondary, Qt::white, kError,   Qt::white,
                     Qt::white, kInk,   Qt::white, kBrand,     Qt::white, Qt::black};
    t.textTheme = textTheme(kInk, kGrey500);
    t.scaffoldBackground = Qt::white;
    t.canvas = Qt::white;
    t.dialogBackground = Qt::white;
    t.divider = QColor(0xFFEFF1F4);
    t.bottomNavigation = {Qt::white, kBrand, kGrey500};
    t.appBar = {Qt::white, kInk, {18, 600, kInk}, true};
    t.card = {Qt::white, QColor(0xFFE5E7EB), 16};
    t.input = {Qt::white, kGrey500, QColor(0xFFE5E7EB), kBrand, kError, 12, 16};
    setButtons(t);
    return t;
}

ThemeData AppTheme::darkTheme()
{
    ThemeData t;
    t.colorScheme = {true,
                     kBrand,
                     Qt::white,
                     kSecondary,
                     Qt::white,
                     kError,
                     Qt::white,
                     Qt::black,
                     Qt::white,
                     QColor(0xFF111111),
                     QColor(Qt::transparent),
                     QColor(0xFF121212),
                     Qt::white};
    t.textTheme = textTheme(Qt::white, kGrey400);
    t.scaffoldBackground = Qt::black;
    t.canvas = Qt::black;
    t.dialogBackground = QColor(0xFF0F0F0F);
    t.divider = QColor(0xFF141414);
    t.bottomNavigation = {Qt::black, kBrand, kGrey400};
    t.appBar = {Qt::black, Qt::white, {18, 600, Qt::white}, true};
    t.card = {QColor(0xFF0F0F0F), QColor(0xFF1F1F1F), 16};
    t.input = {QColor(0xFF111111), kGrey400, QColor(0xFF1F1F1F), kBrand, kError, 12, 16};
    setButtons(t);
    return t;
}

// All three groups first get the same colours, so inactive windows look like active ones; the
// Disabled text roles are faded only afterwards, as the loop would overwrite them. Window must
// stay the scaffold colour, because AppTheme::isDark() judges the mode by it.
QPalette ThemeData::palette() const
{
    const AppColorScheme& c = colorScheme;
    QPalette p;
    for (const QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled}) {
        p.setColor(group, QPalette::Window, scaffoldBackground);
        p.setColor(group, QPalette::WindowText, c.onSurface);
        p.setColor(group, QPalette::Base, input.fill);
        p.setColor(group, QPalette::AlternateBase, card.color);
        p.setColor(group, QPalette::Text, c.onSurface);
        p.setColor(group, QPalette::Button, c.surface);
        p.setColor(group, QPalette::ButtonText, c.onSurface);
        p.setColor(group, QPalette::BrightText, c.onPrimary);
        p.setColor(group, QPalette::Highlight, c.primary);
        p.setColor(group, QPalette::HighlightedText, c.onPrimary);
        p.setColor(group, QPalette::Link, AppTheme::accentText(c.dark));
        p.setColor(group, QPalette::LinkVisited, AppTheme::accentText(c.dark));
        p.setColor(group, QPalette::PlaceholderText, input.hint);
        // The tooltip ground is dark in both themes, which lets the white text below serve either.
        p.setColor(group, QPalette::ToolTipBase, c.dark ? QColor(0xFF3A3A3C) : kInk);
        p.setColor(group, QPalette::ToolTipText, Qt::white);
        p.setColor(group, QPalette::Light, card.color);
        p.setColor(group, QPalette::Midlight, divider);
        p.setColor(group, QPalette::Mid, card.side);
        p.setColor(group, QPalette::Dark, card.side);
        p.setColor(group, QPalette::Shadow, Qt::black);
    }
    QColor disabledText = c.onSurface;
    disabledText.setAlphaF(0.38);
    p.setColor(QPalette::Disabled, QPalette::Text, disabledText);
    p.setColor(QPalette::Disabled, QPalette::WindowText, disabledText);
    p.setColor(QPalette::Disabled, QPalette::ButtonText, disabledText);
    return p;
}

QString ThemeData::styleSheet() const
{
    const AppColorScheme& c = colorScheme;
    QString css;
    // The 1 px border is taken out of the padding, so that the two together make up input.padding.
    css += QStringLiteral(
               "QLineEdit,QPlainTextEdit,QTextEdit,QSpinBox,QDoubleSpinBox,QComboBox,QDateEdit,QTimeEdit{"
               "background:%1;color:%2;border:1px solid %3;border-radius:%4px;padding:%5px;"
               "selection-background-color:%6;selection-color:white;font-size:16px;}")
               .arg(rgba(input.fill), rgba(c.onSurface), rgba(input.border))
               .arg(input.radius)
               .arg(input.padding - 1)
               .arg(rgba(c.primary));
    // Focus thickens the border to 2 px and gives up one more pixel of padding, so the text does
    // not shift: for a padding of 16, 1 + 15 becomes 2 + 14.
    css +=
        QStringLiteral("QLineEdit:focus,QPlainTextEdit:focus,QTextEdit:focus,QSpinBox:focus,QComboBox:focus{"
                       "border:2px solid %1;padding:%2px;}")
            .arg(rgba(input.focused))
            .arg(input.padding - 2);
    // The error border needs its own focus rule: the plain error rule comes later than the general
    // focus rule with equal weight, and would otherwise keep the border at 1 px. Qt does not
    // restyle a widget when a dynamic property such as "error" changes, so the widget must be
    // polished again.
    css += QStringLiteral("QLineEdit[error=\"true\"]{border:1px solid %1;}QLineEdit[error=\"true\"]:focus{"
                          "border:2px solid %1;}")
               .arg(rgba(input.error));
    // The combo's chevron sits on the field itself, not on a square native button; its list is a
    // rounded surface like the app's menus.
    css += QStringLiteral(
               "QComboBox{padding-right:36px;}"
               "QComboBox::drop-down{subcontrol-origin:padding;subcontrol-position:center right;"
               "width:36px;border:none;background:transparent;}"
               "QComboBox::down-arrow{image:url(:/assets/icons/chevron_down_%5.svg);width:20px;"
               "height:20px;}"
               "QComboBox QAbstractItemView{background:%1;color:%2;border:1px solid %3;"
               "border-radius:10px;padding:4px;outline:none;selection-background-color:%4;"
               "selection-color:%2;}"
               "QComboBox QAbstractItemView::item{min-height:32px;padding:0px 10px;border-radius:6px;}")
               .arg(rgba(card.color), rgba(c.onSurface), rgba(card.side),
                    rgba(c.dark ? QColor(255, 255, 255, 20) : QColor(0, 0, 0, 13)),
                    c.dark ? QStringLiteral("dark") : QStringLiteral("light"));
    // A round handle on a thin rounded track, visible on both backgrounds.
    css +=
        QStringLiteral("QSlider:horizontal{min-height:24px;}"
                       "QSlider::groove:horizontal{height:4px;border-radius:2px;background:%1;}"
                       "QSlider::add-page:horizontal{background:%1;border-radius:2px;}"
                       "QSlider::sub-page:horizontal{background:%2;border-radius:2px;}"
                       "QSlider::handle:horizontal{width:18px;height:18px;margin:-8px 0px;border-radius:10px;"
                       "background:white;border:1px solid %3;}")
            .arg(rgba(c.dark ? QColor(0xFF3A3A3C) : QColor(0xFFE5E7EB)), rgba(c.primary),
                 rgba(c.dark ? QColor(0, 0, 0, 0) : QColor(0, 0, 0, 40)));
    css += buttonRule(QStringLiteral("QPushButton"), elevatedButton);
    // The keyboard's ring is drawn to each button's own shape; the style's square frame would sit inside it.
    css += QStringLiteral("QPushButton{outline:none;}");
    // The variants must follow the plain QPushButton rules. A variant's base rule weighs as much
    // as QPushButton:hover, and only its later place keeps the filled button's hover colour off
    // it.
    css += buttonRule(QStringLiteral("QPushButton[variant=\"outlined\"]"), outlinedButton);
    css += buttonRule(QStringLiteral("QPushButton[variant=\"text\"]"), textButton);
    css += QStringLiteral("QFrame[role=\"card\"]{background:%1;border:1px solid %2;border-radius:%3px;}")
               .arg(rgba(card.color), rgba(card.side))
               .arg(card.radius);
    css += QStringLiteral("QDialog{background:%1;}").arg(rgba(dialogBackground));
    // Frame shapes 4 and 5 are QFrame's HLine and VLine. They are painted as a solid fill, with
    // the native frame line switched off.
    css += QStringLiteral(
               "QFrame[frameShape=\"4\"],QFrame[frameShape=\"5\"]{color:%1;background:%1;border:none;}")
               .arg(rgba(divider));
    // The child selectors step from the scroll area to its viewport and then to the content
    // widget, so that the page behind shows through the content too.
    css += QStringLiteral("QScrollArea{background:transparent;border:none;}"
                          "QScrollArea>QWidget>QWidget{background:transparent;}");
    return css;
}

QColor AppTheme::brand()
{
    return kBrand;
}

// The mode comes in as an argument rather than from the application palette, so setButtons() and
// palette() can ask for the tone of a theme that is not in force.
QColor AppTheme::accentText(bool dark)
{
    // The light tone is the brand blue a little deeper: the brand itself reads under 4.5:1 on the glass over
    // the backdrop and on the accent's own wash (a chosen tile).
    return dark ? QColor(0xFF7DBBFF) : QColor(0xFF0857A5);
}

// Makes a colour readable as text on dark surfaces. In light mode it comes back unchanged, as do
// invalid colours and near-greys (saturation under 0.3) in either mode.
QColor AppTheme::textTone(const QColor& color, bool dark)
{
    if (!dark || !color.isValid() || color.hslSaturationF() < 0.3)
        return color;
    // rgb() leaves alpha out, so a translucent brand colour is recognised too. Other colours move
    // a tenth of the way to white per step: a channel at 0.2 goes to 0.28, then 0.352. The limit
    // of 20 steps bounds the loop.
    QColor tone = color.rgb() == kBrand.rgb() ? accentText(true) : color;
    // 0.36 reads at 4.5:1 and more on the dark surfaces and their tints.
    for (int step = 0; step < 20 && ColorContrast::luminance(tone) < 0.36; ++step)
        tone = QColor::fromRgbF(float(tone.redF() * 0.9 + 0.1), float(tone.greenF() * 0.9 + 0.1),
                                float(tone.blueF() * 0.9 + 0.1));
    // Both the accent and the mixed colours are opaque, so the caller's alpha is put back here.
    tone.setAlpha(color.alpha());
    return tone;
}

namespace {
// The glass at its deepest grey-blue, where the backdrop shows most: the deepest of the light pages.
const QColor kLightGlass(0xFFC8D4E1);

// A colour made darker, hue and saturation kept, until it reads at `ratio` on `surface`.
QColor deepenedOn(const QColor& color, const QColor& surface, double ratio)
{
    // In HSL the lightness can be lowered alone. A colour that already reaches the ratio skips the
    // loop.
    QColor tone = color.toHsl();
    // Lightness drops by 0.02 a step and is held at 0, since setHslF() refuses negative values.
    // The loop ends at black even when the ratio cannot be reached.
    while (ColorContrast::ratio(tone, surface) < ratio && tone.lightnessF() > 0)
        tone.setHslF(tone.hslHueF(), tone.hslSaturationF(), std::max(0.0f, tone.lightnessF() - 0.02f),
                     tone.alphaF());
    return tone.toRgb();
}
} // namespace

// Gives the tone for text that lies on a tint of its own colour. Unlike iconTone(), it deepens
// greys as well in light mode; dark mode is left to textTone().
QColor AppTheme::toneOnOwnWash(const QColor& color, bool dark)
{
    if (dark || !color.isValid())
        return textTone(color, dark);
    // The deepest wash the kit lays under such a text: the colour at 16 % over the glass.
    const auto over = [](float c, float page) { return c * 0.16f + page * 0.84f; };
    // The wash is mixed from the original colour and stays fixed while the text deepens. For the
    // brand, red 10 over the glass's 200 gives about 170.
    const QColor wash =
        QColor::fromRgbF(over(color.redF(), kLightGlass.redF()), over(color.greenF(), kLightGlass.greenF()),
                         over(color.blueF(), kLightGlass.blueF()));
    return deepenedOn(color, wash, 4.5);
}

// Icons need only 3:1, measured on the bare glass without a wash, so they stay closer to their
// original colour than text does. Near-greys are kept as they are in light mode.
QColor AppTheme::iconTone(const QColor& color, bool dark)
{
    if (dark || !color.isValid() || color.hslSaturationF() < 0.3)
        return textTone(color, dark);
    return deepenedOn(color, kLightGlass, 3.0);
}

// The function-local static is built on the first call and lives until exit, so callers may keep
// the reference.
const AppTheme::ActionIconTheme& AppTheme::actionIconTheme()
{
    static const ActionIconTheme theme{QStringLiteral("arrow_back_ios"), 20};
    return theme;
}

// The light theme's white window has lightness 1 and the dark theme's black one 0, so the two fall
// clearly on either side of the limit.
bool AppTheme::isDark(const QPalette& palette)
{
    return palette.color(QPalette::Window).lightnessF() < 0.5;
}

// The widget is never looked at, so a null pointer gives the same answer.
bool AppTheme::isDark(const QWidget*)
{
    // The theme in force is the application's: widget palettes may be
    // rewritten by style-sheet polishing (transparent backgrounds) and say
    // nothing about the brightness.
    return isDark(QApplication::palette());
}
