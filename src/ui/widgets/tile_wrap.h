#pragma once
// Tiles in rows that wrap to the width given, `spacing` px apart both ways;
// as tall as its rows need. The widget form of the flow row, for a set of
// tiles replaced as a whole.
#include <QList>
#include <QWidget>

class FlowLayout;

class TileWrap : public QWidget {
    Q_OBJECT
  public:
    explicit TileWrap(int spacing, QWidget* parent = nullptr);

    // Replaces the tiles (the old ones go once the current event is over).
    void setTiles(const QList<QWidget*>& tiles);
    const QList<QWidget*>& tiles() const { return m_tiles; }

  private:
    FlowLayout* m_flow;
    QList<QWidget*> m_tiles;
};
