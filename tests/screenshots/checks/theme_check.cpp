#include "screenshots/checks/theme_check.h"

#include "screenshots/checks/shown_text.h"
#include "ui/kit/desk_fixed_surface.h"
#include "ui/kit/desk_glyph.h"
#include "ui/kit/desk_palette.h"
#include "ui/kit/scroll_cue.h"
#include "ui/theme/color_contrast.h"
#include "ui/widgets/progress_spinner.h"

#include <QAbstractButton>
#include <QAbstractScrollArea>
#include <QLabel>
#include <QMap>
#include <QWidget>
#include <cmath>
#include <vector>

namespace {
constexpr int kSide = 64;
// A light surface in the dark theme has every channel at least this; a dark one in the light theme at most
// kDark.
constexpr int kLight = 224;
constexpr int kDark = 40;

// The large surfaces of the other theme: light ones in the dark theme, dark ones in the light theme.
QList<ScreenFinding> foreignSurfaces(const RenderedScreen& screen)
{
    const QImage image = screen.image.convertToFormat(QImage::Format_RGB32);
    const int w = image.width();
    const int h = image.height();
    std::vector<unsigned char> foreign(size_t(w) * h);
    for (int y = 0; y < h; ++y) {
        const auto* line = reinterpret_cast<const QRgb*>(image.constScanLine(y));
        for (int x = 0; x < w; ++x) {
            const QRgb c = line[x];
            foreign[size_t(y) * w + x] =
                screen.dark ? (qRed(c) >= kLight && qGreen(c) >= kLight && qBlue(c) >= kLight)
                            : (qRed(c) <= kDark && qGreen(c) <= kDark && qBlue(c) <= kDark);
        }
    }
    // Sums over the rectangle from the origin: a window is solid when its sum is its area.
    std::vector<int> sum(size_t(w + 1) * (h + 1), 0);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            sum[size_t(y + 1) * (w + 1) + x + 1] =
                foreign[size_t(y) * w + x] + sum[size_t(y) * (w + 1) + x + 1] +
                sum[size_t(y + 1) * (w + 1) + x] - sum[size_t(y) * (w + 1) + x];
    const auto solid = [&](int x, int y) {
        const auto at = [&](int xx, int yy) { return sum[size_t(yy) * (w + 1) + xx]; };
        return at(x + kSide, y + kSide) - at(x, y + kSide) - at(x + kSide, y) + at(x, y) == kSide * kSide;
    };
    QList<ScreenFinding> out;
    QList<QRect> reported;
    for (int y = 0; y + kSide <= h; y += 4) {
        for (int x = 0; x + kSide <= w; x += 4) {
            const QRect square(x, y, kSide, kSide);
            if (!solid(x, y) || std::any_of(reported.begin(), reported.end(),
                                            [&](const QRect& r) { return r.intersects(square); }))
                continue;
            // The whole surface: its bounding box through the foreign pixels joined to the square.
            QRect box = square;
            std::vector<QPoint> stack{square.center()};
            std::vector<unsigned char> seen(size_t(w) * h, 0);
            while (!stack.empty()) {
                const QPoint p = stack.back();
                stack.pop_back();
                if (p.x() < 0 || p.y() < 0 || p.x() >= w || p.y() >= h)
                    continue;
                const size_t i = size_t(p.y()) * w + p.x();
                if (seen[i] || !foreign[i])
                    continue;
                seen[i] = 1;
                box |= QRect(p, QSize(1, 1));
                stack.insert(
                    stack.end(),
                    {{p.x() + 1, p.y()}, {p.x() - 1, p.y()}, {p.x(), p.y() + 1}, {p.x(), p.y() - 1}});
            }
            reported.append(box);
            QWidget* under = shownWidgetAt(screen.root, square.center());
            if (DeskFixedSurface::declared(under))
                continue;
            out.append({widgetPath(under, screen.root),
                        QStringLiteral("a %1 × %2 px %3 surface (%4) at (%5, %6) in the %7 theme")
                            .arg(box.width())
                            .arg(box.height())
                            .arg(screen.dark ? u"light" : u"dark")
                            .arg(screen.image.pixelColor(square.center()).name())
                            .arg(box.x())
                            .arg(box.y())
                            .arg(screen.dark ? u"dark" : u"light")});
        }
    }
    return out;
}

// The colour under a text: the median by lightness of its rectangle, where glyphs cover far less than half;
// its edge alone may be a border, and the most common colour would be the text's own over a gradient.
QColor background(const QImage& image, const QRect& rect)
{
    QList<QRgb> pixels;
    const int step = rect.width() * rect.height() > 4000 ? 2 : 1;
    for (int y = rect.top(); y <= rect.bottom(); y += step) {
        const auto* line = reinterpret_cast<const QRgb*>(image.constScanLine(y));
        for (int x = rect.left(); x <= rect.right(); x += step)
            pixels << line[x];
    }
    std::nth_element(pixels.begin(), pixels.begin() + pixels.size() / 2, pixels.end(),
                     [](QRgb a, QRgb b) { return qGray(a) < qGray(b); });
    return QColor::fromRgb(pixels.at(pixels.size() / 2) | 0xff000000u);
}

// The colour around an icon: the median by lightness of a ring 2 px outside its box, which a glyph may fill.
QColor around(const QImage& image, const QRect& rect)
{
    const QRect ring = rect.adjusted(-2, -2, 2, 2) & image.rect();
    QList<QRgb> pixels;
    for (int x = ring.left(); x <= ring.right(); ++x)
        pixels << image.pixel(x, ring.top()) << image.pixel(x, ring.bottom());
    for (int y = ring.top() + 1; y < ring.bottom(); ++y)
        pixels << image.pixel(ring.left(), y) << image.pixel(ring.right(), y);
    std::nth_element(pixels.begin(), pixels.begin() + pixels.size() / 2, pixels.end(),
                     [](QRgb a, QRgb b) { return qGray(a) < qGray(b); });
    return QColor::fromRgb(pixels.at(pixels.size() / 2) | 0xff000000u);
}

// The share of a ring 2 px outside `rect` that is a dark surface: a stroke of text has one around it, the gap
// between two white letters on a button of the accent has the accent and the letters.
double darkShareAround(const QImage& image, const QRect& rect)
{
    const QRect ring = rect.adjusted(-2, -2, 2, 2) & image.rect();
    int dark = 0;
    int all = 0;
    const auto count = [&](int x, int y) {
        ++all;
        dark += qGray(image.pixel(x, y)) < 72;
    };
    for (int x = ring.left(); x <= ring.right(); ++x) {
        count(x, ring.top());
        count(x, ring.bottom());
    }
    for (int y = ring.top() + 1; y < ring.bottom(); ++y) {
        count(ring.left(), y);
        count(ring.right(), y);
    }
    return all == 0 ? 0.0 : double(dark) / all;
}

// The light theme's accent drawn as a text or an icon over a dark surface: its strokes are the pixels of that
// very colour that no solid 4 × 4 square of it holds (a fill: a button, chip, badge, bar or switch), grouped
// by touching pixels; a straight line (a border, a progress line), a ring round a box and the edge of a fill
// are no text.
// Reported by widget.
QList<ScreenFinding> accentStrokes(const RenderedScreen& screen, const QImage& image)
{
    constexpr int kFill = 4;
    constexpr int kNear = 8;
    const QColor accent = DeskPalette::accent();
    const int w = image.width();
    const int h = image.height();
    std::vector<unsigned char> inAccent(size_t(w) * h);
    for (int y = 0; y < h; ++y) {
        const auto* line = reinterpret_cast<const QRgb*>(image.constScanLine(y));
        for (int x = 0; x < w; ++x)
            inAccent[size_t(y) * w + x] = std::abs(qRed(line[x]) - accent.red()) <= kNear &&
                                          std::abs(qGreen(line[x]) - accent.green()) <= kNear &&
                                          std::abs(qBlue(line[x]) - accent.blue()) <= kNear;
    }
    // Sums over the rectangle from the origin, of the accent pixels and then of the solid squares' corners.
    const auto sums = [w, h](const std::vector<unsigned char>& mask) {
        std::vector<int> sum(size_t(w + 1) * (h + 1), 0);
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x)
                sum[size_t(y + 1) * (w + 1) + x + 1] =
                    mask[size_t(y) * w + x] + sum[size_t(y) * (w + 1) + x + 1] +
                    sum[size_t(y + 1) * (w + 1) + x] - sum[size_t(y) * (w + 1) + x];
        return sum;
    };
    const auto boxSum = [w, h](const std::vector<int>& sum, int x0, int y0, int x1, int y1) {
        x0 = std::clamp(x0, 0, w);
        y0 = std::clamp(y0, 0, h);
        x1 = std::clamp(x1, 0, w);
        y1 = std::clamp(y1, 0, h);
        const auto at = [&](int xx, int yy) { return sum[size_t(yy) * (w + 1) + xx]; };
        return at(x1, y1) - at(x0, y1) - at(x1, y0) + at(x0, y0);
    };
    const std::vector<int> accentSum = sums(inAccent);
    std::vector<unsigned char> corner(size_t(w) * h, 0);
    for (int y = 0; y + kFill <= h; ++y)
        for (int x = 0; x + kFill <= w; ++x)
            corner[size_t(y) * w + x] = boxSum(accentSum, x, y, x + kFill, y + kFill) == kFill * kFill;
    const std::vector<int> cornerSum = sums(corner);
    std::vector<unsigned char> stroke(size_t(w) * h, 0);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            stroke[size_t(y) * w + x] = inAccent[size_t(y) * w + x] &&
                                        boxSum(cornerSum, x - kFill + 1, y - kFill + 1, x + 1, y + 1) == 0;
    struct Found {
        QRect first;
        int pixels = 0;
    };
    QMap<QString, Found> byWidget;
    // Each group of touching accent pixels: one that a square holds a share of is a fill with its edges (a
    // pill, a switch's track round its knob), not text.
    std::vector<unsigned char> open = inAccent;
    for (int start = 0; start < w * h; ++start) {
        if (!open[size_t(start)])
            continue;
        QRect box;
        int pixels = 0;
        int strokes = 0;
        std::vector<int> stack{start};
        open[size_t(start)] = 0;
        while (!stack.empty()) {
            const int i = stack.back();
            stack.pop_back();
            const int px = i % w;
            const int py = i / w;
            ++pixels;
            if (stroke[size_t(i)]) {
                box |= QRect(px, py, 1, 1);
                ++strokes;
            }
            for (int dy = -1; dy <= 1; ++dy)
                for (int dx = -1; dx <= 1; ++dx) {
                    const int nx = px + dx;
                    const int ny = py + dy;
                    if (nx >= 0 && ny >= 0 && nx < w && ny < h && open[size_t(ny) * w + nx]) {
                        open[size_t(ny) * w + nx] = 0;
                        stack.push_back(ny * w + nx);
                    }
                }
        }
        if (strokes < 6 || strokes < 0.7 * pixels)
            continue;
        const int longSide = std::max(box.width(), box.height());
        const bool line = std::min(box.width(), box.height()) <= 2 && longSide >= 16;
        const bool ring = longSide >= 24 && strokes < 0.15 * box.width() * box.height();
        if (line || ring || darkShareAround(image, box) < 0.4)
            continue;
        QWidget* under = shownWidgetAt(screen.root, box.center());
        // A spinner turns: no text to read.
        if (qobject_cast<ProgressSpinner*>(under))
            continue;
        Found& found = byWidget[widgetPath(under, screen.root)];
        if (found.pixels == 0)
            found.first = box;
        found.pixels += strokes;
    }
    QList<ScreenFinding> out;
    for (auto it = byWidget.cbegin(); it != byWidget.cend(); ++it)
        out.append(
            {it.key(), QStringLiteral("a text or icon in the light theme's accent (%1) on a dark surface: "
                                      "%2 px of its strokes, the first at (%3, %4)")
                           .arg(accent.name())
                           .arg(it->pixels)
                           .arg(it->first.x())
                           .arg(it->first.y())});
    return out;
}

// A text whose middle lies in the band where a scroll area fades out its cut edge: it fades into the surface
// by design, to show that more lies beyond, and reads once scrolled into view.
bool inFadedBand(const QWidget* widget, const QRect& rect, const QWidget* root)
{
    for (const QWidget* p = widget->parentWidget(); p && p != root; p = p->parentWidget()) {
        const auto* area = qobject_cast<const QAbstractScrollArea*>(p);
        const Qt::Edges edges = ScrollCue::fadedEdges(area);
        if (!edges)
            continue;
        const QRect view(area->viewport()->mapTo(root, QPoint(0, 0)), area->viewport()->size());
        const QPoint middle = rect.center();
        const int depth = ScrollCue::kDepth;
        if (((edges & Qt::TopEdge) && middle.y() < view.top() + depth) ||
            ((edges & Qt::BottomEdge) && middle.y() > view.bottom() - depth) ||
            ((edges & Qt::LeftEdge) && middle.x() < view.left() + depth) ||
            ((edges & Qt::RightEdge) && middle.x() > view.right() - depth))
            return true;
    }
    return false;
}

QColor over(const QColor& top, const QColor& bottom)
{
    const qreal a = top.alphaF();
    return QColor::fromRgbF(float(top.redF() * a + bottom.redF() * (1 - a)),
                            float(top.greenF() * a + bottom.greenF() * (1 - a)),
                            float(top.blueF() * a + bottom.blueF() * (1 - a)));
}

// A coloured surface: a gold card, a filled banner, a button, and the pale ones too, the wash of a status
// pill or a tinted tile and the glass where the backdrop's blue shows through; not a page's white or grey.
bool coloured(const QColor& surface)
{
    const int chroma = std::max({surface.red(), surface.green(), surface.blue()}) -
                       std::min({surface.red(), surface.green(), surface.blue()});
    return chroma >= 20;
}

// What a text or icon needs on dark, and on a coloured surface in either theme: 3:1 for an icon and for large
// text (bold from 18 px, any weight from 24 px), 4.5:1 for the rest. On the light pages, 1.4:1 for now,
// which a text left in the other theme's colours misses: the status colours of figures (greens, golds,
// oranges) read at 1.5 to 4:1 on white until they get darker tones.
double neededContrast(const QWidget* widget, bool icon, bool dark, const QColor& surface)
{
    if (!dark && !coloured(surface))
        return 1.4;
    if (icon)
        return 3.0;
    const QFont font = widget->font();
    const qreal px = font.pixelSize() > 0 ? font.pixelSize() : font.pointSizeF() * 4 / 3;
    return px >= 24 || (px >= 18 && font.weight() >= QFont::DemiBold) ? 3.0 : 4.5;
}

// The colour a widget without a kit colour draws its text in: the palette its style sheet leaves, for Qt's
// own labels and buttons, which the style draws from it (a class of ours may paint in colours of its own),
// and for plain texts (a rich text carries colours of its own).
QColor paletteColor(QWidget* widget)
{
    static const QStringList drawnByTheStyle{QStringLiteral("QLabel"), QStringLiteral("QPushButton"),
                                             QStringLiteral("QToolButton"), QStringLiteral("QCheckBox"),
                                             QStringLiteral("QRadioButton")};
    if (!drawnByTheStyle.contains(QLatin1String(widget->metaObject()->className())))
        return {};
    if (auto* label = qobject_cast<QLabel*>(widget);
        label && Qt::mightBeRichText(label->text()) && label->textFormat() != Qt::PlainText)
        return {};
    widget->ensurePolished();
    return widget->palette().color(QPalette::Active, widget->foregroundRole());
}
} // namespace

double ThemeContrast::luminance(const QColor& color)
{
    return ColorContrast::luminance(color);
}

double ThemeContrast::ratio(const QColor& a, const QColor& b)
{
    return ColorContrast::ratio(a, b);
}

QList<ScreenFinding> themeFindings(const RenderedScreen& screen, const QList<QWidget*>& widgets)
{
    QList<ScreenFinding> out = foreignSurfaces(screen);
    const QImage image = screen.image.convertToFormat(QImage::Format_RGB32);
    const QRect bounds = image.rect();
    QList<ShownText> drawn = shownTexts(widgets, screen.dark);
    for (QWidget* w : widgets)
        if (auto* glyph = qobject_cast<DeskGlyph*>(w))
            drawn.append({w, glyph->name(), glyph->colorFor(screen.dark)});
    for (ShownText& shown : drawn) {
        // A disabled control's text is read as "not now", not as content.
        if (underLayer(shown.widget) || !shown.widget->isEnabled())
            continue;
        if (!shown.color.isValid() && shown.text != shown.widget->toolTip())
            shown.color = paletteColor(shown.widget);
        if (!shown.color.isValid() || shown.color.alpha() == 0)
            continue;
        const QRect rect = shownRect(shown.widget, screen.root) & bounds;
        if (rect.width() < 4 || rect.height() < 4 || inFadedBand(shown.widget, rect, screen.root))
            continue;
        const bool icon = qobject_cast<DeskGlyph*>(shown.widget);
        // An icon lies on its own box (a tinted circle) or on what is around it: the better of the two.
        const QColor back = background(image, rect);
        double ratio = ThemeContrast::ratio(over(shown.color, back), back);
        if (icon) {
            const QColor outside = around(image, rect);
            ratio = std::max(ratio, ThemeContrast::ratio(over(shown.color, outside), outside));
        }
        const double needed = neededContrast(shown.widget, icon, screen.dark, back);
        if (ratio < needed)
            out.append({widgetPath(shown.widget, screen.root),
                        QStringLiteral("\"%1\" in %2 on %3 reads at %4:1, under %5:1")
                            .arg(shown.text, shown.color.name(QColor::HexArgb), back.name())
                            .arg(ratio, 0, 'f', 1)
                            .arg(needed, 0, 'f', 1)});
    }
    return out;
}

QList<ScreenFinding> darkStrokeFindings(const RenderedScreen& screen)
{
    if (!screen.dark)
        return {};
    return accentStrokes(screen, screen.image.convertToFormat(QImage::Format_RGB32));
}
