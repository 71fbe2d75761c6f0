#pragma once
// A grid of desk tiles: floor((W + 10) / (minTileWidth + 10)) columns, clamped
// to 1..maxColumns, of equal width, 10 px apart both ways; tiles flow left to
// right and wrap, each line as tall as its tallest tile.
#include <QList>
#include <QWidget>

class DeskGrid : public QWidget {
    Q_OBJECT
  public:
    static constexpr int kGap = 10;

    explicit DeskGrid(QList<QWidget*> children = {}, int minTileWidth = 240, int maxColumns = 4,
                      QWidget* parent = nullptr);

    struct Columns {
        int count = {};
        qreal tileWidth = {};
    };
    static Columns columnsFor(qreal width, int minTileWidth, int maxColumns);

    void addTile(QWidget* tile);
    const QList<QWidget*>& tiles() const { return m_tiles; }

    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

  protected:
    bool event(QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

  private:
    int arrange(int width, bool apply) const;
    QList<QWidget*> m_tiles;
    int m_minTileWidth;
    int m_maxColumns;
};
