#pragma once
// Tiles in rows that wrap to the width given, `spacing` px apart both ways;
// as tall as its rows need.
#include <QList>
#include <QWidget>

class TileWrap : public QWidget {
    Q_OBJECT
  public:
    explicit TileWrap(int spacing, QWidget* parent = nullptr);

    // Replaces the tiles (the old ones go once the current event is over).
    void setTiles(const QList<QWidget*>& tiles);
    const QList<QWidget*>& tiles() const { return m_tiles; }

    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

  protected:
    void resizeEvent(QResizeEvent* event) override;

  private:
    int place(int width, bool apply) const;
    int m_spacing;
    QList<QWidget*> m_tiles;
};
