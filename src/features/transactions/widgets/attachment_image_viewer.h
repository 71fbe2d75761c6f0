#pragma once
// The full-window viewer of an attached photo: a black page over the app,
// fading in and out; a spinner while the file comes, then the photo fitted in
// the window with zoom (wheel, double click) and pan (drag), or the error text
// when the file cannot be had or decoded. A close button sits top left.
#include "ui/widgets/modal_layer.h"

#include <QCoro/QCoroTask>
#include <QImage>

class DeskLabel;
class ProgressSpinner;
class QAbstractButton;

// The photo, contained in the view, zoomed around the pointer and panned.
class ZoomableImageView : public QWidget {
    Q_OBJECT
  public:
    explicit ZoomableImageView(const QImage& image, QWidget* parent = nullptr);
    qreal zoom() const { return m_zoom; }
    // Where the photo is drawn now.
    QRectF imageRect() const;

  protected:
    void paintEvent(QPaintEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;

  private:
    void zoomAround(qreal factor, const QPointF& point);
    QImage m_image;
    qreal m_zoom = 1;
    QPointF m_offset;
    QPointF m_dragFrom;
};

class AttachmentImageViewer : public ModalLayer {
    Q_OBJECT
  public:
    enum class State { loading, shown, failed };

    static AttachmentImageViewer* open(QWidget* context, const QString& closeLabel, const QString& errorText,
                                       QCoro::Task<QString> file);

    State state() const { return m_state; }
    QAbstractButton* closeButton() const { return m_close; }
    DeskLabel* errorLabel() const { return m_error; }
    ZoomableImageView* imageView() const { return m_view; }

  protected:
    void placePanel() override;
    void animateIn() override;
    void animateOut(std::function<void()> done) override;
    void paintEvent(QPaintEvent* event) override;

  private:
    AttachmentImageViewer(QWidget* context, const QString& closeLabel, const QString& errorText);
    void showFile(const std::optional<QString>& path);

    QWidget* m_page;
    ProgressSpinner* m_spinner;
    DeskLabel* m_error;
    ZoomableImageView* m_view = nullptr;
    QAbstractButton* m_close;
    State m_state = State::loading;
};

// Opens the viewer over the window of `context` and completes when it closes.
QCoro::Task<void> showAttachmentImageViewer(QWidget* context, QString closeLabel, QString errorText,
                                            QCoro::Task<QString> file);
