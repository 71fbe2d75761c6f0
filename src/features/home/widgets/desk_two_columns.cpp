/*
 * Places two widgets in columns or in a stack through a custom layout, decided afresh from
 * whatever width is asked about. The height query and the actual placement share the same helpers
 * for the decision, the column widths and the item heights; they must stay in step, or a parent
 * would reserve a height that the placement does not use. The outer widget only installs the
 * layout and asks it for the current arrangement.
 */
#include "features/home/widgets/desk_two_columns.h"

#include <QLayout>
#include <QWidgetItem>
#include <memory>

namespace {
// Lays out its two items by the width it is given; its minimum is that of one column.
class TwoColumnsLayout : public QLayout {
  public:
    TwoColumnsLayout(QWidget* first, QWidget* second, bool stretch, QWidget* parent)
        : QLayout(parent), m_stretch(stretch)
    {
        setContentsMargins(0, 0, 0, 0);
        // Makes the widget a child of the layout's parent. The items created below only wrap the
        // widgets, so destroying them does not delete the widgets.
        addChildWidget(first);
        addChildWidget(second);
        m_items[0] = std::make_unique<QWidgetItemV2>(first);
        m_items[1] = std::make_unique<QWidgetItemV2>(second);
    }

    bool sideBySide(int width) const
    {
        // The breakpoint alone is not enough: minimum widths of 500 and 400 need 920 with the gap,
        // so at 900 the cards are stacked.
        return width >= DeskTwoColumns::kBreakpoint &&
               item(0)->minimumSize().width() + DeskTwoColumns::kGap + item(1)->minimumSize().width() <=
                   width;
    }

    // Reflects the last geometry set, so it is false until the layout has been given a width.
    bool isSideBySide() const { return sideBySide(geometry().width()); }

    // The pair is fixed at construction: adding does nothing and taking hands out nothing.
    void addItem(QLayoutItem*) override {}
    int count() const override { return 2; }
    QLayoutItem* itemAt(int index) const override { return index >= 0 && index < 2 ? item(index) : nullptr; }
    QLayoutItem* takeAt(int) override { return nullptr; }
    Qt::Orientations expandingDirections() const override { return Qt::Horizontal | Qt::Vertical; }

    QSize sizeHint() const override
    {
        const QSize a = item(0)->sizeHint();
        const QSize b = item(1)->sizeHint();
        return {a.width() + DeskTwoColumns::kGap + b.width(), std::max(a.height(), b.height())};
    }

    // One column's width; the height a width needs comes from heightForWidth.
    QSize minimumSize() const override
    {
        // Takes the wider of the two, not their sum; with the sum as minimum, a parent could not
        // shrink far enough to reach the stacked form.
        const QSize a = item(0)->minimumSize();
        const QSize b = item(1)->minimumSize();
        return {std::max(a.width(), b.width()), std::max(a.height(), b.height())};
    }

    bool hasHeightForWidth() const override { return true; }

    int heightForWidth(int width) const override
    {
        if (!sideBySide(width))
            return heightOf(0, width) + DeskTwoColumns::kGap + heightOf(1, width);
        const auto [first, second] = widths(width);
        return std::max(heightOf(0, first), heightOf(1, second));
    }

    void setGeometry(const QRect& rect) override
    {
        // Stores the rectangle that geometry() returns, on which isSideBySide() relies.
        QLayout::setGeometry(rect);
        const int x = rect.x();
        const int y = rect.y();
        if (!sideBySide(rect.width())) {
            const int top = heightOf(0, rect.width());
            item(0)->setGeometry({x, y, rect.width(), top});
            const int below = y + top + DeskTwoColumns::kGap;
            // QRect::bottom() is the last row inside, hence the + 1. In a height of 500 with a
            // first card of 200, the second starts at 220 and has 280 left, or its own height if
            // that is larger.
            const int rest = std::max(heightOf(1, rect.width()), rect.bottom() + 1 - below);
            item(1)->setGeometry({x, below, rect.width(), m_stretch ? rest : heightOf(1, rect.width())});
            return;
        }
        const auto [first, second] = widths(rect.width());
        // Unstretched, a column keeps its own height but never exceeds the height available.
        const int h0 = m_stretch ? rect.height() : std::min(rect.height(), heightOf(0, first));
        const int h1 = m_stretch ? rect.height() : std::min(rect.height(), heightOf(1, second));
        item(0)->setGeometry({x, y, first, h0});
        item(1)->setGeometry({x + first + DeskTwoColumns::kGap, y, second, h1});
    }

  private:
    QLayoutItem* item(int index) const { return m_items[index].get(); }

    // 7 : 5 of the width, each column at least at its minimum.
    std::pair<int, int> widths(int width) const
    {
        const int room = width - DeskTwoColumns::kGap;
        const int min0 = item(0)->minimumSize().width();
        const int min1 = item(1)->minimumSize().width();
        // At 900 px the room is 880, split into 513 and 367. If the second needs 400, the first
        // drops to 480.
        int first = std::max(min0, room * 7 / 12);
        // Cannot push the first below its own minimum, provided sideBySide() has accepted this
        // width; call it only then. The second takes the remainder, so rounding loses no pixel.
        first = std::min(first, room - min1);
        return {first, room - first};
    }

    int heightOf(int index, int width) const
    {
        QLayoutItem* it = item(index);
        const int least = it->minimumSize().height();
        // Items whose height does not depend on width use their size hint; neither kind goes below
        // its minimum height.
        return std::max(least, it->hasHeightForWidth() ? it->heightForWidth(width) : it->sizeHint().height());
    }

    bool m_stretch;
    std::unique_ptr<QLayoutItem> m_items[2];
};
} // namespace

DeskTwoColumns::DeskTwoColumns(QWidget* first, QWidget* second, bool stretch, QWidget* parent)
    : QWidget(parent)
{
    // Passing `this` installs the layout on the widget, which then owns it.
    new TwoColumnsLayout(first, second, stretch, this);
}

bool DeskTwoColumns::isSideBySide() const
{
    // The cast holds only as long as the layout installed by the constructor is never replaced.
    return static_cast<TwoColumnsLayout*>(layout())->isSideBySide();
}
