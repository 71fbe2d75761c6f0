/*
 * Lays tiles out through a flow layout and swaps them as a set, keeping those that are also in the
 * new list.
 */
#include "ui/widgets/tile_wrap.h"

#include "ui/widgets/flow_layout.h"

TileWrap::TileWrap(int spacing, QWidget* parent)
    : QWidget(parent), m_flow(new FlowLayout(spacing, Qt::AlignLeft, this))
{
    setAttribute(Qt::WA_TranslucentBackground);
}

void TileWrap::setTiles(const QList<QWidget*>& tiles)
{
    for (QWidget* old : std::as_const(m_tiles)) {
        m_flow->removeWidget(old);
        if (!tiles.contains(old)) {
            old->hide();
            // Deletion waits for the event loop, so the tile is hidden first.
            old->deleteLater();
        }
    }
    m_tiles = tiles;
    for (QWidget* tile : std::as_const(m_tiles)) {
        m_flow->addWidget(tile);
        tile->show();
    }
}
