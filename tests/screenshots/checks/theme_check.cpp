#include "screenshots/checks/theme_check.h"

#include "screenshots/checks/shown_text.h"
#include "ui/kit/desk_fixed_surface.h"

#include <QWidget>
#include <vector>

namespace {
constexpr int kSide = 64;
constexpr int kTextDistance = 13; // 5 % of a channel

// The deepest shown widget at `point` of the root, whether or not it takes the mouse.
QWidget* widgetAt(QWidget* root, QPoint point)
{
    QWidget* found = root;
    for (bool deeper = true; deeper;) {
        deeper = false;
        const QObjectList& children = found->children();
        for (auto it = children.rbegin(); it != children.rend(); ++it) {
            auto* child = qobject_cast<QWidget*>(*it);
            if (!child || child->isWindow() || child->isHidden())
                continue;
            if (QRect(child->mapTo(root, QPoint(0, 0)), child->size()).contains(point)) {
                found = child;
                deeper = true;
                break;
            }
        }
    }
    return found;
}

QList<ScreenFinding> pureSurfaces(const RenderedScreen& screen)
{
    const QImage image = screen.image.convertToFormat(QImage::Format_RGB32);
    const int w = image.width();
    const int h = image.height();
    std::vector<unsigned char> pure(size_t(w) * h);
    for (int y = 0; y < h; ++y) {
        const auto* line = reinterpret_cast<const QRgb*>(image.constScanLine(y));
        for (int x = 0; x < w; ++x) {
            const QRgb c = line[x];
            pure[size_t(y) * w + x] = screen.dark ? (qRed(c) >= 250 && qGreen(c) >= 250 && qBlue(c) >= 250)
                                                  : (qRed(c) <= 5 && qGreen(c) <= 5 && qBlue(c) <= 5);
        }
    }
    // Sums over the rectangle from the origin: a window is solid when its sum is its area.
    std::vector<int> sum(size_t(w + 1) * (h + 1), 0);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            sum[size_t(y + 1) * (w + 1) + x + 1] = pure[size_t(y) * w + x] + sum[size_t(y) * (w + 1) + x + 1] +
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
            // The whole surface: its bounding box through the pure pixels joined to the square.
            QRect box = square;
            std::vector<QPoint> stack{square.center()};
            std::vector<unsigned char> seen(size_t(w) * h, 0);
            while (!stack.empty()) {
                const QPoint p = stack.back();
                stack.pop_back();
                if (p.x() < 0 || p.y() < 0 || p.x() >= w || p.y() >= h)
                    continue;
                const size_t i = size_t(p.y()) * w + p.x();
                if (seen[i] || !pure[i])
                    continue;
                seen[i] = 1;
                box |= QRect(p, QSize(1, 1));
                stack.insert(stack.end(), {{p.x() + 1, p.y()}, {p.x() - 1, p.y()}, {p.x(), p.y() + 1}, {p.x(), p.y() - 1}});
            }
            reported.append(box);
            QWidget* under = widgetAt(screen.root, square.center());
            if (DeskFixedSurface::declared(under))
                continue;
            out.append({widgetPath(under, screen.root),
                        QStringLiteral("a %1 × %2 px surface of pure %3 at (%4, %5)")
                            .arg(box.width())
                            .arg(box.height())
                            .arg(screen.dark ? u"white in the dark theme" : u"black in the light theme")
                            .arg(box.x())
                            .arg(box.y())});
        }
    }
    return out;
}

// The colour under a text: the median by lightness of its rectangle's edge, where glyphs seldom reach;
// the most common colour would be the text's own over a gradient.
QColor background(const QImage& image, const QRect& rect)
{
    QList<QRgb> edge;
    for (int x = rect.left(); x <= rect.right(); ++x)
        edge << image.pixel(x, rect.top()) << image.pixel(x, rect.bottom());
    for (int y = rect.top() + 1; y < rect.bottom(); ++y)
        edge << image.pixel(rect.left(), y) << image.pixel(rect.right(), y);
    std::sort(edge.begin(), edge.end(), [](QRgb a, QRgb b) { return qGray(a) < qGray(b); });
    return QColor::fromRgb(edge.at(edge.size() / 2) | 0xff000000u);
}

QColor over(const QColor& top, const QColor& bottom)
{
    const qreal a = top.alphaF();
    return QColor::fromRgbF(float(top.redF() * a + bottom.redF() * (1 - a)),
                            float(top.greenF() * a + bottom.greenF() * (1 - a)),
                            float(top.blueF() * a + bottom.blueF() * (1 - a)));
}
} // namespace

QList<ScreenFinding> themeFindings(const RenderedScreen& screen, const QList<QWidget*>& widgets)
{
    QList<ScreenFinding> out = pureSurfaces(screen);
    const QRect bounds = screen.image.rect();
    for (const ShownText& shown : shownTexts(widgets, screen.dark)) {
        if (!shown.color.isValid() || shown.color.alpha() == 0 || underLayer(shown.widget))
            continue;
        const QRect rect = shownRect(shown.widget, screen.root) & bounds;
        if (rect.width() < 4 || rect.height() < 4)
            continue;
        const QColor back = background(screen.image, rect);
        const QColor text = over(shown.color, back);
        const int distance = std::max({std::abs(text.red() - back.red()), std::abs(text.green() - back.green()),
                                       std::abs(text.blue() - back.blue())});
        if (distance <= kTextDistance)
            out.append({widgetPath(shown.widget, screen.root),
                        QStringLiteral("text \"%1\" in %2 on a background of %3")
                            .arg(shown.text, shown.color.name(QColor::HexArgb), back.name())});
    }
    return out;
}
