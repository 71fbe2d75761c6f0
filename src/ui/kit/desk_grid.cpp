/*
 * Places tiles in equal columns without a QLayout. columnsFor turns a width into a column count
 * and a tile width, and arrange walks the tiles line by line with them, either only to measure for
 * heightForWidth or also to set geometries. As both uses share that walk, the height asked for
 * matches the lines laid out. New tiles, resizes and layout requests from tiles arrange the grid
 * again.
 */
#include "ui/kit/desk_grid.h"

#include <QEvent>
#include <cmath>

namespace {
// A tile's own height at `width`: by its height-for-width, else its size hint within its limits.
int tileHeight(const QWidget* tile, int width)
{
    if (tile->hasHeightForWidth())
        return tile->heightForWidth(width);
    const int hint = tile->sizeHint().height();
    // A plain widget without a layout has a hint of -1, and its minimum height then stands in for
    // it.
    return std::clamp(hint < 0 ? tile->minimumHeight() : hint, tile->minimumHeight(), tile->maximumHeight());
}
} // namespace

DeskGrid::DeskGrid(QList<QWidget*> children, int minTileWidth, int maxColumns, QWidget* parent)
    : DeskGrid(std::move(children), Shape{.minTileWidth = minTileWidth, .maxColumns = maxColumns}, parent)
{
}

DeskGrid::DeskGrid(QList<QWidget*> children, Shape shape, QWidget* parent) : QWidget(parent), m_shape(shape)
{
    setObjectName(QStringLiteral("deskGrid"));
    QSizePolicy policy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    policy.setHeightForWidth(true);
    setSizePolicy(policy);
    for (QWidget* child : children)
        addTile(child);
}

DeskGrid::Columns DeskGrid::columnsFor(qreal width, const Shape& shape)
{
    // One gap is added because n tiles have n - 1 gaps: with 630 px, 200 px tiles and 10 px gaps,
    // 640 / 210 gives 3 columns of 203.3 px if maxColumns allows. A width too small for one tile
    // still gives one column.
    const int count = std::clamp(int(std::floor((width + shape.gap) / (shape.minTileWidth + shape.gap))), 1,
                                 std::max(1, shape.maxColumns));
    return {count, (width - (count - 1) * shape.gap) / count};
}

DeskGrid::Columns DeskGrid::columnsFor(qreal width, int minTileWidth, int maxColumns)
{
    return columnsFor(width, {.minTileWidth = minTileWidth, .maxColumns = maxColumns});
}

void DeskGrid::addTile(QWidget* tile)
{
    tile->setParent(this);
    m_tiles.append(tile);
    // setParent hides the tile, so it has to be shown again.
    tile->show();
    updateGeometry();
    arrange(width(), true);
}

int DeskGrid::arrange(int width, bool apply) const
{
    const Columns columns = columnsFor(width, m_shape);
    const int tileWidth = std::max(0, int(std::floor(columns.tileWidth)));
    int y = 0;
    for (int start = 0; start < m_tiles.size(); start += columns.count) {
        int lineHeight = 0;
        const int end = std::min(int(m_tiles.size()), start + columns.count);
        for (int i = start; i < end; ++i) {
            const QWidget* tile = m_tiles[i];
            lineHeight = std::max(lineHeight, tileHeight(tile, tileWidth));
        }
        if (apply) {
            for (int i = start; i < end; ++i) {
                // x comes from the unrounded width so that rounding does not add up: in a 630 px
                // grid with 10 px gaps, 203 px tiles start at 0, 213 and 427, and the last ends at
                // 630.
                const qreal x = (i - start) * (columns.tileWidth + m_shape.gap);
                QWidget* tile = m_tiles[i];
                int height = lineHeight;
                if (!m_shape.evenLines)
                    height = tile->hasHeightForWidth() ? tile->heightForWidth(tileWidth)
                                                       : tile->sizeHint().height();
                tile->setGeometry(int(std::round(x)), y, tileWidth, height);
            }
        }
        y += lineHeight + m_shape.gap;
    }
    // The gap added after the last line is taken back off.
    return m_tiles.isEmpty() ? 0 : y - m_shape.gap;
}

int DeskGrid::heightForWidth(int width) const
{
    return arrange(width, false);
}

QSize DeskGrid::sizeHint() const
{
    const int width = m_shape.maxColumns * m_shape.minTileWidth + (m_shape.maxColumns - 1) * m_shape.gap;
    return {width, heightForWidth(width)};
}

QSize DeskGrid::minimumSizeHint() const
{
    // Zero lets a parent make the grid narrower than its hint, down to fewer columns.
    return {0, 0};
}

bool DeskGrid::event(QEvent* event)
{
    // A tile asked for another size.
    if (event->type() == QEvent::LayoutRequest) {
        updateGeometry();
        arrange(width(), true);
    }
    return QWidget::event(event);
}

void DeskGrid::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    arrange(width(), true);
}
