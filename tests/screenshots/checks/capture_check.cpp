/*
 * Lists what makes a rendered screen unfit as a capture: a passing message, a skeleton, a
 * misplaced tour spotlight, a missing sheet or a blank page. A first pass judges widgets one by
 * one and notes whether a sheet was seen; a second compares scroll areas and router views with the
 * texts in sight. The screen's name decides which states are expected, so renaming a screen
 * changes its checks. The helpers answer an empty string when they find nothing wrong.
 */
#include "screenshots/checks/capture_check.h"

#include "features/tutorial/widgets/tutorial_overlay.h"
#include "screenshots/checks/shown_text.h"
#include "ui/kit/desk_sheet_frame.h"
#include "ui/kit/skeleton.h"
#include "ui/navigation/router_view.h"
#include "ui/widgets/zelk_sheet.h"
#include "ui/widgets/zelk_snack_bar.h"

#include <QScrollArea>
#include <QWidget>

namespace {
// The least side of a scroll area that stands for a page, or for much of one.
constexpr int kBlankAreaSide = 200;

// A widget counts as within itself, and a null widget is within nothing. QWidget::isAncestorOf
// differs on the first point and also stops at window borders.
bool within(const QWidget* widget, const QWidget* ancestor)
{
    for (const QWidget* w = widget; w; w = w->parentWidget())
        if (w == ancestor)
            return true;
    return false;
}

// What is wrong with where `tour` shines: its spotlight holds the part of the step's control that
// shows, wherever the window's size put it.
QString spotlightFault(const TutorialOverlay* tour, const QWidget* root)
{
    // While the tour moves or closes its spotlight is between places, and a step without a target
    // has nothing to frame.
    if (tour->isMoving() || tour->isClosing() || tour->step().target.isEmpty())
        return {};
    const QList<QWidget*> found = root->findChildren<QWidget*>(tour->step().target);
    // Several widgets may bear the target's object name, so the first visible one is taken.
    const auto shown = std::find_if(found.begin(), found.end(), [](QWidget* w) { return w->isVisible(); });
    if (shown == found.end())
        return {};
    // Clipped to the root: a control half outside the window needs only its visible half framed.
    const QRect target = shownRect(*shown, root) & root->rect();
    if (target.isEmpty())
        return {};
    const std::optional<QRectF> spot = tour->spotlight();
    if (!spot)
        return QStringLiteral("the tour's spotlight frames nothing, its control %1 shows")
            .arg(tour->step().target);
    // The spotlight is in the tour's coordinates and the target in the root's, so one has to move
    // before they compare.
    const QRectF frame = spot->translated(tour->mapTo(root, QPoint()));
    // One pixel of slack for rounding: a frame at 100, 100 of 200 × 50 accepts a target at 99, 99
    // of 202 × 52. A frame larger than its target is no fault.
    if (frame.adjusted(-1, -1, 1, 1).contains(QRectF(target)))
        return {};
    const auto text = [](const QRectF& r) {
        return QStringLiteral("%1, %2 size %3 × %4").arg(r.x()).arg(r.y()).arg(r.width()).arg(r.height());
    };
    // The three texts go into one arg call, so a "%1" inside a name is not replaced in turn.
    return QStringLiteral("the tour's spotlight at %1 misses its control %2 at %3")
        .arg(text(frame), tour->step().target, text(QRectF(target)));
}

// A scroll area that fills much of the screen and shows none of its content: what shows is the frame
// around it (an input bar, a border), and the page it holds is blank.
QString blankArea(const QWidget* w, const QList<ShownText>& texts, const QRect& bounds, const QWidget* root)
{
    const auto* area = qobject_cast<const QScrollArea*>(w);
    if (!area || !area->widget() || underLayer(area))
        return {};
    const QRect view = shownRect(area->viewport(), root) & bounds;
    // Both sides must reach the limit: a 900 × 150 strip is passed over, a 200 × 200 area is
    // judged.
    if (view.width() < kBlankAreaSide || view.height() < kBlankAreaSide)
        return {};
    // Only text inside the held widget counts, and only where it meets the visible part; text
    // scrolled out of view leaves the area blank.
    const bool blank = std::none_of(texts.begin(), texts.end(), [&](const ShownText& t) {
        return within(t.widget, area->widget()) && !(shownRect(t.widget, root) & view).isEmpty();
    });
    return blank ? QStringLiteral("blank: its %1 × %2 show no text of what it holds")
                       .arg(view.width())
                       .arg(view.height())
                 : QString();
}
} // namespace

QList<ScreenFinding> captureFindings(const RenderedScreen& screen, const QList<QWidget*>& widgets)
{
    QList<ScreenFinding> out;
    const QRect bounds = screen.image.rect();
    const bool loading =
        screen.name.contains(QLatin1String("loading")) || screen.name.contains(QLatin1String("splash"));
    const bool passingMessage = screen.name.contains(QLatin1String("notice")) ||
                                screen.name.contains(QLatin1String("error")) ||
                                screen.name.contains(QLatin1String("failed"));
    // Judged after the loop, since any widget in the list may turn out to be the sheet.
    bool sheet = false;
    for (QWidget* w : widgets) {
        if (auto* bar = qobject_cast<ZelkSnackBar*>(w); bar && !passingMessage)
            out.append(
                {widgetPath(w, screen.root), QStringLiteral("a passing message shows: ") + bar->text()});
        if (qobject_cast<Skeleton*>(w) && !loading && !underLayer(w) &&
            !(shownRect(w, screen.root) & bounds).isEmpty())
            out.append({widgetPath(w, screen.root), QStringLiteral("still loading: a skeleton shows")});
        // A sheet still sliding in, with progress below 1, does not count; a DeskSheetFrame counts
        // by being there.
        if (auto* layer = qobject_cast<ZelkSheet*>(w))
            sheet = sheet || layer->progress() >= 1;
        sheet = sheet || qobject_cast<DeskSheetFrame*>(w);
        if (auto* tour = qobject_cast<TutorialOverlay*>(w))
            if (const QString fault = spotlightFault(tour, screen.root); !fault.isEmpty())
                out.append({widgetPath(w, screen.root), fault});
    }
    // Only the ending matters: "filter-sheet" must show a sheet, "sheet-list" need not. The
    // finding names the root, as there is no widget to point at.
    if (screen.name.endsWith(QLatin1String("-sheet")) && !sheet)
        out.append(
            {widgetPath(screen.root, screen.root), QStringLiteral("no sheet shows on a sheet's screen")});
    // A page the router shows holds at least one text in sight.
    const QList<ShownText> texts = shownTexts(widgets, screen.dark);
    for (QWidget* w : widgets) {
        // A loading or splash screen may be without text, so the whole second pass is skipped.
        if (loading)
            break;
        if (const QString blank = blankArea(w, texts, bounds, screen.root); !blank.isEmpty())
            out.append({widgetPath(w, screen.root), blank});
        auto* view = qobject_cast<RouterView*>(w);
        if (!view || underLayer(view))
            continue;
        // No least size applies here, unlike for scroll areas. A blank page in a large scroll area
        // can thus give two findings, one for the area and one for the view.
        const bool blank = std::none_of(texts.begin(), texts.end(), [&](const ShownText& t) {
            return within(t.widget, view) && !(shownRect(t.widget, screen.root) & bounds).isEmpty();
        });
        if (blank)
            out.append({widgetPath(view, screen.root), QStringLiteral("blank: the page shows no text")});
    }
    return out;
}
