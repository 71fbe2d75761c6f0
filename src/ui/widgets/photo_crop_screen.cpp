/*
 * Decodes the picked bytes on a worker, shows the picture in an ImageCropView, and on confirm maps
 * the view's frame back to source pixels and encodes that square. The constructor starts decode,
 * which fills m_image and creates the view; the view's signals then keep m_cropRect and
 * m_imageRect current for runConfirm. The widgets' state is derived in refresh from m_image,
 * m_decodeFailed and m_busy, so a change to any of these must be followed by a call to it.
 */
#include "ui/widgets/photo_crop_screen.h"

#include "core/platform/crash_hooks.h"
#include "core/utils/app_exception.h"
#include "ui/kit/desk_fixed_surface.h"
#include "ui/kit/desk_glyph.h"
#include "ui/kit/desk_keyboard.h"
#include "ui/kit/desk_label.h"
#include "ui/kit/plain_label.h"
#include "ui/widgets/button_loading_label.h"
#include "ui/widgets/image_crop_view.h"
#include "ui/widgets/progress_spinner.h"
#include "ui/widgets/ui_language.h"
#include "ui/widgets/zelk_snack_bar.h"

#include <QApplication>
#include <QBuffer>
#include <QCoro/QCoroFuture>
#include <QEvent>
#include <QHBoxLayout>
#include <QImageReader>
#include <QLabel>
#include <QPainter>
#include <QPointer>
#include <QPushButton>
#include <QVBoxLayout>
#include <QtConcurrent/QtConcurrentRun>
#include <cmath>

namespace {
const QColor kAccent(0xFF0A66C2);
constexpr int kEditorMargin = 32;

// Halves go away from zero.
int roundHalfAway(qreal value)
{
    return int(value < 0 ? -std::floor(-value + 0.5) : std::floor(value + 0.5));
}

// Runs on a worker thread. The QImage wraps `pixels` without copying, so the array must live until
// save returns, and its rows must be packed at side * 4 bytes. An empty result means that encoding
// failed.
QByteArray encodeJpeg(QByteArray pixels, int side)
{
    const QImage image(reinterpret_cast<const uchar*>(pixels.constData()), side, side, side * 4,
                       QImage::Format_RGBA8888);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    if (!image.save(&buffer, "JPG", PhotoCropScreen::kJpegQuality))
        return {};
    return bytes;
}

// Runs on a worker thread. The orientation stored in the file is applied, so width and height are
// those the user sees; a failed read gives a null image.
QImage decodeFirstFrame(QByteArray bytes)
{
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer);
    reader.setAutoTransform(true);
    return reader.read();
}
} // namespace

QCoro::Task<std::optional<CroppedPhoto>> PhotoCropScreen::open(QWidget* context, QByteArray imageBytes)
{
    auto* screen = new PhotoCropScreen(context, std::move(imageBytes));
    // The qualified name is needed: the static open of this class hides the inherited one.
    screen->ModalLayer::open();
    co_return modalResultAs<CroppedPhoto>(co_await screen->result());
}

qreal PhotoCropScreen::maxScaleFor(qreal sourceSide)
{
    // A side of 3200 allows a scale of 50; a side of 64 or less gives 1.
    return qMax(1.0, sourceSide / 64);
}

// Members are initialised in the order the header declares them: m_editorArea must stay ahead of
// the spinner and the glyph it parents, and m_confirmText ahead of m_confirmLabel, which wraps it.
PhotoCropScreen::PhotoCropScreen(QWidget* context, QByteArray imageBytes)
    : ModalLayer(context, false), m_page(new QWidget),
      m_title(new DeskLabel(QString(), {20, 700, {}, Qt::white})), m_editorArea(new QWidget),
      m_spinner(new ProgressSpinner(36, Qt::white, 3, m_editorArea)),
      m_broken(new DeskGlyph(QStringLiteral("broken_image"), 64, DeskTextTone::muted, 0, m_editorArea)),
      m_hint(new DeskLabel(QString(), {14, 400, {}, QColor(0xFF9E9E9E)})), m_cancel(new QPushButton),
      m_confirm(new QPushButton), m_confirmText(new PlainLabel),
      m_confirmLabel(new ButtonLoadingLabel(m_confirmText, Qt::white, 20))
{
    setObjectName(QStringLiteral("photoCropScreen"));
    // Black in both themes, as a photo editor's backdrop.
    DeskFixedSurface::declare(this);
    auto* layout = new QVBoxLayout(m_page);
    layout->setContentsMargins(24, 24, 24, 24);
    layout->setSpacing(16);
    m_title->setAlignment(Qt::AlignCenter);
    layout->addWidget(m_title);
    layout->addWidget(m_editorArea, 1);
    m_hint->setAlignment(Qt::AlignCenter);
    m_hint->setWrap(true);
    layout->addWidget(m_hint);
    auto* buttons = new QHBoxLayout;
    buttons->setSpacing(12);
    m_cancel->setObjectName(QStringLiteral("cropCancel"));
    m_cancel->setStyleSheet(
        QStringLiteral("QPushButton{background:transparent;color:white;border:1px solid white;"
                       "border-radius:12px;padding:0 12px;font-size:16px;font-weight:600;}"
                       "QPushButton:disabled{color:rgba(255,255,255,97);"
                       "border-color:rgba(255,255,255,97);}"));
    m_confirm->setObjectName(QStringLiteral("cropConfirm"));
    DeskKeyboard::markMainAction(m_confirm);
    m_confirm->setStyleSheet(
        QStringLiteral("QPushButton{background:#0A66C2;border:none;border-radius:12px;"
                       "padding:12px;}QPushButton:disabled{background:rgba(10,102,194,97);}"));
    m_confirmText->setStyleSheet(
        QStringLiteral("color:white;font-size:16px;font-weight:600;background:transparent;"));
    auto* confirmInside = new QHBoxLayout(m_confirm);
    confirmInside->setContentsMargins(12, 12, 12, 12);
    confirmInside->addWidget(m_confirmLabel, 0, Qt::AlignCenter);
    // A QPushButton's size hint ignores a layout inside it, so the height is set by hand: the
    // label plus the 12-pixel margins above and below.
    m_confirm->setMinimumHeight(m_confirmLabel->sizeHint().height() + 24);
    m_cancel->setMinimumHeight(m_confirm->minimumHeight());
    buttons->addWidget(m_cancel, 1);
    buttons->addWidget(m_confirm, 1);
    layout->addLayout(buttons);
    setPanel(m_page);
    m_editorArea->installEventFilter(this);
    m_broken->hide();

    connect(m_cancel, &QPushButton::clicked, this, [this] {
        if (!m_busy)
            pop();
    });
    connect(m_confirm, &QPushButton::clicked, this, &PhotoCropScreen::confirm);
    retranslate();
    refresh();
    startDetached(decode(std::move(imageBytes)));
}

QCoro::Task<void> PhotoCropScreen::decode(QByteArray bytes)
{
    // The screen can be deleted while the worker decodes, so no member may be touched after the
    // co_await before this is checked.
    QPointer<PhotoCropScreen> guard(this);
    QImage frame = co_await QtConcurrent::run(decodeFirstFrame, std::move(bytes));
    if (!guard)
        co_return;
    if (frame.isNull() || frame.width() <= 0 || frame.height() <= 0) {
        m_decodeFailed = true;
    } else {
        m_image = std::move(frame);
        m_sourceSide = qMax(m_image.width(), m_image.height());
        m_cropView = new ImageCropView(m_image, maxScaleFor(m_sourceSide), m_editorArea);
        // Connected before refresh gives the view its geometry, so rectangles reported from then
        // on are kept. Until a report comes, the optionals stay empty and the crop uses its
        // fallback square.
        connect(m_cropView, &ImageCropView::cropRectChanged, this,
                [this](const QRectF& r) { m_cropRect = r; });
        connect(m_cropView, &ImageCropView::imageRectChanged, this,
                [this](const QRectF& r) { m_imageRect = r; });
    }
    refresh();
    // Confirm could not take the focus while the picture was decoding: it takes it now,
    // unless the user has moved it (to Cancel).
    const QWidget* focus = QApplication::focusWidget();
    if (!focus || !m_page->isAncestorOf(focus))
        DeskKeyboard::focusFirst(m_page);
}

void PhotoCropScreen::refresh()
{
    m_spinner->setVisible(!m_decodeFailed && m_image.isNull());
    m_broken->setVisible(m_decodeFailed);
    m_hint->setText(UiLanguage::text(m_decodeFailed
                                         ? QStringLiteral("unable_to_open_this_image_choose_another_one")
                                         : QStringLiteral("move_and_zoom_to_frame")));
    m_confirm->setEnabled(!m_image.isNull() && !m_busy);
    m_cancel->setEnabled(!m_busy);
    m_confirmLabel->setLoading(m_busy);
    placeEditor();
}

void PhotoCropScreen::retranslate()
{
    m_title->setText(UiLanguage::text(QStringLiteral("crop_photo")));
    m_cancel->setText(UiLanguage::text(QStringLiteral("cancel_2")));
    m_confirmText->setText(UiLanguage::text(QStringLiteral("confirm")));
    // The hint depends on the state as well as the language, so refresh sets it.
    refresh();
}

void PhotoCropScreen::changeEvent(QEvent* event)
{
    if (event->type() == QEvent::LanguageChange)
        retranslate();
    ModalLayer::changeEvent(event);
}

bool PhotoCropScreen::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_editorArea && event->type() == QEvent::Resize)
        placeEditor();
    return ModalLayer::eventFilter(watched, event);
}

void PhotoCropScreen::placePanel()
{
    m_page->setGeometry(rect());
}

void PhotoCropScreen::placeEditor()
{
    const QSize area = m_editorArea->size();
    // An area of 800 by 600 gives a side of 568, placed at (116, 16). An area smaller than the
    // margin gives 0, not a negative side.
    const int side = qMax(0, qMin(area.width() - kEditorMargin, area.height() - kEditorMargin));
    const QPoint centre(area.width() / 2, area.height() / 2);
    m_spinner->move(centre - QPoint(m_spinner->width() / 2, m_spinner->height() / 2));
    m_broken->move(centre - QPoint(m_broken->width() / 2, m_broken->height() / 2));
    if (!m_cropView)
        return;
    m_cropView->setVisible(side > 0);
    // Overrides what refresh chose: once the view exists, the spinner stands in for it when there
    // is no room.
    m_spinner->setVisible(side <= 0);
    if (side > 0) {
        m_editorSide = side;
        m_cropView->setGeometry(centre.x() - side / 2, centre.y() - side / 2, side, side);
    }
}

void PhotoCropScreen::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.fillRect(rect(), Qt::black);
}

void PhotoCropScreen::confirm()
{
    const qreal frameSide = m_cropRect ? m_cropRect->width() : m_editorSide;
    // Checked here too because confirm is public and can be called while the button is disabled.
    // The side is 0 until a frame is reported or the editor is placed.
    if (m_image.isNull() || m_busy || frameSide <= 0)
        return;
    startDetached(runConfirm());
}

QCoro::Task<void> PhotoCropScreen::runConfirm()
{
    const qreal frameSide = m_cropRect ? m_cropRect->width() : m_editorSide;
    QPointer<PhotoCropScreen> guard(this);
    // Set before the first co_await, so a second confirm returns early while this one runs.
    m_busy = true;
    refresh();
    try {
        // The crop works on its own copies (the QImage shares its pixels), so it can finish after
        // the screen is deleted; the guard then drops the result.
        CroppedPhoto photo =
            co_await cropAndEncode(m_image, m_sourceSide, m_cropRect, m_imageRect, frameSide);
        // After a success m_busy stays set, which keeps both buttons disabled while the layer
        // closes.
        if (guard)
            pop(QVariant::fromValue(photo));
    } catch (const std::exception&) {
        if (!guard)
            co_return;
        m_busy = false;
        refresh();
        ZelkSnackBar::show(this, UiLanguage::text(QStringLiteral("unable_to_crop_the_photo_try_again")));
    }
}

// Goes from editor coordinates to the square of side S, then to picture pixels. For a 4000 by 3000
// picture shown in a square of 500 at the origin, with a frame of 250 at (100, 100): k is 8,
// cropSide 2000 and the corner (800, 800). The square starts 500 above the picture, so `source`
// starts at (800, 300); n is 512 and s 0.256. Errors reach the caller at its co_await.
QCoro::Task<CroppedPhoto> PhotoCropScreen::cropAndEncode(QImage image, qreal sourceSide,
                                                         std::optional<QRectF> frame,
                                                         std::optional<QRectF> shown, qreal frameSide)
{
    const QRectF fallback(0, 0, frameSide, frameSide);
    const QRectF crop = frame.value_or(fallback);
    const QRectF square = shown.value_or(fallback);
    const qreal w = image.width();
    const qreal h = image.height();
    const qreal S = sourceSide;
    if (square.width() <= 0 || S <= 0 || image.isNull())
        throw AppException(QStringLiteral("rgba indisponible"));
    const qreal k = S / square.width();
    // Clamped first, so that S - cropSide cannot be negative and the two clamps below get a valid
    // range.
    const qreal cropSide = std::clamp(crop.width() * k, 1.0, S);
    const qreal x0 = std::clamp((crop.left() - square.left()) * k, 0.0, S - cropSide);
    const qreal y0 = std::clamp((crop.top() - square.top()) * k, 0.0, S - cropSide);
    QRectF source(x0 - (S - w) / 2, y0 - (S - h) / 2, cropSide, cropSide);
    const int n = std::clamp(roundHalfAway(cropSide), 1, kMaxSide);
    const qreal s = n / cropSide;

    QImage canvas(n, n, QImage::Format_ARGB32_Premultiplied);
    canvas.fill(Qt::transparent);
    {
        // A large reduction is drawn from a copy reduced beforehand, as a mipmap would.
        QImage picture = image;
        qreal fx = 1;
        qreal fy = 1;
        if (s < 0.5) {
            picture = image.scaled(qMax(1, qRound(w * 2 * s)), qMax(1, qRound(h * 2 * s)),
                                   Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
            // Taken from the rounded size of the copy, not from s, so that source rectangles match
            // it on each axis. With s at 0.256, 4000 by 3000 becomes 2048 by 1536 and both factors
            // are 0.512.
            fx = picture.width() / w;
            fy = picture.height() / h;
        }
        auto scaled = [&](const QRectF& r) {
            return QRectF(r.left() * fx, r.top() * fy, r.width() * fx, r.height() * fy);
        };
        // Lives in this inner block so that painting has ended before the canvas is converted.
        QPainter painter(&canvas);
        painter.setRenderHint(QPainter::SmoothPixmapTransform);
        // One pixel of tolerance absorbs rounding: a left edge at -0.4 counts as inside and moves
        // to 0. Otherwise a thin transparent edge could remain and turn the result into a PNG.
        const bool inside =
            source.left() >= -1 && source.top() >= -1 && source.right() <= w + 1 && source.bottom() <= h + 1;
        if (inside) {
            source.moveLeft(std::clamp(source.left(), 0.0, qMax(0.0, w - cropSide)));
            source.moveTop(std::clamp(source.top(), 0.0, qMax(0.0, h - cropSide)));
            // A crop of 3000 in a picture 3000 by 2999 is cut to 2999 high and still fills the
            // canvas.
            source.setWidth(qMin(source.width(), w));
            source.setHeight(qMin(source.height(), h));
            painter.drawImage(QRectF(0, 0, n, n), picture, scaled(source));
        } else {
            // The frame reaches past the picture, so the uncovered canvas stays transparent.
            // Framing all of a 4000 by 3000 picture gives s = 0.128 and a target from row 64 to
            // row 448, with 64 empty rows above and below. Edges are rounded to whole pixels so
            // that they do not blend.
            const QRectF part = source.intersected(QRectF(0, 0, w, h));
            if (!part.isEmpty()) {
                const QRectF target(QPointF(qRound((part.left() - source.left()) * s),
                                            qRound((part.top() - source.top()) * s)),
                                    QPointF(qRound((part.right() - source.left()) * s),
                                            qRound((part.bottom() - source.top()) * s)));
                painter.drawImage(target, picture, scaled(part));
            }
        }
    }
    QImage pixels = canvas.convertToFormat(QImage::Format_RGBA8888);
    if (pixels.isNull())
        throw AppException(QStringLiteral("rgba indisponible"));
    // JPEG has no alpha, so a single pixel below 255, from an empty band or from the picture
    // itself, selects PNG.
    bool opaque = true;
    for (int y = 0; y < n && opaque; ++y) {
        const uchar* row = pixels.constScanLine(y);
        for (int x = 0; x < n; ++x) {
            if (row[x * 4 + 3] != 255) {
                opaque = false;
                break;
            }
        }
    }
    if (!opaque) {
        QByteArray bytes;
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::WriteOnly);
        if (!pixels.save(&buffer, "PNG"))
            throw AppException(QStringLiteral("png indisponible"));
        co_return CroppedPhoto{bytes, true};
    }
    // A copy of the pixels goes to the worker; the image stays here.
    QByteArray raw(reinterpret_cast<const char*>(pixels.constBits()), qsizetype(pixels.sizeInBytes()));
    // encodeJpeg expects packed rows, so padded lines are copied again without their padding.
    if (pixels.bytesPerLine() != n * 4) {
        raw.clear();
        for (int y = 0; y < n; ++y)
            raw.append(reinterpret_cast<const char*>(pixels.constScanLine(y)), n * 4);
    }
    const QByteArray jpeg = co_await QtConcurrent::run(encodeJpeg, std::move(raw), n);
    if (jpeg.isEmpty())
        throw AppException(QStringLiteral("jpeg indisponible"));
    co_return CroppedPhoto{jpeg, false};
}
