#pragma once
// The editor of the photo crop screen: a square crop frame as large as the
// view (a rounded square, corner radius a quarter of its side) under which the
// user drags and zooms the picture, with the pointer, the mouse wheel or a
// pinch. The picture counts as the square of its longer side, centred; at
// scale 1 that square fills the frame, and the frame never leaves it. Both
// rectangles it reports are in the view's coordinates.
#include <QImage>
#include <QRectF>
#include <QWidget>
#include <optional>

class ImageCropView : public QWidget {
    Q_OBJECT
  public:
    // Zooming stops at `maxScale`.
    ImageCropView(QImage image, qreal maxScale, QWidget* parent = nullptr);

    QRectF cropRect() const { return QRectF(rect()); }
    // The picture's square as shown.
    QRectF imageRect() const;
    qreal scale() const { return m_scale; }
    qreal maxScale() const { return m_maxScale; }
    // Zooms keeping the point under `anchor` in place; a scale above the maximum is refused.
    void zoomTo(qreal scale, const QPointF& anchor);
    void panBy(const QPointF& delta);

  signals:
    void cropRectChanged(const QRectF& rect);
    void imageRectChanged(const QRectF& rect);

  protected:
    bool event(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;

  private:
    void clampCentre();
    QImage m_image;
    qreal m_sourceSide;
    qreal m_maxScale;
    qreal m_scale = 1;
    // The point of the picture's square (0..1 each way) under the frame's centre.
    QPointF m_centre{0.5, 0.5};
    std::optional<QPointF> m_dragFrom;
};
