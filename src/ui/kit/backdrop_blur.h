#pragma once
// A Gaussian-like blur for glass surfaces: three box passes on a reduced copy,
// which is fast enough for a window-sized snapshot at large radii.
#include <QImage>

namespace BackdropBlur {
QImage blurred(const QImage& source, qreal sigma);
}
