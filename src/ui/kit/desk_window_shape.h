#pragma once
// Separate windows drawn as rounded cards (menus, frameless dialogs) have a
// see-through background. Without a compositor, as on a bare X11 desktop, the
// see-through corners come out black; so each such window is also cut to its
// rounded outline, and its rim painted opaque, which looks right either way.
#include <QRegion>
#include <QSize>

class QPainter;
class QWidget;
struct DeskDecoration;

namespace DeskWindowShape {
// Makes `window` see-through and keeps it cut to `radius` corners as it resizes.
void apply(QWidget* window, qreal radius);
// The pixels a window of `size` with `radius` corners keeps.
QRegion region(const QSize& size, qreal radius);
// Paints `look` over the whole `window`: its fill first covers the kept pixels
// edge to edge, so no half-covered rim pixel shows the black behind it.
void paint(QPainter& painter, const QWidget* window, const DeskDecoration& look);
} // namespace DeskWindowShape
