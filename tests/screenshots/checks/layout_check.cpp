#include "screenshots/checks/layout_check.h"

#include "ui/kit/desk_button.h"
#include "ui/kit/desk_cell_text.h"
#include "ui/kit/desk_elision.h"
#include "ui/kit/desk_glass.h"
#include "ui/kit/desk_label.h"
#include "ui/kit/desk_sliding_track.h"
#include "ui/kit/plain_scroll_area.h"
#include "ui/widgets/zelk_sheet.h"

#include <QAbstractScrollArea>
#include <QBoxLayout>
#include <QLabel>
#include <QLayout>
#include <QPushButton>
#include <QScrollBar>
#include <QStackedLayout>
#include <QStyleOptionButton>

namespace {
QString sizeText(QSize size)
{
    return QStringLiteral("%1 × %2").arg(size.width()).arg(size.height());
}

QString cutText(QWidget* w)
{
    if (auto* label = qobject_cast<DeskLabel*>(w)) {
        if (label->text().isEmpty())
            return {};
        if (label->hasHeightForWidth()) {
            const int needed = label->heightForWidth(label->width());
            if (needed > label->height())
                return QStringLiteral("wrapped text \"%1\" needs %2 px of height, has %3")
                    .arg(label->text())
                    .arg(needed)
                    .arg(label->height());
            // A wrapped text is never cut; a figure is, past its smallest size on its lines.
            if (!label->isFigure())
                return {};
        }
        if (label->shownText() == label->text())
            return {};
        if (!DeskElision::declared(label))
            return QStringLiteral("text cut to \"%1\" of \"%2\" in %3 px")
                .arg(label->shownText(), label->text())
                .arg(label->width());
        return label->toolTip() == label->text()
                   ? QString()
                   : QStringLiteral("elided text \"%1\" without its whole text as tooltip")
                         .arg(label->text());
    }
    if (auto* cell = qobject_cast<DeskCellText*>(w)) {
        const QSize needed = DeskCellText::measure(cell->spec());
        if (needed.height() > cell->height())
            return QStringLiteral("cell text \"%1\" needs %2 px of height, has %3")
                .arg(cell->spec().text)
                .arg(needed.height())
                .arg(cell->height());
        if (needed.width() > cell->width() && !DeskElision::declared(cell))
            return QStringLiteral("cell text cut to %1 px of %2: \"%3\"")
                .arg(cell->width())
                .arg(needed.width())
                .arg(cell->spec().text);
        if (needed.width() > cell->width() && !cell->toolTip().contains(cell->spec().text))
            return QStringLiteral("elided cell text \"%1\" without its whole text as tooltip")
                .arg(cell->spec().text);
        return {};
    }
    if (auto* button = qobject_cast<DeskButton*>(w)) {
        return button->sizeHint().width() > button->width()
                   ? QStringLiteral("button label \"%1\" needs %2 px, has %3")
                         .arg(button->text())
                         .arg(button->sizeHint().width())
                         .arg(button->width())
                   : QString();
    }
    if (auto* button = qobject_cast<QPushButton*>(w); button && !button->text().isEmpty()) {
        // What the style leaves for the text once its border and padding are taken.
        QStyleOptionButton option;
        option.initFrom(button);
        option.text = button->text();
        const int room =
            button->style()->subElementRect(QStyle::SE_PushButtonContents, &option, button).height();
        const int needed = button->fontMetrics().height();
        return room < needed
                   ? QStringLiteral("button text \"%1\" needs %2 px of height, its padding leaves %3")
                         .arg(button->text())
                         .arg(needed)
                         .arg(room)
                   : QString();
    }
    if (auto* label = qobject_cast<QLabel*>(w)) {
        if (label->text().isEmpty())
            return {};
        const QSize needed =
            label->wordWrap() ? QSize(0, label->heightForWidth(label->width())) : label->sizeHint();
        if (needed.width() > label->width() || needed.height() > label->height())
            return QStringLiteral("label \"%1\" needs %2, has %3")
                .arg(label->text(), sizeText(needed.expandedTo({0, 0})), sizeText(label->size()));
    }
    return {};
}

// The least size a layout gives `w`, as Qt's layouts reckon it.
QSize layoutMinimum(const QWidget* w)
{
    const QSize hint = w->sizeHint().expandedTo({0, 0});
    const QSize minHint = w->minimumSizeHint().expandedTo({0, 0});
    const QSizePolicy policy = w->sizePolicy();
    const auto along = [](QSizePolicy::Policy p, int fixedMin, int hintValue, int minHintValue) {
        if (fixedMin > 0)
            return fixedMin;
        if (p == QSizePolicy::Ignored)
            return 0;
        return (p & QSizePolicy::ShrinkFlag) ? minHintValue : std::max(hintValue, minHintValue);
    };
    int width = along(policy.horizontalPolicy(), w->minimumWidth(), hint.width(), minHint.width());
    int height = along(policy.verticalPolicy(), w->minimumHeight(), hint.height(), minHint.height());
    // A text needs its height for its width. A container of wrapped texts has no height of its own to
    // need: its layout's figures (the height it prefers, a minimum from its texts' earlier widths) are
    // caches that may lag behind its content, so the widgets inside it answer for it.
    if (w->hasHeightForWidth() && w->minimumHeight() == 0 && policy.verticalPolicy() != QSizePolicy::Ignored)
        height = w->layout() ? 0 : w->heightForWidth(w->width());
    return {width, height};
}

void collectItems(QLayout* layout, QList<QWidget*>& out)
{
    if (qobject_cast<QStackedLayout*>(layout))
        return;
    for (int i = 0; i < layout->count(); ++i) {
        QLayoutItem* item = layout->itemAt(i);
        if (QWidget* w = item->widget(); w && !w->isHidden())
            out.append(w);
        else if (QLayout* inner = item->layout())
            collectItems(inner, out);
    }
}

bool managedBy(QLayout* layout, const QWidget* w)
{
    for (int i = 0; i < layout->count(); ++i) {
        QLayoutItem* item = layout->itemAt(i);
        if (item->widget() == w)
            return !qobject_cast<QStackedLayout*>(layout);
        if (item->layout() && managedBy(item->layout(), w))
            return true;
    }
    return false;
}

bool scrolled(const QWidget* w)
{
    const QWidget* parent = w->parentWidget();
    const auto* area = parent ? qobject_cast<const QAbstractScrollArea*>(parent->parentWidget()) : nullptr;
    return area && area->viewport() == parent;
}

// Whether `w` lies outside its parent where it should not: a widget of no size draws nothing, a
// scrolled viewport's content and a sliding track's sides are out of view by design (a track
// still keeps within its parent's height).
bool outsideParent(const QWidget* w)
{
    const QWidget* parent = w->parentWidget();
    if (!parent || w->size().isEmpty() || scrolled(w))
        return false;
    const QRect box = w->geometry();
    if (DeskSlidingTrack::declared(w))
        return box.top() < 0 || box.bottom() > parent->rect().bottom();
    return !parent->rect().contains(box);
}

// Whether `viewport` hides what it cannot show by design: it scrolls. A kit scroll area, which asks for its
// content's height, shows all of it while it has the room it asks for.
bool scrollsByDesign(const QWidget* viewport)
{
    const auto* area = qobject_cast<const QAbstractScrollArea*>(viewport->parentWidget());
    if (!area || area->viewport() != viewport)
        return false;
    return !qobject_cast<const PlainScrollArea*>(area) || area->height() < area->sizeHint().height();
}

// The part of `w` in sight, in the root's coordinates: what its ancestors leave of it. What a
// viewport that scrolls by design holds comes into sight by scrolling, and a sliding track's sides
// by sliding: the areas and tracks themselves answer for the rest.
QRect inSight(const QWidget* w, const QWidget* root)
{
    QRect rect(w->mapTo(root, QPoint()), w->size());
    const QWidget* child = w;
    for (const QWidget* p = w->parentWidget(); p && child != root; child = p, p = p->parentWidget()) {
        if (scrollsByDesign(p) || DeskSlidingTrack::declared(child))
            break;
        rect &= QRect(p->mapTo(root, QPoint()), p->size());
    }
    return rect;
}

// What its layout leaves of `w` when that is no room at all, or not all of it in sight.
QString noRoom(const QWidget* w, const QWidget* root)
{
    const QWidget* parent = w->parentWidget();
    if (!parent || w == root)
        return {};
    const QSize hint = w->sizeHint();
    if (w->size().isEmpty()) {
        const bool wantsRoom = (w->width() == 0 && hint.width() > 0 && w->maximumWidth() > 0) ||
                               (w->height() == 0 && hint.height() > 0 && w->maximumHeight() > 0);
        return parent->layout() && managedBy(parent->layout(), w) && wantsRoom
                   ? QStringLiteral("left with no room: %1 for a hint of %2")
                         .arg(sizeText(w->size()), sizeText(hint))
                   : QString();
    }
    // A child outside its parent's own rectangle is another finding.
    if (!parent->rect().contains(w->geometry()))
        return {};
    const QRect whole(w->mapTo(root, QPoint()), w->size());
    const QRect shown = inSight(w, root);
    if (shown == whole)
        return {};
    return shown.isEmpty() ? QStringLiteral("out of sight: its %1 lie outside what its parent shows")
                                 .arg(sizeText(w->size()))
                           : QStringLiteral("cut: %1 of its %2 in sight")
                                 .arg(sizeText(shown.size()), sizeText(w->size()));
}

// The height that `layout` leaves empty around `w` in the columns that hold it: its stretches, and the part
// of the cell it was given and does not fill.
int emptyAround(QLayout* layout, const QWidget* w)
{
    const auto* box = qobject_cast<QBoxLayout*>(layout);
    const bool column =
        box && (box->direction() == QBoxLayout::TopToBottom || box->direction() == QBoxLayout::BottomToTop);
    int empty = 0;
    QLayoutItem* holder = nullptr;
    for (int i = 0; i < layout->count(); ++i) {
        QLayoutItem* item = layout->itemAt(i);
        if (item->widget() == w || (item->layout() && managedBy(item->layout(), w)))
            holder = item;
        else if (QSpacerItem* spacer = item->spacerItem();
                 column && spacer && (spacer->sizePolicy().verticalPolicy() & QSizePolicy::ExpandFlag))
            empty += spacer->geometry().height();
    }
    if (!holder)
        return 0;
    if (holder->layout())
        return empty + emptyAround(holder->layout(), w);
    return empty + std::max(0, holder->geometry().height() - w->height());
}

// The free height around `area` that it could grow into: what the layouts up to its window (or to the
// content of a scroll area that holds it) leave empty, and the room a sheet has left below its cap.
int freeRoom(const QWidget* area, const QWidget* root)
{
    int room = 0;
    const QWidget* child = area;
    for (const QWidget* p = area->parentWidget(); p && child != root; child = p, p = p->parentWidget()) {
        if (p->layout() && managedBy(p->layout(), child))
            room += emptyAround(p->layout(), child);
        if (const auto* sheet = qobject_cast<const ZelkSheet*>(p);
            sheet && child == static_cast<const QWidget*>(sheet->glass()))
            room += std::max(0, ZelkSheet::heightCapFor(sheet->height()) - child->height());
        const auto* outer = qobject_cast<const QAbstractScrollArea*>(p->parentWidget());
        if (outer && outer->viewport() == p)
            break;
    }
    return room;
}

// A scroll area that hides part of its content while the window has room to show it.
QString cutWithRoom(const QWidget* w, const QWidget* root)
{
    const auto* area = qobject_cast<const QAbstractScrollArea*>(w);
    if (!area)
        return {};
    const QScrollBar* bar = area->verticalScrollBar();
    const int cut = bar->maximum() - bar->minimum();
    if (cut <= 4)
        return {};
    const int room = freeRoom(w, root);
    return room > 8 ? QStringLiteral("scrolls to show %1 px of its content it hides while %2 px around it "
                                     "stay empty")
                          .arg(cut)
                          .arg(room)
                    : QString();
}
} // namespace

QList<ScreenFinding> layoutFindings(const RenderedScreen& screen, const QList<QWidget*>& widgets)
{
    QList<ScreenFinding> out;
    const auto report = [&](const QWidget* w, const QString& reason) {
        out.append({widgetPath(w, screen.root), reason});
    };
    if (screen.root->size() != screen.size)
        report(screen.root, QStringLiteral("the screen cannot take %1: it keeps %2")
                                .arg(sizeText(screen.size), sizeText(screen.root->size())));
    for (QWidget* w : widgets) {
        if (const QString cut = cutText(w); !cut.isEmpty())
            report(w, cut);
        QWidget* parent = w->parentWidget();
        if (parent && parent->layout() && managedBy(parent->layout(), w)) {
            const QSize least = layoutMinimum(w);
            if (w->width() < least.width() || w->height() < least.height())
                report(w, QStringLiteral("squeezed to %1 below its minimum %2")
                              .arg(sizeText(w->size()), sizeText(least)));
        }
        if (const QString lost = noRoom(w, screen.root); !lost.isEmpty())
            report(w, lost);
        if (const QString cut = cutWithRoom(w, screen.root); !cut.isEmpty())
            report(w, cut);
        if (outsideParent(w))
            report(w, QStringLiteral("at %1, %2 size %3 outside its parent's %4")
                          .arg(w->x())
                          .arg(w->y())
                          .arg(sizeText(w->size()), sizeText(parent->size())));
        if (QLayout* layout = w->layout()) {
            QList<QWidget*> items;
            collectItems(layout, items);
            for (qsizetype i = 0; i < items.size(); ++i)
                for (qsizetype j = i + 1; j < items.size(); ++j)
                    if (items[i]->geometry().intersects(items[j]->geometry()))
                        report(
                            items[j],
                            QStringLiteral("overlaps its sibling %1").arg(widgetPath(items[i], screen.root)));
        }
    }
    return out;
}
