#pragma once
// The two application themes: colours, the Inter type scale and the look of
// buttons, fields, cards, dialogs and dividers. A theme is a plain value; it
// reaches the widgets as a QPalette, an application font and a style sheet
// (see ThemeSwitch). Custom-painted widgets read the brightness from their
// palette with AppTheme::isDark.
#include <QColor>
#include <QFont>
#include <QPalette>
#include <QString>

class QWidget;

struct TextStyle {
    qreal size = 14;
    int weight = 400; // CSS-like: 400 regular … 800 extra bold
    QColor color;
    QFont font() const;
    TextStyle withSize(qreal s) const { return {s, weight, color}; }
    TextStyle withColor(const QColor& c) const { return {size, weight, c}; }
};

struct AppColorScheme {
    bool dark = false;
    QColor primary, onPrimary, secondary, onSecondary, error, onError;
    QColor surface, onSurface, surfaceContainerHighest, surfaceTint, background, onBackground;
};

struct AppTextTheme {
    TextStyle displayLarge, displayMedium, displaySmall, headlineMedium, headlineSmall;
    TextStyle titleLarge, titleMedium, titleSmall, bodyLarge, bodyMedium, bodySmall;
    TextStyle labelLarge, labelMedium, labelSmall;
};

struct ButtonLook {
    QColor background; // invalid: none
    QColor foreground;
    QColor side; // invalid: no outline
    int paddingX = 24;
    int paddingY = 16;
    int radius = 12;
    TextStyle text;
};

struct ThemeData {
    AppColorScheme colorScheme;
    AppTextTheme textTheme;
    QColor scaffoldBackground, canvas, dialogBackground, divider;
    int dividerThickness = 1;
    struct {
        QColor background, selected, unselected;
    } bottomNavigation;
    struct {
        QColor background, icons;
        TextStyle title;
        bool centerTitle = true;
    } appBar;
    struct {
        QColor color, side;
        int radius = 16;
    } card;
    struct {
        QColor fill, hint, border, focused, error;
        int radius = 12;
        int padding = 16;
    } input;
    ButtonLook elevatedButton, outlinedButton, textButton;

    bool isDark() const { return colorScheme.dark; }
    QPalette palette() const;
    // The component looks as a style sheet for the whole application.
    QString styleSheet() const;
};

namespace AppTheme {
ThemeData lightTheme();
ThemeData darkTheme();
inline ThemeData theme(bool dark)
{
    return dark ? darkTheme() : lightTheme();
}

// The back button's icon: the iOS-style back chevron at 20 px.
struct ActionIconTheme {
    QString backIcon;
    int size;
};
const ActionIconTheme& actionIconTheme();

// The brand blue, the light theme's accent: the fill of the main buttons in both themes.
QColor brand();
// The accent as the colour of texts and icons: the brand blue reads at 3:1 on the dark surfaces, this lighter
// blue at 4.5:1 and more; in light, a deeper blue that reads at 4.5:1 on the glass.
QColor accentText(bool dark);
// A coloured text or icon (a status's red or green, a goal's colour) as it reads in the theme: on dark, the
// accent becomes accentText and a colour too deep for 4.5:1 is lightened towards white; greys stay as given.
QColor textTone(const QColor& color, bool dark);
// The same on a pale wash of its own colour (a status pill, a tinted tile): in light, the colour deepened,
// hue kept, until it reads at 4.5:1 on that wash; on dark, textTone.
QColor toneOnOwnWash(const QColor& color, bool dark);
// A coloured icon as it reads in the theme: in light, a colour under 3:1 on the glass deepened, hue kept,
// until it reaches it (a gold, a pale green); on dark, textTone.
QColor iconTone(const QColor& color, bool dark);

// Whether the theme in force is dark (the widget is where the question comes from).
bool isDark(const QWidget* widget = nullptr);
bool isDark(const QPalette& palette);
} // namespace AppTheme
