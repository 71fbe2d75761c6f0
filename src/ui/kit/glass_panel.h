#pragma once
// The opaque rounded card of the desktop pages: the desktop surface with a
// hairline border, and a faint shadow under it in the light theme.
#include <QColor>
#include <QMargins>
#include <QWidget>

class GlassPanel : public QWidget {
    Q_OBJECT
  public:
    explicit GlassPanel(qreal radius = 16, QMargins padding = {}, QWidget* parent = nullptr);

    // Puts `child` inside the padding, stretched; the panel takes ownership.
    void setChild(QWidget* child);
    QWidget* child() const { return m_child; }
    qreal radius() const { return m_radius; }
    QMargins padding() const { return contentsMargins(); }
    bool castsShadow() const;
    // The panel's opaque colour.
    static QColor surface(bool dark);

  protected:
    void paintEvent(QPaintEvent* event) override;

  private:
    qreal m_radius;
    QWidget* m_child = nullptr;
};
