/*
 * Shows one photo over the app while its file may still be on its way. open() puts the layer up at
 * once and leaves the file task to a detached coroutine that ends in showFile(), which either
 * creates the ZoomableImageView or reveals the error label. The view keeps a zoom factor and the
 * offset of the photo's centre from its own, and painting derives the drawn rectangle from these
 * two. The fades run on an opacity effect set on the layer itself, and closing reports back only
 * after the layer is hidden.
 */
#include "features/transactions/widgets/attachment_image_viewer.h"

#include "core/platform/crash_hooks.h"
#include "ui/kit/desk_label.h"
#include "ui/kit/drag_scrolling.h"
#include "ui/theme/material_icons.h"
#include "ui/theme/motion.h"
#include "ui/widgets/progress_spinner.h"

#include <QAbstractButton>
#include <QGraphicsOpacityEffect>
#include <QImageReader>
#include <QMouseEvent>
#include <QPainter>
#include <QPropertyAnimation>
#include <QVBoxLayout>
#include <QWheelEvent>

namespace {
constexpr int kFadeMs = 200;

class CloseDisc : public QAbstractButton {
  public:
    explicit CloseDisc(QWidget* parent) : QAbstractButton(parent)
    {
        setFixedSize(40, 40);
        setCursor(Qt::PointingHandCursor);
    }

  protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(Qt::NoPen);
        painter.setBrush(QColor(255, 255, 255, isDown() ? 70 : 40));
        painter.drawEllipse(QRectF(rect()).adjusted(1, 1, -1, -1));
        MaterialIcons::paint(painter, rect(), QStringLiteral("close"), Qt::white, 22);
    }
};
} // namespace

ZoomableImageView::ZoomableImageView(const QImage& image, QWidget* parent) : QWidget(parent), m_image(image)
{
    setObjectName(QStringLiteral("zoomableImage"));
    DragScrolling::keepDrags(this);
    setAttribute(Qt::WA_TranslucentBackground);
    setCursor(Qt::OpenHandCursor);
}

// Fits the photo to the view, then applies the zoom and moves the centre by m_offset. A 4000 ×
// 2000 photo in an 800 × 600 view measures 800 × 400 at zoom 1 and starts at y = 100.
QRectF ZoomableImageView::imageRect() const
{
    const QSizeF fitted = QSizeF(m_image.size()).scaled(QSizeF(size()), Qt::KeepAspectRatio) * m_zoom;
    const QPointF centre = QRectF(rect()).center() + m_offset;
    return {centre - QPointF(fitted.width() / 2, fitted.height() / 2), fitted};
}

void ZoomableImageView::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.drawImage(imageRect(), m_image);
}

// Keeps the spot under `point` in place by shifting the centre against the growth. With the centre
// at x = 400, the pointer at 500 and a zoom from 1 to 2, the offset becomes -100: the spot lay 100
// right of 400 and now lies 200 right of 300, still at 500.
void ZoomableImageView::zoomAround(qreal factor, const QPointF& point)
{
    const qreal next = std::clamp(m_zoom * factor, 1.0, 8.0);
    // Taken from the clamped zoom: at a limit the ratio is 1, so further turns of the wheel do not
    // move the photo.
    const qreal applied = next / m_zoom;
    const QPointF centre = QRectF(rect()).center() + m_offset;
    m_offset += (centre - point) * (applied - 1);
    m_zoom = next;
    // The clamp returns exactly 1.0 at its lower bound, so the comparison holds and the fitted
    // photo is centred again.
    if (m_zoom == 1.0)
        m_offset = {};
    update();
}

void ZoomableImageView::wheelEvent(QWheelEvent* event)
{
    zoomAround(event->angleDelta().y() > 0 ? 1.15 : 1 / 1.15, event->position());
}

void ZoomableImageView::mousePressEvent(QMouseEvent* event)
{
    m_dragFrom = event->position();
}

void ZoomableImageView::mouseMoveEvent(QMouseEvent* event)
{
    if (m_zoom <= 1.0)
        return;
    m_offset += event->position() - m_dragFrom;
    // Moved along with the pointer, so that the next event adds only its own step.
    m_dragFrom = event->position();
    update();
}

void ZoomableImageView::mouseDoubleClickEvent(QMouseEvent* event)
{
    // A zoomed photo gets the inverse factor, such as 4 × 1/4 = 1, which fits and centres it; a
    // fitted one goes to 2.5.
    zoomAround(m_zoom > 1.0 ? 1 / m_zoom : 2.5, event->position());
}

AttachmentImageViewer* AttachmentImageViewer::open(QWidget* context, const QString& closeLabel,
                                                   const QString& errorText, QCoro::Task<QString> file)
{
    auto* viewer = new AttachmentImageViewer(context, closeLabel, errorText);
    // Qualified because the static open() of this class hides the inherited one.
    viewer->ModalLayer::open();
    // The viewer and the task are parameters, not captures: parameters live in the coroutine's
    // frame, while captures would go with the temporary lambda. The QPointer turns null if the
    // viewer is destroyed before the file arrives, and a task that throws leaves `path` empty,
    // which showFile() treats as a failure.
    startDetached([](QPointer<AttachmentImageViewer> self, QCoro::Task<QString> task) -> QCoro::Task<void> {
        std::optional<QString> path;
        try {
            path = co_await std::move(task);
        } catch (...) {
        }
        if (self)
            self->showFile(path);
    }(viewer, std::move(file)));
    return viewer;
}

AttachmentImageViewer::AttachmentImageViewer(QWidget* context, const QString& closeLabel,
                                             const QString& errorText)
    : ModalLayer(context, true), m_page(new QWidget(this)), m_spinner(new ProgressSpinner(32, Qt::white, 3)),
      m_error(
          new DeskLabel(errorText, DeskTextStyle(15, 500, DeskTextTone::text, QColor(255, 255, 255, 179)))),
      m_close(new CloseDisc(m_page))
{
    setObjectName(QStringLiteral("attachmentImageViewer"));
    setPanel(m_page);
    auto* column = new QVBoxLayout(m_page);
    column->setContentsMargins(0, 0, 0, 0);
    column->addWidget(m_spinner, 0, Qt::AlignCenter);
    m_error->setAlignment(Qt::AlignCenter);
    m_error->setWrap(true);
    m_error->hide();
    column->addWidget(m_error, 0, Qt::AlignCenter);
    m_close->setToolTip(closeLabel);
    m_close->setAccessibleName(closeLabel);
    m_close->move(16, 16);
    // The spinner and the label joined the page after the disc and would otherwise be stacked
    // above it.
    m_close->raise();
    connect(m_close, &QAbstractButton::clicked, this, [this] { maybePop(); });
}

void AttachmentImageViewer::showFile(const std::optional<QString>& path)
{
    m_spinner->hide();
    QImage image;
    if (path) {
        QImageReader reader(*path);
        // Applies the orientation stored in the file, so a photo taken sideways is shown upright.
        reader.setAutoTransform(true);
        image = reader.read();
    }
    // Covers both a missing path and a file that does not decode.
    if (image.isNull()) {
        m_state = State::failed;
        m_error->show();
        return;
    }
    m_state = State::shown;
    m_view = new ZoomableImageView(image, m_page);
    // The view is not in the page's layout, so it is sized by hand here and again in placePanel().
    m_view->setGeometry(m_page->rect());
    m_view->show();
    // The new view covers the whole page and would hide the close button.
    m_close->raise();
}

void AttachmentImageViewer::placePanel()
{
    m_page->setGeometry(rect());
    if (m_view)
        m_view->setGeometry(m_page->rect());
}

void AttachmentImageViewer::paintEvent(QPaintEvent*)
{
    QPainter(this).fillRect(rect(), Qt::black);
}

void AttachmentImageViewer::animateIn()
{
    if (Motion::reduced())
        return;
    auto* fade = new QGraphicsOpacityEffect(this);
    setGraphicsEffect(fade);
    auto* animation = new QPropertyAnimation(fade, "opacity", this);
    animation->setDuration(kFadeMs);
    animation->setStartValue(0.0);
    animation->setEndValue(1.0);
    // Removing the effect also deletes it and ends the extra offscreen drawing it costs on
    // repaints.
    connect(animation, &QPropertyAnimation::finished, this, [this] { setGraphicsEffect(nullptr); });
    animation->start(QAbstractAnimation::DeleteWhenStopped);
}

void AttachmentImageViewer::animateOut(std::function<void()> done)
{
    if (Motion::reduced()) {
        hide();
        done();
        return;
    }
    auto* fade = new QGraphicsOpacityEffect(this);
    setGraphicsEffect(fade);
    auto* animation = new QPropertyAnimation(fade, "opacity", this);
    animation->setDuration(kFadeMs);
    animation->setStartValue(1.0);
    animation->setEndValue(0.0);
    connect(animation, &QPropertyAnimation::finished, this, [this, done = std::move(done)] {
        hide();
        done();
    });
    animation->start(QAbstractAnimation::DeleteWhenStopped);
}

QCoro::Task<void> showAttachmentImageViewer(QWidget* context, QString closeLabel, QString errorText,
                                            QCoro::Task<QString> file)
{
    AttachmentImageViewer* viewer =
        AttachmentImageViewer::open(context, closeLabel, errorText, std::move(file));
    co_await viewer->result();
}
