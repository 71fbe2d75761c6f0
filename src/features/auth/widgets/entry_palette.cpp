/*
 * Builds the colour sets of the entry screens and picks one for a widget: fixed whites when
 * DesktopLayout places it in the entry layout, else colours taken from the light or dark theme.
 * The sets are plain values that can be compared, which lets EntryTheme see that nothing changed
 * and skip restyling.
 */
#include "features/auth/widgets/entry_palette.h"

#include "ui/kit/desktop_layout.h"
#include "ui/theme/app_theme.h"
#include "ui/theme/color_opacity.h"

namespace {
const QColor kBrandBlue(0xFF0A66C2);
} // namespace

EntryPalette EntryPalette::onBlueSurface()
{
    EntryPalette p;
    p.onBlue = true;
    p.background = Qt::transparent;
    p.foreground = Qt::white;
    p.secondary = whiteAt(0.95);
    p.fieldFill = whiteAt(0.12);
    p.fieldBorder = whiteAt(0.22);
    p.accent = Qt::white;
    p.onAccent = kBrandBlue;
    p.disabledBackground = whiteAt(0.22);
    p.disabledForeground = whiteAt(0.7);
    // A pale pink reads at 3.5:1 on the blue; white at 4.5:1 and more, the message says it is an error.
    p.error = Qt::white;
    return p;
}

EntryPalette EntryPalette::plain(bool dark)
{
    const ThemeData theme = AppTheme::theme(dark);
    EntryPalette p;
    p.background = theme.scaffoldBackground;
    p.foreground = theme.colorScheme.onSurface;
    p.secondary = withOpacity(theme.colorScheme.onSurface, 0.7);
    p.fieldFill = theme.input.fill;
    p.fieldBorder = theme.input.border;
    p.accent = kBrandBlue;
    p.onAccent = Qt::white;
    p.disabledBackground = withOpacity(theme.colorScheme.onSurface, 0.12);
    p.disabledForeground = withOpacity(theme.colorScheme.onSurface, 0.38);
    p.error = theme.colorScheme.error;
    return p;
}

// The answer holds for the moment of the call. A later move of the widget or a theme switch does
// not reach a set already returned, so callers ask again.
EntryPalette EntryPalette::of(const QWidget* widget)
{
    return DesktopLayout::isEntry(widget) ? onBlueSurface() : plain(AppTheme::isDark(widget));
}

QString EntryPalette::css(const QColor& color)
{
    // Alpha goes out on the same 0 to 255 scale as the colours: opaque white gives
    // rgba(255,255,255,255).
    return QStringLiteral("rgba(%1,%2,%3,%4)")
        .arg(color.red())
        .arg(color.green())
        .arg(color.blue())
        .arg(color.alpha());
}
