#pragma once
// The colours that carry meaning on the analytics page, per theme.
#include <QColor>

struct AnalyticsColors {
    // Money in and a good change.
    static QColor good(bool dark) { return dark ? QColor(0xFF90CA90) : QColor(0xFF2F7D33); }
    // Money out, a bad change and a negative net.
    static QColor bad(bool dark) { return dark ? QColor(0xFFFFAEA7) : QColor(0xFFC0262C); }
    static QColor secondary(bool dark) { return dark ? QColor(0xFF9E9E9E) : QColor(0xFF474747); }
    // Bar tracks, grid lines and the donut's rest section.
    static QColor track(bool dark)
    {
        return dark ? QColor::fromRgba(0x1AFFFFFF) : QColor::fromRgba(0x14000000);
    }
    static QColor walletBar() { return QColor(0xFF0A66C2); }
    static QColor tooltip(bool dark) { return dark ? QColor(0xFF3A3A3A) : QColor(0xFF1F2937); }
};
