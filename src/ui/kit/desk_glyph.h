#pragma once
// One Material Icons glyph as a widget, centred in a box of its own, in a
// tone of the desk palette (read at paint time, so it follows the theme).
#include "ui/kit/desk_label.h"

class DeskGlyph : public QWidget {
    Q_OBJECT
  public:
    // `box` 0 gives a square of the glyph's size.
    DeskGlyph(const QString& name, qreal size, DeskTextTone tone, int box = 0, QWidget* parent = nullptr);

    void setName(const QString& name);
    QString name() const { return m_name; }
    void setTone(DeskTextTone tone);
    DeskTextTone tone() const { return m_tone; }
    // A fixed colour instead of the tone (an invalid colour goes back to the tone).
    void setColor(const QColor& color);
    // The fixed colour, on a pale wash of itself (a status pill, a tinted tile).
    void setColorOnOwnWash(const QColor& color);
    QColor colorFor(bool dark) const;

  protected:
    void paintEvent(QPaintEvent* event) override;

  private:
    QString m_name;
    qreal m_size;
    DeskTextTone m_tone;
    QColor m_color;
    bool m_onOwnWash = false;
};
