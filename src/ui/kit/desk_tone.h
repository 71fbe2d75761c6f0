#pragma once
// The two text tones of the desktop: muted (captions, hints) and main text.
#include <QColor>

struct DeskTone {
    static QColor muted(bool dark) { return dark ? QColor(0xFFABABAB) : QColor(0xFF474747); }
    static QColor text(bool dark) { return dark ? QColor(Qt::white) : QColor(Qt::black); }
};
