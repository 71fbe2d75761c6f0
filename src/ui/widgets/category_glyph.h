#pragma once
// The glyph of a category visual: its brand logo (drawn 4 px larger than the
// glyph size), else its initial letter in extra bold, else its icon, in the
// visual's colour.
#include "core/models/category_visual.h"

#include <QWidget>

class QPainter;

class CategoryGlyph : public QWidget {
    Q_OBJECT
  public:
    CategoryGlyph(const CategoryVisual& visual, qreal size, QWidget* parent = nullptr);

    const CategoryVisual& visual() const { return m_visual; }
    // Draws the glyph of `visual` at `size`, centred on `center`.
    static void paint(QPainter& painter, const QPointF& center, const CategoryVisual& visual, qreal size);
    // Whether the visual's logo is among the compiled assets and draws.
    static bool hasDrawableLogo(const CategoryVisual& visual);

    QSize sizeHint() const override;

  protected:
    void paintEvent(QPaintEvent* event) override;

  private:
    CategoryVisual m_visual;
    qreal m_size;
};
