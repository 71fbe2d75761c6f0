#pragma once
// A grid of desk tiles: floor((W + gap) / (minTileWidth + gap)) columns,
// clamped to 1..maxColumns, of equal width, `gap` px apart both ways; tiles
// flow left to right and wrap, each line as tall as its tallest tile (the
// tiles themselves too, with `evenLines`).
#include <QList>
#include <QWidget>

class DeskGrid : public QWidget {
    Q_OBJECT
  public:
    static constexpr int kGap = 10;

    struct Shape {
        int minTileWidth = 240;
        int maxColumns = 4;
        int gap = kGap;
        bool evenLines = false;
    };
    // The cards of the desktop overview pages: at least 300 px, three a line at most, 14 px apart, even
    // lines.
    static constexpr Shape kCards{.minTileWidth = 300, .maxColumns = 3, .gap = 14, .evenLines = true};

    DeskGrid(QList<QWidget*> children, Shape shape, QWidget* parent = nullptr);
    explicit DeskGrid(QList<QWidget*> children = {}, int minTileWidth = 240, int maxColumns = 4,
                      QWidget* parent = nullptr);

    struct Columns {
        int count = {};
        qreal tileWidth = {};
    };
    static Columns columnsFor(qreal width, const Shape& shape);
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
    Shape m_shape;
};
