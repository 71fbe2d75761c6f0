#pragma once
// The screen that frames a picked picture in a square: the user drags and
// zooms the picture under a rounded square frame and confirms (the main
// action: Enter, once the picture shows); the result is
// the square image, at most 512 × 512, as JPEG (encoded on a background
// worker), or PNG when the crop has transparent pixels.
//
//   std::optional<CroppedPhoto> photo = co_await PhotoCropScreen::open(this, bytes);
#include "ui/widgets/cropped_photo.h"
#include "ui/widgets/modal_layer.h"

#include <QImage>
#include <optional>

class DeskGlyph;
class DeskLabel;
class ImageCropView;
class ButtonLoadingLabel;
class ProgressSpinner;
class QPushButton;
class QLabel;

class PhotoCropScreen : public ModalLayer {
    Q_OBJECT
  public:
    static constexpr int kMaxSide = 512;
    static constexpr int kJpegQuality = 85;

    // Opens the screen over the window of `context`; completes with the crop, or nothing on cancel.
    static QCoro::Task<std::optional<CroppedPhoto>> open(QWidget* context, QByteArray imageBytes);

    // Crops `image`, taken as the centred square of side `sourceSide`, to what
    // the frame shows: `frame` and `shown` are the crop frame and the
    // displayed square in the editor's coordinates (either one, when absent,
    // the square of side `frameSide` at the origin).
    static QCoro::Task<CroppedPhoto> cropAndEncode(QImage image, qreal sourceSide,
                                                   std::optional<QRectF> frame, std::optional<QRectF> shown,
                                                   qreal frameSide);
    // max(1, sourceSide / 64).
    static qreal maxScaleFor(qreal sourceSide);

    bool isDecoded() const { return !m_image.isNull(); }
    bool decodeFailed() const { return m_decodeFailed; }
    bool isBusy() const { return m_busy; }
    ImageCropView* cropView() const { return m_cropView; }
    QPushButton* confirmButton() const { return m_confirm; }
    QPushButton* cancelButton() const { return m_cancel; }
    DeskLabel* hintLabel() const { return m_hint; }
    // Runs the crop with the current frame (what the confirm button does).
    void confirm();

  protected:
    void placePanel() override;
    void changeEvent(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

  private:
    PhotoCropScreen(QWidget* context, QByteArray imageBytes);
    QCoro::Task<void> decode(QByteArray bytes);
    QCoro::Task<void> runConfirm();
    void retranslate();
    void refresh();
    void placeEditor();

    QImage m_image;
    bool m_decodeFailed = false;
    bool m_busy = false;
    qreal m_sourceSide = 0;
    std::optional<QRectF> m_cropRect;
    std::optional<QRectF> m_imageRect;
    qreal m_editorSide = 0;

    QWidget* m_page;
    DeskLabel* m_title;
    QWidget* m_editorArea;
    ImageCropView* m_cropView = nullptr;
    ProgressSpinner* m_spinner;
    DeskGlyph* m_broken;
    DeskLabel* m_hint;
    QPushButton* m_cancel;
    QPushButton* m_confirm;
    QLabel* m_confirmText;
    ButtonLoadingLabel* m_confirmLabel;
};
