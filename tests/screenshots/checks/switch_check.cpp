#include "screenshots/checks/switch_check.h"

#include "ui/widgets/progress_spinner.h"

#include <QWidget>
#include <algorithm>
#include <cstdlib>
#include <vector>

namespace {
// A channel may move by a rounding step where an image is blended or scaled; a change of look moves it more.
constexpr int kChannel = 6;
// Differing pixels are gathered by cells of this side: two within a cell or in touching cells join.
constexpr int kCell = 4;
// A caret's stroke: a few px wide, a line of text tall.
constexpr int kCaretWidth = 3;
constexpr int kCaretHeight = 64;
// The regions named in full; the rest are counted.
constexpr int kNamed = 3;

struct Region {
    QRect box;
    int pixels = 0;
};

bool differs(QRgb a, QRgb b)
{
    return std::abs(qRed(a) - qRed(b)) > kChannel || std::abs(qGreen(a) - qGreen(b)) > kChannel ||
           std::abs(qBlue(a) - qBlue(b)) > kChannel;
}

std::vector<Region> differingRegions(const QImage& a, const QImage& b)
{
    const int w = a.width();
    const int h = a.height();
    const int cw = (w + kCell - 1) / kCell;
    const int ch = (h + kCell - 1) / kCell;
    // Per cell: the box of its differing pixels and their count.
    std::vector<Region> cells(size_t(cw) * ch);
    for (int y = 0; y < h; ++y) {
        const auto* la = reinterpret_cast<const QRgb*>(a.constScanLine(y));
        const auto* lb = reinterpret_cast<const QRgb*>(b.constScanLine(y));
        for (int x = 0; x < w; ++x) {
            if (!differs(la[x], lb[x]))
                continue;
            Region& cell = cells[size_t(y / kCell) * cw + x / kCell];
            cell.box |= QRect(x, y, 1, 1);
            ++cell.pixels;
        }
    }
    std::vector<Region> regions;
    std::vector<unsigned char> seen(cells.size(), 0);
    for (size_t start = 0; start < cells.size(); ++start) {
        if (seen[start] || cells[start].pixels == 0)
            continue;
        Region region;
        std::vector<size_t> stack{start};
        seen[start] = 1;
        while (!stack.empty()) {
            const size_t i = stack.back();
            stack.pop_back();
            region.box |= cells[i].box;
            region.pixels += cells[i].pixels;
            const int cx = int(i % cw);
            const int cy = int(i / cw);
            for (int dy = -1; dy <= 1; ++dy)
                for (int dx = -1; dx <= 1; ++dx) {
                    const int nx = cx + dx;
                    const int ny = cy + dy;
                    if (nx < 0 || ny < 0 || nx >= cw || ny >= ch)
                        continue;
                    const size_t n = size_t(ny) * cw + nx;
                    if (!seen[n] && cells[n].pixels > 0) {
                        seen[n] = 1;
                        stack.push_back(n);
                    }
                }
        }
        regions.push_back(region);
    }
    return regions;
}

bool caretSized(const Region& region)
{
    return region.box.width() <= kCaretWidth && region.box.height() <= kCaretHeight;
}
// The widest the toolbar's offline notice gets, with its gap to the search.
constexpr int kOfflineNoticeRoom = 240;
constexpr int kBlurSpread = 8;
} // namespace

QList<ScreenFinding> switchFindings(const QImage& built, const QImage& switched, QWidget* root,
                                    const QStringList& varying)
{
    if (built.size() != switched.size())
        return {{widgetPath(root, root),
                 QStringLiteral("the switched image is %1 × %2 px, the built one %3 × %4 px")
                     .arg(switched.width())
                     .arg(switched.height())
                     .arg(built.width())
                     .arg(built.height())}};
    std::vector<Region> regions = differingRegions(built.convertToFormat(QImage::Format_RGB32),
                                                   switched.convertToFormat(QImage::Format_RGB32));
    QList<QRect> free;
    for (QWidget* w : shownWidgets(root)) {
        if (qobject_cast<ProgressSpinner*>(w) || varying.contains(w->objectName()))
            free.append(shownRect(w, root));
    }
    // The toolbar's offline notice comes when the screen's fetches fail, at a moment the two grabs do not
    // share (also in the picture of the window behind a sheet, where the toolbar is hidden): its place, left
    // of the search, is free.
    for (const QWidget* toolbar : root->findChildren<QWidget*>(QStringLiteral("toolbar")))
        if (const QWidget* search = toolbar->findChild<QWidget*>(QStringLiteral("tuto-desk-search"))) {
            const QPoint origin = toolbar->mapTo(root, QPoint(0, 0));
            const int right = search->mapTo(root, QPoint(0, 0)).x();
            // The blur of a sheet's picture spreads the notice a few px past the toolbar.
            free.append(QRect(QPoint(std::max(origin.x(), right - kOfflineNoticeRoom), origin.y()),
                              QPoint(right, origin.y() + toolbar->height()))
                            .adjusted(0, -kBlurSpread, kBlurSpread, kBlurSpread));
        }
    std::erase_if(regions, [&free](const Region& r) {
        return caretSized(r) ||
               std::any_of(free.begin(), free.end(), [&r](const QRect& f) { return f.contains(r.box); });
    });
    std::sort(regions.begin(), regions.end(),
              [](const Region& a, const Region& b) { return a.pixels > b.pixels; });
    const double area = double(built.width()) * built.height();
    QList<ScreenFinding> out;
    for (size_t i = 0; i < regions.size() && i < size_t(kNamed); ++i) {
        const Region& r = regions[i];
        out.append({widgetPath(shownWidgetAt(root, r.box.center()), root),
                    QStringLiteral("%1 px (%2 % of the image) differ from the image built in the theme, in a "
                                   "%3 × %4 px region at (%5, %6)")
                        .arg(r.pixels)
                        .arg(100.0 * r.pixels / area, 0, 'f', 2)
                        .arg(r.box.width())
                        .arg(r.box.height())
                        .arg(r.box.x())
                        .arg(r.box.y())});
    }
    if (regions.size() > size_t(kNamed)) {
        int rest = 0;
        for (size_t i = kNamed; i < regions.size(); ++i)
            rest += regions[i].pixels;
        out.append(
            {widgetPath(root, root),
             QStringLiteral("and %1 more regions, %2 px, differ").arg(regions.size() - kNamed).arg(rest)});
    }
    return out;
}
