/*
 * Blurs an image by shrinking it, averaging along rows and columns, and scaling it back to its old
 * size. Only a pass over rows exists, so the columns are handled by transposing the image, running
 * the same pass and transposing back. The source itself is not changed.
 */
#include "ui/kit/backdrop_blur.h"

#include <QtMath>
#include <algorithm>
#include <vector>

namespace {
// One horizontal box pass of radius r over every row of a premultiplied ARGB image.
void boxRows(QImage& image, int r)
{
    const int w = image.width();
    std::vector<quint32> line(w);
    for (int y = 0; y < image.height(); ++y) {
        auto* row = reinterpret_cast<quint32*>(image.scanLine(y));
        // Averages are read from this copy, since the row is overwritten as the window moves along
        // it.
        std::copy(row, row + w, line.begin());
        int sums[4] = {0, 0, 0, 0};
        auto add = [&](quint32 px, int sign) {
            sums[0] += sign * int(px >> 24);
            sums[1] += sign * int((px >> 16) & 0xff);
            sums[2] += sign * int((px >> 8) & 0xff);
            sums[3] += sign * int(px & 0xff);
        };
        const int span = 2 * r + 1;
        // Positions beyond an edge repeat the edge pixel, so the window always holds 2r + 1
        // samples and borders do not darken.
        for (int i = -r; i <= r; ++i)
            add(line[std::clamp(i, 0, w - 1)], 1);
        for (int x = 0; x < w; ++x) {
            row[x] = (quint32(sums[0] / span) << 24) | (quint32(sums[1] / span) << 16) |
                     (quint32(sums[2] / span) << 8) | quint32(sums[3] / span);
            // Slides the window one pixel: with r = 2 at x = 5 it covers 3 to 7, then gains 8 and
            // loses 3. The cost per pixel therefore does not grow with r.
            add(line[std::clamp(x + r + 1, 0, w - 1)], 1);
            add(line[std::clamp(x - r, 0, w - 1)], -1);
        }
    }
}

QImage transposed(const QImage& image)
{
    QImage out(image.height(), image.width(), image.format());
    for (int y = 0; y < image.height(); ++y) {
        const auto* row = reinterpret_cast<const quint32*>(image.constScanLine(y));
        for (int x = 0; x < image.width(); ++x)
            reinterpret_cast<quint32*>(out.scanLine(x))[y] = row[x];
    }
    return out;
}
} // namespace

QImage BackdropBlur::blurred(const QImage& source, qreal sigma)
{
    if (source.isNull() || sigma <= 0.5)
        return source;
    // Blur a copy reduced so that the remaining radius stays small; the
    // smooth upscale hides the reduction at these radii.
    const qreal scale = std::clamp(3.0 / sigma, 1.0 / 16, 1.0);
    QImage small =
        source.convertToFormat(QImage::Format_ARGB32_Premultiplied)
            .scaled(qMax(1, qRound(source.width() * scale)), qMax(1, qRound(source.height() * scale)),
                    Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    const qreal s = sigma * scale;
    // Three box passes of this radius approximate a Gaussian of sigma s.
    const int r = qMax(1, qRound((qSqrt(12 * s * s / 3 + 1) - 1) / 2));
    for (int pass = 0; pass < 3; ++pass)
        boxRows(small, r);
    small = transposed(small);
    for (int pass = 0; pass < 3; ++pass)
        boxRows(small, r);
    small = transposed(small);
    QImage result = small.scaled(source.size(), Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    // Scaling worked in device pixels; the ratio is put back so that the result covers the same
    // logical area as the source.
    result.setDevicePixelRatio(source.devicePixelRatio());
    return result;
}
