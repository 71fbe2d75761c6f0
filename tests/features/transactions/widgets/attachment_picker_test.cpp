#include "core/services/app_lock_suppression.h"
#include "features/transactions/widgets/attachment_image_viewer.h"
#include "features/transactions/widgets/attachment_picker.h"
#include "features/transactions/widgets/attachment_previews.h"
#include "features/transactions/widgets/attachment_tile.h"
#include "features/transactions/widgets/sheet_option_row.h"
#include "support/layer_host.h"
#include "support/run_task.h"
#include "ui/kit/desk_label.h"
#include "ui/widgets/zelk_sheet.h"

#include <QAbstractButton>
#include <QCoro/QCoroTimer>
#include <QFile>
#include <QImageReader>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {
const AppLocalizations kFrench(AppLanguage::french);

// The head is written first and resize() then stretches the file to the wanted length, so a file
// at the size limit keeps its PDF signature without its whole content being written. A size below
// the head's length would cut the signature.
QString makeFile(const QTemporaryDir& dir, const QString& name, qint64 size,
                 const QByteArray& head = "%PDF-1.7\n")
{
    QFile file(dir.filePath(name));
    EXPECT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(head);
    file.resize(size);
    return file.fileName();
}

// The fill is half transparent (alpha 128), so turning the photo into a JPEG, which has no alpha
// channel, is part of what gets tested.
QString makePhoto(const QTemporaryDir& dir, const QString& name, QSize size)
{
    QImage image(size, QImage::Format_ARGB32);
    image.fill(QColor(20, 120, 200, 128));
    const QString path = dir.filePath(name);
    EXPECT_TRUE(image.save(path, "PNG"));
    return path;
}

// Opens the picker, chooses `source` in its sheet (or dismisses it) and waits for the outcome.
std::optional<AttachmentPickOutcome> pick(LayerHost& host, std::optional<AttachmentSource> source)
{
    // The task is started but not yet run to its end. It has to put its sheet on the window before
    // it first suspends, because the next line takes the topmost layer.
    auto task = pickAttachment(&host.window, kFrench);
    auto* sheet = qobject_cast<ZelkSheet*>(ModalLayer::openOn(&host.window).last());
    EXPECT_NE(sheet, nullptr);
    // A fatal gtest assertion needs a function returning void, so this helper records the failure
    // and returns by hand before the pointer is used.
    if (!sheet)
        return std::nullopt;
    if (source) {
        // Each option row is found by an object name ending in the number of its source, so
        // changing the enum values changes which row a name means.
        auto* row =
            sheet->content()->findChild<SheetOptionRow*>(QStringLiteral("source-%1").arg(int(*source)));
        EXPECT_NE(row, nullptr);
        QTest::mouseClick(row, Qt::LeftButton);
    } else {
        sheet->maybePop();
    }
    return runTask(std::move(task));
}
} // namespace

TEST(AttachmentPicker, AppliesTheSizeAndKindLimitsAtPickTime)
{
    LayerHost host;
    QTemporaryDir dir;
    using namespace AttachmentLimits;
    // The limit is inclusive: kMaxBytes passes and one more byte is refused. The oversized file
    // ends in .PDF and still gets the size message, so the case of the extension does not matter.
    // The last two cases give each kind of source a file it cannot take.
    const struct {
        const char* name;
        AttachmentSource source;
        QString path;
        std::optional<const char*> error; // absent: a file
    } cases[] = {
        {"PDF at the limit", AttachmentSource::pdf, makeFile(dir, QStringLiteral("Reçu.pdf"), kMaxBytes), {}},
        {"PDF one byte over", AttachmentSource::pdf, makeFile(dir, QStringLiteral("big.PDF"), kMaxBytes + 1),
         "Fichier trop volumineux : 10 Mo au plus."},
        {"not a PDF", AttachmentSource::pdf, makeFile(dir, QStringLiteral("notes.txt"), 10),
         "Format non accepté : photo (JPG, PNG, WebP, HEIC) ou PDF uniquement."},
        {"not a photo", AttachmentSource::gallery, makeFile(dir, QStringLiteral("data.bin"), 10, "garbage"),
         "Format non accepté : photo (JPG, PNG, WebP, HEIC) ou PDF uniquement."},
    };
    for (const auto& c : cases) {
        host.platform->fileDialogs->nextOpen = {c.path};
        const std::optional<AttachmentPickOutcome> outcome = pick(host, c.source);
        ASSERT_TRUE(outcome) << c.name;
        if (c.error) {
            EXPECT_EQ(outcome->error, QString::fromUtf8(*c.error)) << c.name;
            EXPECT_FALSE(outcome->file) << c.name;
        } else {
            ASSERT_TRUE(outcome->file) << c.name;
            // Only the first case expects a file, so its name and size can be fixed here.
            EXPECT_EQ(outcome->file->name, QStringLiteral("Reçu.pdf"));
            EXPECT_EQ(outcome->file->size, kMaxBytes);
            EXPECT_EQ(outcome->file->mimeType, QStringLiteral("application/pdf"));
        }
    }
    // Whatever the outcome of a pick, the app lock suppression must be fully released, or the
    // count would stay above zero.
    EXPECT_EQ(AppLockSuppression::count(), 0);
}

TEST(AttachmentPicker, ARefusedAccessSaysSoAndOtherFailuresGiveThePickerError)
{
    LayerHost host;
    // Both access codes give the same message whichever source was chosen. Every other code tried,
    // the empty one included, gives the general message.
    const struct {
        AttachmentSource source;
        const char* code;
        const char* error;
    } cases[] = {
        {AttachmentSource::gallery, "access_denied",
         "Accès aux photos refusé. Autorisez-le dans les réglages du téléphone."},
        {AttachmentSource::pdf, "photo_access_denied",
         "Accès aux photos refusé. Autorisez-le dans les réglages du téléphone."},
        {AttachmentSource::pdf, "read_failed", "Impossible d'ouvrir ce fichier. Réessayez."},
        {AttachmentSource::gallery, "", "Impossible d'ouvrir ce fichier. Réessayez."},
    };
    for (const auto& c : cases) {
        host.platform->fileDialogs->failWith = QString::fromLatin1(c.code);
        const std::optional<AttachmentPickOutcome> outcome = pick(host, c.source);
        ASSERT_TRUE(outcome) << c.code;
        EXPECT_EQ(outcome->error, QString::fromUtf8(c.error)) << c.code;
        EXPECT_FALSE(outcome->file) << c.code;
    }
    host.platform->fileDialogs->failWith.reset();
    // Failed picks must release the suppression just as successful ones do.
    EXPECT_EQ(AppLockSuppression::count(), 0);
}

TEST(AttachmentPicker, PhotosAreFittedAndReencodedAndCancellingGivesNothing)
{
    LayerHost host;
    QTemporaryDir dir;
    host.platform->fileDialogs->nextOpen = {makePhoto(dir, QStringLiteral("vacances.png"), {3000, 1500})};
    const std::optional<AttachmentPickOutcome> outcome = pick(host, AttachmentSource::gallery);
    ASSERT_TRUE(outcome && outcome->file);
    const LocalAttachment& photo = *outcome->file;
    // The extension follows the new format, so the name matches the JPEG content.
    EXPECT_EQ(photo.name, QStringLiteral("vacances.jpg"));
    EXPECT_EQ(photo.mimeType, QStringLiteral("image/jpeg"));
    EXPECT_NE(photo.path, host.platform->fileDialogs->nextOpen.front()) << "the original is left untouched";
    EXPECT_EQ(QFileInfo(photo.path).size(), photo.size);
    QImageReader reader(photo.path);
    EXPECT_EQ(reader.format(), "jpeg");
    // The longer side comes down to 2000 and the ratio is kept: 3000 x 1500 becomes 2000 x 1000.
    EXPECT_EQ(reader.size(), QSize(2000, 1000));
    // The folder holding the copy must not be readable by the group or by other users.
    EXPECT_EQ(QFileInfo(QFileInfo(photo.path).path()).permissions() & (QFile::ReadOther | QFile::ReadGroup),
              0);

    // A photo picked without a name takes its path's last segment; no known extension means JPEG.
    const LocalAttachment unnamed = attachmentFromPhoto(dir.filePath(QStringLiteral("IMG_0042")), QString());
    EXPECT_EQ(unnamed.name, QStringLiteral("IMG_0042"));
    EXPECT_EQ(unnamed.mimeType, QStringLiteral("image/jpeg"));

    // With no path to return, the dialog acts as cancelled. The second pick below leaves earlier,
    // at the source sheet, and must give the same empty outcome.
    host.platform->fileDialogs->nextOpen.clear();
    EXPECT_FALSE(pick(host, AttachmentSource::pdf)) << "a cancelled picker";
    EXPECT_FALSE(pick(host, std::nullopt)) << "a dismissed source sheet";
}

TEST(AttachmentPicker, TakingAPhotoChoosesAnImageFileWithThePhotoRules)
{
    LayerHost host;
    QTemporaryDir dir;
    // Here the camera source opens a file dialog too, with the same kind and filter as the
    // gallery.
    const struct {
        AttachmentSource source;
        FileKind kind;
        const char* filter;
    } cases[] = {{AttachmentSource::camera, FileKind::photos, "*.jpg"},
                 {AttachmentSource::gallery, FileKind::photos, "*.jpg"},
                 {AttachmentSource::pdf, FileKind::documents, "*.pdf"}};
    for (const auto& c : cases) {
        const bool photo = c.source != AttachmentSource::pdf;
        host.platform->fileDialogs->nextOpen = {
            photo ? makePhoto(dir, QStringLiteral("plage.png"), {2400, 1200})
                  : makeFile(dir, QStringLiteral("reçu.pdf"), 100)};
        // Cleared on each round so that a size of 1 means exactly one dialog for this pick.
        host.platform->fileDialogs->openedFor.clear();
        const std::optional<AttachmentPickOutcome> outcome = pick(host, c.source);
        ASSERT_EQ(host.platform->fileDialogs->openedFor.size(), 1) << int(c.source);
        const auto& opened = host.platform->fileDialogs->openedFor.front();
        EXPECT_EQ(opened.kind, c.kind) << int(c.source);
        EXPECT_TRUE(opened.nameFilters.join(u' ').contains(QString::fromLatin1(c.filter))) << int(c.source);
        ASSERT_TRUE(outcome && outcome->file) << int(c.source);
        if (photo) {
            // The same limit of 2000 applies to camera and gallery: 2400 x 1200 becomes 2000 x
            // 1000.
            EXPECT_EQ(QImageReader(outcome->file->path).size(), QSize(2000, 1000));
        }
    }
}

TEST(AttachmentTile, AnUploadingTileShowsProgressAndTakesNoClick)
{
    LayerHost host;
    // Both tiles share these counters, so a click that got through the uploading tile would push
    // taps from 1 to 2.
    int taps = 0;
    int removals = 0;
    AttachmentTile idle({.preview = new BrokenImagePreview,
                         .onTap = [&] { ++taps; },
                         .onRemove = [&] { ++removals; },
                         .removeLabel = QStringLiteral("Retirer")});
    AttachmentTile uploading({.preview = new BrokenImagePreview,
                              .onTap = [&] { ++taps; },
                              .onRemove = [&] { ++removals; },
                              .uploading = true,
                              .progress = 0.4});
    for (AttachmentTile* tile : {&idle, &uploading})
        tile->show();
    ASSERT_NE(idle.removeButton(), nullptr);
    EXPECT_EQ(idle.removeButton()->accessibleName(), QStringLiteral("Retirer"));
    QTest::mouseClick(idle.removeButton(), Qt::LeftButton);
    // This point lies on the tile but off its remove button: taps rises while removals stays at 1.
    QTest::mouseClick(&idle, Qt::LeftButton, {}, QPoint(30, 60));
    EXPECT_EQ(removals, 1);
    EXPECT_EQ(taps, 1);

    // An uploading tile has no remove button even though onRemove was given.
    EXPECT_EQ(uploading.removeButton(), nullptr);
    ASSERT_NE(uploading.veil(), nullptr);
    QTest::mouseClick(&uploading, Qt::LeftButton, {}, QPoint(30, 60));
    EXPECT_EQ(taps, 1);
    uploading.setProgress(0.9);
    EXPECT_EQ(uploading.progress(), 0.9);
}

namespace {
// The wait before the throw leaves time to see the pending state; the exception then has to end as
// a failed state, not escape into the event loop.
QCoro::Task<QString> failingDownload()
{
    co_await QCoro::sleepFor(std::chrono::milliseconds(30));
    throw std::runtime_error("404");
}

// The path is taken by value because the coroutine still needs it after the wait, when a caller's
// temporary could be gone.
QCoro::Task<QString> slowDownload(QString path)
{
    co_await QCoro::sleepFor(std::chrono::milliseconds(30));
    co_return path;
}
} // namespace

TEST(AttachmentPreviews, ADownloadShowsASkeletonThenThePhotoOrABrokenGlyph)
{
    LayerHost host;
    QTemporaryDir dir;
    const QString photo = makePhoto(dir, QStringLiteral("p.png"), {300, 200});
    FutureImagePreview failing(failingDownload());
    FutureImagePreview arriving(slowDownload(photo));
    // The event loop has not run since the download started, so its 30 ms wait cannot have ended.
    EXPECT_EQ(failing.state(), FutureImagePreview::State::pending);
    ASSERT_TRUE(QTest::qWaitFor([&] { return failing.state() != FutureImagePreview::State::pending; }, 5000));
    EXPECT_EQ(failing.state(), FutureImagePreview::State::failed);
    ASSERT_TRUE(
        QTest::qWaitFor([&] { return arriving.state() != FutureImagePreview::State::pending; }, 5000));
    EXPECT_EQ(arriving.state(), FutureImagePreview::State::ready);
    // Decoded at the tile's width, not the photo's.
    auto* decoded = arriving.findChild<FileImagePreview*>();
    ASSERT_NE(decoded, nullptr);
    // The bound is in device pixels, hence the ratio: a screen with a ratio of 2 may decode at
    // twice the tile's edge.
    EXPECT_LE(decoded->image().width(), qRound(FileImagePreview::kEdge * decoded->devicePixelRatioF()));
    // A missing file is known to be broken as soon as the preview is built, with no waiting.
    EXPECT_TRUE(FileImagePreview(dir.filePath(QStringLiteral("missing.jpg"))).isBroken());
    // 1572864 bytes are 1.5 x 1048576, written with a decimal comma in French.
    EXPECT_EQ(PdfAttachmentPreview(QStringLiteral("a.pdf"), 1572864, QStringLiteral("fr")).sizeText(),
              QStringLiteral("1,5 Mo"));

    // The viewer says so when the photo cannot be had.
    auto viewing =
        showAttachmentImageViewer(&host.window, QStringLiteral("Fermer"),
                                  QStringLiteral("Impossible d'ouvrir ce fichier."), failingDownload());
    auto* viewer = qobject_cast<AttachmentImageViewer*>(ModalLayer::openOn(&host.window).last());
    ASSERT_NE(viewer, nullptr);
    EXPECT_EQ(viewer->state(), AttachmentImageViewer::State::loading);
    ASSERT_TRUE(
        QTest::qWaitFor([&] { return viewer->state() == AttachmentImageViewer::State::failed; }, 5000));
    EXPECT_TRUE(viewer->errorLabel()->isVisible());
    // The task lasts as long as the viewer is open, so it must be closed before runTask can
    // finish.
    QTest::keyClick(viewer, Qt::Key_Escape);
    runTask(std::move(viewing));
}
