#include "ui/widgets/tile_wrap.h"

TileWrap::TileWrap(int spacing, QWidget* parent) : QWidget(parent), m_spacing(spacing)
{
    setAttribute(Qt::WA_TranslucentBackground);
    QSizePolicy policy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    policy.setHeightForWidth(true);
    setSizePolicy(policy);
}

void TileWrap::setTiles(const QList<QWidget*>& tiles)
{
    for (QWidget* old : std::as_const(m_tiles)) {
        if (!tiles.contains(old)) {
            old->hide();
            old->deleteLater();
        }
    }
    m_tiles = tiles;
    for (QWidget* tile : std::as_const(m_tiles)) {
        tile->setParent(this);
        tile->show();
    }
    place(width(), true);
    updateGeometry();
}

int TileWrap::place(int width, bool apply) const
{
    int x = 0;
    int y = 0;
    int rowHeight = 0;
    for (QWidget* tile : m_tiles) {
        const QSize size = tile->sizeHint().expandedTo(tile->minimumSize());
        if (x > 0 && x + size.width() > width) {
            x = 0;
            y += rowHeight + m_spacing;
            rowHeight = 0;
        }
        if (apply)
            tile->setGeometry(x, y, size.width(), size.height());
        x += size.width() + m_spacing;
        rowHeight = qMax(rowHeight, size.height());
    }
    return m_tiles.isEmpty() ? 0 : y + rowHeight;
}

int TileWrap::heightForWidth(int width) const
{
    return place(width, false);
}

QSize TileWrap::sizeHint() const
{
    int width = 0;
    for (QWidget* tile : m_tiles)
        width += tile->sizeHint().width() + m_spacing;
    width = qMax(0, width - m_spacing);
    return {width, heightForWidth(qMax(width, 92))};
}

QSize TileWrap::minimumSizeHint() const
{
    return {92, heightForWidth(qMax(width(), 92))};
}

void TileWrap::resizeEvent(QResizeEvent*)
{
    place(width(), true);
}
