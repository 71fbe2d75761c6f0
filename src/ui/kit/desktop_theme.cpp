/*
 * Derives the desktop look from the app theme in two forms: a struct of colours and text styles,
 * and the Qt style sheet built from that struct. What a style sheet here doesn't cover, such as
 * tooltip delays and the check box, comes from a proxy style over Fusion that is installed once
 * for the whole application.
 */
#include "ui/kit/desktop_theme.h"

#include "ui/kit/desk_palette.h"
#include "ui/theme/color_opacity.h"
#include "ui/theme/material_icons.h"

#include <QApplication>
#include <QPainter>
#include <QProxyStyle>
#include <QStyleFactory>
#include <QStyleOption>

namespace {
// Qt style sheets read a whole-number alpha as 0 to 255, so opaque white becomes
// rgba(255,255,255,255).
QString rgba(const QColor& c)
{
    return QStringLiteral("rgba(%1,%2,%3,%4)").arg(c.red()).arg(c.green()).arg(c.blue()).arg(c.alpha());
}

// Leaves out the colour; rules that need one add it themselves.
QString font(const TextStyle& s)
{
    return QStringLiteral("font-size:%1px;font-weight:%2;").arg(s.size).arg(s.weight);
}

// Overrides a few hints, metrics and one primitive; everything else falls through to the Fusion
// style, which the proxy owns.
class DesktopStyle : public QProxyStyle {
  public:
    DesktopStyle() : QProxyStyle(QStyleFactory::create(QStringLiteral("Fusion"))) {}

    int styleHint(StyleHint hint, const QStyleOption* option, const QWidget* widget,
                  QStyleHintReturn* returnData) const override
    {
        switch (hint) {
        case SH_ToolTip_WakeUpDelay:
            return 500;
        case SH_ToolTip_FallAsleepDelay:
            // For this many milliseconds after a tooltip closes, the next one appears without the
            // wake-up delay.
            return 2000;
        case SH_Menu_Scrollable:
            // A menu too tall for the screen scrolls instead of breaking into several columns.
            return 1;
        default:
            return QProxyStyle::styleHint(hint, option, widget, returnData);
        }
    }

    int pixelMetric(PixelMetric metric, const QStyleOption* option, const QWidget* widget) const override
    {
        // Width and height share one constant, so the indicator stays square, and layouts reserve
        // the size that drawCheckBox() is then given.
        if (metric == PM_IndicatorWidth || metric == PM_IndicatorHeight)
            return kCheckBoxSize;
        if (metric == PM_CheckBoxLabelSpacing)
            return 8;
        return QProxyStyle::pixelMetric(metric, option, widget);
    }

    void drawPrimitive(PrimitiveElement element, const QStyleOption* option, QPainter* painter,
                       const QWidget* widget) const override
    {
        if (element == PE_IndicatorCheckBox) {
            drawCheckBox(option, painter, widget);
            return;
        }
        QProxyStyle::drawPrimitive(element, option, painter, widget);
    }

  private:
    static constexpr int kCheckBoxSize = 20;

    // The kit's check box: a rounded square with a hairline side, filled with
    // the accent and a white check mark when ticked.
    static void drawCheckBox(const QStyleOption* option, QPainter* painter, const QWidget* widget)
    {
        const bool dark = AppTheme::isDark(widget);
        const bool enabled = option->state & State_Enabled;
        // The partly checked state shares the filled look and differs only in its glyph.
        const bool ticked = option->state & (State_On | State_NoChange);
        // The 1.5 px pen is centred on the edge and reaches 0.75 px outwards, so an inset of 1 px
        // keeps it from being clipped.
        const QRectF box = QRectF(option->rect).adjusted(1, 1, -1, -1);
        painter->save();
        painter->setRenderHint(QPainter::Antialiasing);
        // Set on the painter, so a disabled box fades as a whole, glyph included, until restore()
        // resets it.
        painter->setOpacity(enabled ? 1.0 : 0.45);
        if (ticked) {
            painter->setPen(Qt::NoPen);
            painter->setBrush(DeskPalette::accent());
            painter->drawRoundedRect(box, 6, 6);
            MaterialIcons::paint(*painter, box,
                                 option->state & State_NoChange ? QStringLiteral("remove")
                                                                : QStringLiteral("check"),
                                 Qt::white, 16);
        } else {
            painter->setPen(QPen(dark ? whiteAt(0.35) : blackAt(0.30), 1.5));
            painter->setBrush(dark ? whiteAt(0.04) : QColor(Qt::white));
            painter->drawRoundedRect(box, 6, 6);
        }
        // Drawn last, over either state, so the accent outline replaces the hairline side; a
        // disabled box does not react.
        if (option->state & State_MouseOver && enabled) {
            painter->setPen(QPen(DeskPalette::accent(), 1.5));
            painter->setBrush(Qt::NoBrush);
            painter->drawRoundedRect(box, 6, 6);
        }
        painter->restore();
    }
};
} // namespace

// Leaves 460 px between the two insets while the window allows it: 1000 gives 270 on each side.
// Below 540 the minimum of 40 takes over and the space between shrinks.
int desktopDialogInset(int windowWidth)
{
    return qMax(40, (windowWidth - 460) / 2);
}

// Radii and paddings that styleSheet() reads are not assigned here, so they keep what
// DesktopThemeData starts with.
DesktopThemeData desktopTheme(const ThemeData& theme, QSize window)
{
    DesktopThemeData d;
    d.base = theme; // Inter is already the text family of both themes
    const bool dark = theme.isDark();
    const QColor onSurface = theme.colorScheme.onSurface;
    // Surface and hairline come first because the dialog and menu entries below copy them.
    d.surface = dark ? QColor(0xFF262626) : QColor(Qt::white);
    d.hairline = dark ? whiteAt(0.12) : blackAt(0.08);
    // The invalid colour has no effect on the style sheet, whose button rule takes only the size
    // and weight.
    d.buttonText = {14, 600, QColor()};
    d.dialog.background = d.surface;
    d.dialog.side = d.hairline;
    d.dialog.shadow = blackAt(0.40);
    d.dialog.title = {17, 600, onSurface};
    d.dialog.content = {14, 400, onSurface};
    // Fixed for the width passed in; a resized window needs a newly built theme to get a matching
    // inset.
    d.dialog.insetX = desktopDialogInset(window.width());
    d.snackBar.background = dark ? QColor(0xFF2C2C2E) : QColor(0xFF1F2937);
    d.snackBar.content = {14, 500, Qt::white};
    d.menu.color = d.surface;
    d.menu.side = d.hairline;
    d.menu.shadow = blackAt(0.30);
    d.menu.text = {13, 400, onSurface};
    d.tooltip.background = dark ? QColor(0xFF3A3A3C) : QColor(0xFF1F2937);
    d.tooltip.text = {12, 500, Qt::white};
    d.appBar.title = {17, 600, onSurface};
    return d;
}

QString DesktopThemeData::styleSheet() const
{
    QString css;
    css += QStringLiteral("QPushButton{%1}").arg(font(buttonText));
    css += QStringLiteral("QDialog{background:%1;border:1px solid %2;}")
               .arg(rgba(dialog.background), rgba(dialog.side));
    // Each arg() call fills the lowest markers still left, so the calls must follow the numbering:
    // %1 and %2, then %3, %4, and last %5 to %7. The side colour %2 serves both the border and the
    // separator.
    css += QStringLiteral(
               "QMenu{background:%1;border:1px solid %2;border-radius:%3px;padding:%4px 0px;color:%5;%6}"
               "QMenu::item{padding:6px 14px;border-radius:6px;margin:0px 4px;}"
               "QMenu::item:selected{background:%7;}"
               "QMenu::separator{height:1px;background:%2;margin:4px 8px;}")
               .arg(rgba(menu.color), rgba(menu.side))
               .arg(menu.radius)
               .arg(menu.paddingY)
               .arg(rgba(menu.text.color), font(menu.text), rgba(isDark() ? whiteAt(0.08) : blackAt(0.05)));
    // The same numbering rule applies here; in the padding the vertical value comes before the
    // horizontal one.
    css +=
        QStringLiteral("QToolTip{background:%1;color:%2;border:none;border-radius:%3px;padding:%4px %5px;%6}")
            .arg(rgba(tooltip.background), rgba(tooltip.text.color))
            .arg(tooltip.radius)
            .arg(tooltip.paddingY)
            .arg(tooltip.paddingX)
            .arg(font(tooltip.text));
    return css;
}

// Repeated calls do nothing, so the application is restyled once. QApplication takes ownership of
// the style, and must exist before any widget relies on it.
void installDesktopStyle()
{
    static bool installed = false;
    if (installed)
        return;
    installed = true;
    QApplication::setStyle(new DesktopStyle);
}
