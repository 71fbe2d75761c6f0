/*
 * Arranges items in wrapped lines, using one routine both to measure and to place them.
 * heightForWidth runs place() without moving anything, and setGeometry runs it again with the real
 * rectangle, so the height reported and the lines drawn follow the same rules. The layout owns its
 * items until takeAt hands one out.
 */
#include "ui/widgets/flow_layout.h"

#include <QWidget>

FlowLayout::FlowLayout(int spacing, Qt::Alignment lineAlignment, QWidget* parent)
    : QLayout(parent), m_gap(spacing), m_lineAlignment(lineAlignment)
{
    setContentsMargins(0, 0, 0, 0);
}

FlowLayout::~FlowLayout()
{
    while (QLayoutItem* item = takeAt(0))
        delete item;
}

void FlowLayout::addItem(QLayoutItem* item)
{
    m_items.append(item);
}

QLayoutItem* FlowLayout::takeAt(int index)
{
    // An index out of range returns null, which is also what ends the destructor's loop.
    return index >= 0 && index < m_items.size() ? m_items.takeAt(index) : nullptr;
}

int FlowLayout::heightForWidth(int width) const
{
    const QMargins margins = contentsMargins();
    // Only the width matters for measuring, so the rectangle has no height; the margins are taken
    // off before wrapping and the vertical ones added back to the result.
    return place(QRect(0, 0, width - margins.left() - margins.right(), 0), true) + margins.top() +
           margins.bottom();
}

void FlowLayout::setGeometry(const QRect& rect)
{
    QLayout::setGeometry(rect);
    place(rect.marginsRemoved(contentsMargins()), false);
}

QSize FlowLayout::sizeHint() const
{
    // The preferred size is that of a single line: widths of 40, 40 and 30 with a gap of 8 give
    // 126.
    int width = 0;
    int height = 0;
    for (QLayoutItem* item : m_items) {
        width += item->sizeHint().width() + (width ? m_gap : 0);
        height = std::max(height, item->sizeHint().height());
    }
    const QMargins margins = contentsMargins();
    return QSize(width, height).grownBy(margins);
}

QSize FlowLayout::minimumSize() const
{
    // The minimum is the largest single item, as wrapping can put each item on its own line.
    QSize size;
    for (QLayoutItem* item : m_items)
        size = size.expandedTo(item->minimumSize());
    return size.grownBy(contentsMargins());
}

int FlowLayout::place(const QRect& rect, bool measureOnly) const
{
    // Lines are gathered first so that each can be aligned as a whole.
    QList<QList<QLayoutItem*>> lines{{}};
    // Runs parallel to the lines; both start with one entry so that last() is valid from the first
    // item.
    QList<int> widths{0};
    for (QLayoutItem* item : m_items) {
        if (item->isEmpty())
            continue;
        const int w = std::min(item->sizeHint().width(), rect.width());
        int& lineWidth = widths.last();
        // The first item of a line never wraps, however narrow the space. With width 100 and gap
        // 8, items of 40, 40 and 30 fill 88, then 126 would be too wide, so the third starts a new
        // line.
        if (!lines.last().isEmpty() && lineWidth + m_gap + w > rect.width()) {
            lines.append(QList<QLayoutItem*>());
            widths.append(0);
        }
        widths.last() += (lines.last().isEmpty() ? 0 : m_gap) + w;
        lines.last().append(item);
    }
    int y = rect.y();
    for (int i = 0; i < lines.size(); ++i) {
        if (lines[i].isEmpty())
            continue;
        int lineHeight = 0;
        for (QLayoutItem* item : lines[i])
            lineHeight = std::max(lineHeight, item->sizeHint().height());
        int x = rect.x();
        if (m_lineAlignment & Qt::AlignHCenter)
            x += (rect.width() - widths[i]) / 2;
        else if (m_lineAlignment & Qt::AlignRight)
            x += rect.width() - widths[i];
        for (QLayoutItem* item : lines[i]) {
            const int w = std::min(item->sizeHint().width(), rect.width());
            if (!measureOnly)
                item->setGeometry(QRect(x, y, w, item->sizeHint().height()));
            x += w + m_gap;
        }
        y += lineHeight + m_gap;
    }
    // The loop adds a gap after each line, so the last is taken off: two lines of 20 with gap 8
    // give 48. With no visible items the result would be negative, hence the floor of 0.
    return std::max(0, y - rect.y() - m_gap);
}
