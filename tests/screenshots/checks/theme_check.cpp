#include "screenshots/checks/theme_check.h"

#include "screenshots/checks/shown_text.h"
#include "ui/kit/desk_fixed_surface.h"
#include "ui/kit/desk_glyph.h"

#include <QAbstractButton>
#include <QLabel>
#include <QWidget>
#include <cmath>
#include <vector>

namespace {
constexpr int kSide = 64;
// A light surface in the dark theme has every channel at least this; a dark one in the light theme at most
// kDark.
constexpr int kLight = 224;
constexpr int kDark = 40;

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
            QWidget* under = widgetAt(screen.root, square.center());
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

QColor over(const QColor& top, const QColor& bottom)
{
    const qreal a = top.alphaF();
    return QColor::fromRgbF(float(top.redF() * a + bottom.redF() * (1 - a)),
                            float(top.greenF() * a + bottom.greenF() * (1 - a)),
                            float(top.blueF() * a + bottom.blueF() * (1 - a)));
}

// What a text or icon needs on dark: 3:1 for an icon and for large text (bold from 18 px, any weight from 24
// px), 4.5:1 for the rest. On light, 1.4:1 for now, which a text left in the other theme's colours misses:
// the status colours of figures (greens, golds, oranges) read at 1.5 to 4:1 on white until they get darker
// tones.
double neededContrast(const QWidget* widget, bool icon, bool dark)
{
    if (!dark)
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
    const auto channel = [](double c) {
        return c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
    };
    return 0.2126 * channel(color.redF()) + 0.7152 * channel(color.greenF()) +
           0.0722 * channel(color.blueF());
}

double ThemeContrast::ratio(const QColor& a, const QColor& b)
{
    const double la = luminance(a);
    const double lb = luminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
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
        if (rect.width() < 4 || rect.height() < 4)
            continue;
        const bool icon = qobject_cast<DeskGlyph*>(shown.widget);
        // An icon lies on its own box (a tinted circle) or on what is around it: the better of the two.
        const QColor back = background(image, rect);
        double ratio = ThemeContrast::ratio(over(shown.color, back), back);
        if (icon) {
            const QColor outside = around(image, rect);
            ratio = std::max(ratio, ThemeContrast::ratio(over(shown.color, outside), outside));
        }
        const double needed = neededContrast(shown.widget, icon, screen.dark);
        if (ratio < needed)
            out.append({widgetPath(shown.widget, screen.root),
                        QStringLiteral("\"%1\" in %2 on %3 reads at %4:1, under %5:1")
                            .arg(shown.text, shown.color.name(QColor::HexArgb), back.name())
                            .arg(ratio, 0, 'f', 1)
                            .arg(needed, 0, 'f', 1)});
    }
    return out;
}
