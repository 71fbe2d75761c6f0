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
    // A category's colour as its icon or text is drawn: on the dark surfaces a deep one is made lighter, its
    // hue and saturation kept, to read there (a blue next to the accent reads under 3:1); in the light theme
    // as given.
    static QColor ink(const QColor& color, bool dark);
    // Whether the visual's logo is among the compiled assets and draws.
    static bool hasDrawableLogo(const CategoryVisual& visual);

    QSize sizeHint() const override;

  protected:
    void paintEvent(QPaintEvent* event) override;

  private:
    CategoryVisual m_visual;
    qreal m_size;
};
