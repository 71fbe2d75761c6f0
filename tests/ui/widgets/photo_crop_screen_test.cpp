/*
 * Checks how the square framed by the user is cut out of a picture and encoded, then drives the
 * crop screen itself. The early tests skip the widgets: picture() paints a source, framing() says
 * where the editor shows it, crop() hands both to cropAndEncode, and decode() turns the bytes back
 * into pixels. One test covers the zoom and pan limits of the crop view. The last two open the
 * screen on encoded bytes, wait for decoding to succeed or fail, and read the task's result after
 * a click.
 */
#include "support/platform_doubles.h"
#include "support/run_task.h"
#include "ui/kit/desk_label.h"
#include "ui/theme/motion.h"
#include "ui/widgets/image_crop_view.h"
#include "ui/widgets/photo_crop_screen.h"

#include <QBuffer>
#include <QImageReader>
#include <QPainter>
#include <QPushButton>
#include <QTest>
#include <QWheelEvent>
#include <gtest/gtest.h>

namespace {
QImage picture(int w, int h, bool withHole = false)
{
    QImage image(w, h, QImage::Format_ARGB32);
    image.fill(QColor(30, 120, 200));
    if (withHole) {
        QPainter painter(&image);
        // The default mode blends, so painting a transparent colour would change nothing. Source
        // mode overwrites the pixels, alpha included, which is what makes the hole.
        painter.setCompositionMode(QPainter::CompositionMode_Source);
        painter.fillRect(QRect(w / 3, h / 3, w / 3, h / 3), Qt::transparent);
    }
    return image;
}

QByteArray encoded(const QImage& image, const char* format)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, format);
    return bytes;
}

QImage decode(const CroppedPhoto& photo)
{
    // QBuffer only takes a non-const array. The buffer is opened read-only, so the photo's bytes
    // stay as they were.
    QBuffer buffer(const_cast<QByteArray*>(&photo.bytes));
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer);
    // The format is detected from the bytes themselves, so each decoded photo also has its isPng
    // flag checked against what was really encoded.
    const QByteArray format = reader.format();
    EXPECT_EQ(format, photo.isPng ? QByteArray("png") : QByteArray("jpeg"));
    return reader.read();
}

// The editor frame of side E over the picture's square shown at `scale`, with the frame's
// centre over the point (cx, cy) of the square (0..1).
struct Framing {
    QRectF frame;
    QRectF shown;
};
Framing framing(qreal editor, qreal scale, qreal cx = 0.5, qreal cy = 0.5)
{
    // With an editor of 400 at scale 4 the square is 1600 wide and its left edge sits at 200 - 800
    // = -600. The frame then covers 600 to 1000 of 1600, the middle quarter.
    const qreal side = editor * scale;
    return {QRectF(0, 0, editor, editor), QRectF(editor / 2 - cx * side, editor / 2 - cy * side, side, side)};
}

CroppedPhoto crop(const QImage& image, const Framing& f)
{
    // The editor works on a square as wide as the picture's longer side, with the shorter side
    // centred in it. That is why a picture that isn't square can leave empty bands in the frame.
    return runTask(PhotoCropScreen::cropAndEncode(image, qMax(image.width(), image.height()), f.frame,
                                                  f.shown, f.frame.width()));
}
} // namespace

TEST(PhotoCrop, OutputSizeAndFormatFollowTheFrame)
{
    const QImage wide = picture(4000, 3000);
    // Without zooming the frame holds the whole 4000 px square: bands above and below are empty.
    CroppedPhoto whole = crop(wide, framing(400, 1));
    // The photo fills 3000 of the square's 4000 rows, so in the 512 px output it covers rows 64 to
    // 448. Rows 5 and 506 fall in the empty bands, which need PNG for their transparency.
    EXPECT_TRUE(whole.isPng);
    QImage out = decode(whole);
    EXPECT_EQ(out.size(), QSize(512, 512));
    EXPECT_EQ(qAlpha(out.pixel(256, 5)), 0);
    EXPECT_EQ(qAlpha(out.pixel(256, 256)), 255);
    EXPECT_EQ(qAlpha(out.pixel(256, 506)), 0);

    // Zoomed so that the frame lies inside the photo, still 1000 source pixels across.
    CroppedPhoto inside = crop(wide, framing(400, 4));
    EXPECT_FALSE(inside.isPng);
    EXPECT_EQ(decode(inside).size(), QSize(512, 512));

    const QImage small = picture(300, 300);
    // A small source is not enlarged to 512: the output keeps the number of source pixels framed,
    // 300 here and 300 / 3 = 100 when zoomed three times.
    EXPECT_EQ(decode(crop(small, framing(400, 1))).size(), QSize(300, 300));
    CroppedPhoto zoomed = crop(small, framing(400, 3));
    EXPECT_FALSE(zoomed.isPng);
    EXPECT_EQ(decode(zoomed).size(), QSize(100, 100));
}

TEST(PhotoCrop, OverhangOfLessThanAPixelIsPulledInside)
{
    // A 300 × 299 photo framed whole: its square overhangs it by half a pixel above and below.
    CroppedPhoto out = crop(picture(300, 299), framing(300, 1));
    // Counting the half pixel as an empty band would turn an opaque photo into a PNG with
    // see-through edges.
    EXPECT_FALSE(out.isPng);
    const QImage pixels = decode(out);
    EXPECT_EQ(pixels.size(), QSize(300, 300));
    EXPECT_EQ(qAlpha(pixels.pixel(0, 0)), 255);
}

TEST(PhotoCrop, TransparentPixelsInsideTheFrameGivePng)
{
    // The hole spans pixels 200 to 399 of 600, roughly 171 to 341 in the 512 px output, so the
    // middle pixel read below lies well within it.
    CroppedPhoto out = crop(picture(600, 600, true), framing(300, 1));
    EXPECT_TRUE(out.isPng);
    const QImage pixels = decode(out);
    EXPECT_EQ(pixels.size(), QSize(512, 512));
    EXPECT_EQ(qAlpha(pixels.pixel(256, 256)), 0);
}

TEST(PhotoCrop, ZoomStopsAtTheLongerSideOver64)
{
    // 640 / 64 gives 10. For 50 the quotient is below 1, so the limit stays at 1 and the picture
    // can't be zoomed at all.
    EXPECT_DOUBLE_EQ(PhotoCropScreen::maxScaleFor(640), 10);
    EXPECT_DOUBLE_EQ(PhotoCropScreen::maxScaleFor(50), 1);
    ImageCropView view(picture(640, 480), PhotoCropScreen::maxScaleFor(640));
    view.resize(300, 300);
    // A request beyond the limit is ignored, not cut down to it: the scale stays at 1 rather than
    // going to 10.
    view.zoomTo(12, QPointF(150, 150));
    EXPECT_DOUBLE_EQ(view.scale(), 1);
    view.zoomTo(10, QPointF(150, 150));
    EXPECT_DOUBLE_EQ(view.scale(), 10);
    ImageCropView tiny(picture(50, 50), PhotoCropScreen::maxScaleFor(50));
    tiny.resize(300, 300);
    // An angle of 120 is one wheel notch. With a limit of 1 it must leave the scale alone.
    QWheelEvent in(QPointF(150, 150), QPointF(150, 150), QPoint(), QPoint(0, 120), Qt::NoButton,
                   Qt::NoModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(&tiny, &in);
    EXPECT_DOUBLE_EQ(tiny.scale(), 1);
    // The frame never leaves the picture's square.
    view.panBy(QPointF(5000, 5000));
    EXPECT_LE(view.imageRect().left(), 0);
    EXPECT_LE(view.imageRect().top(), 0);
}

TEST(PhotoCropScreen, ConfirmsTheFramedSquare)
{
    auto platform = TestPlatform::install();
    Motion::setReduced(true);
    QLocale::setDefault(QLocale(QLocale::French));
    QWidget window;
    window.resize(900, 700);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    // The screen is already on the window's layers when open() returns, so it can be looked up
    // while its task is still pending.
    auto task = PhotoCropScreen::open(&window, encoded(picture(300, 300), "PNG"));
    auto* screen = qobject_cast<PhotoCropScreen*>(ModalLayer::openOn(&window).last());
    ASSERT_NE(screen, nullptr);
    // Decoding runs on a worker and may already be over: confirm waits for it.
    EXPECT_EQ(screen->confirmButton()->isEnabled(), screen->isDecoded());
    EXPECT_TRUE(QTest::qWaitFor([&] { return screen->isDecoded(); }));
    EXPECT_TRUE(screen->confirmButton()->isEnabled());
    EXPECT_EQ(screen->hintLabel()->text(), QStringLiteral("Déplacez et zoomez pour cadrer"));
    ASSERT_NE(screen->cropView(), nullptr);
    EXPECT_GT(screen->cropView()->width(), 0);
    EXPECT_EQ(screen->cropView()->width(), screen->cropView()->height());
    QTest::mouseClick(screen->confirmButton(), Qt::LeftButton);
    // The cropped photo arrives through the task, so the click above must come first or the task
    // would have nothing to finish it.
    const std::optional<CroppedPhoto> photo = runTask(std::move(task));
    ASSERT_TRUE(photo.has_value());
    EXPECT_FALSE(photo->isPng);
    EXPECT_EQ(decode(*photo).size(), QSize(300, 300));
    Motion::setReduced(false);
}

TEST(PhotoCropScreen, UnreadableFileShowsTheFailureAndOnlyCancelLeaves)
{
    auto platform = TestPlatform::install();
    Motion::setReduced(true);
    QLocale::setDefault(QLocale(QLocale::English));
    QWidget window;
    window.resize(900, 700);
    window.show();
    auto task = PhotoCropScreen::open(&window, QByteArray("not a picture"));
    auto* screen = qobject_cast<PhotoCropScreen*>(ModalLayer::openOn(&window).last());
    EXPECT_TRUE(QTest::qWaitFor([&] { return screen->decodeFailed(); }));
    EXPECT_EQ(screen->hintLabel()->text(), QStringLiteral("Unable to open this image. Choose another one."));
    EXPECT_FALSE(screen->confirmButton()->isEnabled());
    // Escape is ignored on this screen even when there is nothing to crop; the cancel button then
    // ends the task with no photo.
    QTest::keyClick(screen, Qt::Key_Escape);
    EXPECT_FALSE(screen->isClosing());
    QTest::mouseClick(screen->cancelButton(), Qt::LeftButton);
    EXPECT_EQ(runTask(std::move(task)), std::nullopt);
    // The default locale is shared by the whole process, so French is put back for the tests that
    // run later.
    QLocale::setDefault(QLocale(QLocale::French));
    Motion::setReduced(false);
}
