/*
 * Turns a chosen source and file into an attachment within the limits, or into a message for the
 * user. pickAttachment() drives it: the sheet yields the source as an int, pickPhoto() or
 * pickPdf() runs the dialog, and the file then passes a check of its kind and one of its size. A
 * photo that decodes is first rewritten as a private copy, which has to be removed if a check
 * refuses it. The helpers report failures by throwing, and pickAttachment() turns what they throw
 * into messages.
 */
#include "features/transactions/widgets/attachment_picker.h"

#include "core/platform/file_dialogs.h"
#include "core/platform/platform_registry.h"
#include "core/services/app_lock_suppression.h"
#include "features/transactions/utils/attachment_format.h"
#include "features/transactions/utils/picked_copies.h"
#include "features/transactions/widgets/sheet_option_row.h"
#include "ui/kit/desk_keyboard.h"
#include "ui/widgets/zelk_sheet.h"

#include <QApplication>
#include <QFileInfo>
#include <QImageReader>
#include <QImageWriter>
#include <QPainter>
#include <QSaveFile>
#include <QVBoxLayout>
#include <stdexcept>

namespace {
const QString kAccessDenied = QStringLiteral("access_denied");
const QStringList kPhotoExtensions{QStringLiteral("jpg"),  QStringLiteral("jpeg"), QStringLiteral("png"),
                                   QStringLiteral("webp"), QStringLiteral("heic"), QStringLiteral("heif")};

QWidget* sourceSheet(const AppLocalizations& l10n)
{
    auto* content = new QWidget;
    content->setObjectName(QStringLiteral("attachmentSourceSheet"));
    auto* column = new QVBoxLayout(content);
    column->setContentsMargins(8, 8, 8, 12);
    column->setSpacing(0);
    struct Row {
        AttachmentSource source;
        const char* icon;
        QString title;
    };
    const QList<Row> rows{{AttachmentSource::camera, "photo_camera", l10n.attachmentsTakePhoto()},
                          {AttachmentSource::gallery, "photo_library", l10n.attachmentsChoosePhoto()},
                          {AttachmentSource::pdf, "picture_as_pdf", l10n.attachmentsChoosePdf()}};
    for (const Row& row : rows) {
        auto* option = new SheetOptionRow({.icon = QString::fromLatin1(row.icon), .title = row.title});
        option->setObjectName(QStringLiteral("source-%1").arg(int(row.source)));
        // Copies the source, since `rows` is gone by the time a row is clicked. The int popped
        // here is the sheet's result, which pickAttachment() casts back to the enum.
        option->setAction([option, source = row.source] {
            if (PageNavigator* navigator = PageNavigator::of(option))
                navigator->pop(QVariant::fromValue(int(source)));
        });
        column->addWidget(option);
    }
    // Opens on its first source; the arrows move between them and Enter takes one.
    DeskKeyboard::markChoiceList(content, false);
    return content;
}

// Throws when the platform has no dialogs; pickAttachment() then answers with its general picker
// message.
FileDialogs* dialogs()
{
    FileDialogs* layer = Platform::current().fileDialogs.get();
    if (!layer)
        throw std::runtime_error("no file dialogs on this platform");
    return layer;
}

std::optional<LocalAttachment> pickPhoto(const AppLocalizations& l10n)
{
    const QStringList picked = runWithoutLock([&] {
        return dialogs()->openFiles(l10n.attachmentsChoosePhoto(),
                                    {QStringLiteral("Photos (*.jpg *.jpeg *.png *.webp *.heic *.heif "
                                                    "*.JPG *.JPEG *.PNG *.WEBP *.HEIC *.HEIF)")},
                                    false, FileKind::photos);
    });
    // Anything but exactly one non-empty path counts as a cancellation, not as an error.
    if (picked.size() != 1 || picked.front().isEmpty())
        return std::nullopt;
    // Tested before decoding: a file that cannot be decoded is passed on as it is, so the refusal
    // would otherwise not be reported as denied access.
    if (isRefusedPick(picked.front()))
        throw FileDialogError(kAccessDenied);
    const PickedPhoto photo = preparePickedPhoto(picked.front());
    return attachmentFromPhoto(photo.path, photo.name);
}

std::optional<LocalAttachment> pickPdf(const AppLocalizations& l10n)
{
    const QStringList picked = runWithoutLock([&] {
        return dialogs()->openFiles(l10n.attachmentsChoosePdf(), {QStringLiteral("PDF (*.pdf *.PDF)")}, false,
                                    FileKind::documents);
    });
    if (picked.size() != 1 || picked.front().isEmpty())
        return std::nullopt;
    const QFileInfo info(picked.front());
    // A folder, or a file that no longer exists, is treated like a cancellation.
    if (!info.isFile())
        return std::nullopt;
    if (isRefusedPick(info.filePath()))
        throw FileDialogError(kAccessDenied);
    // The PDF is attached from where it lies, without a copy. Its type is set without reading the
    // contents; isRefusedKind() checks the extension afterwards.
    return LocalAttachment{info.absoluteFilePath(), info.fileName(), info.size(),
                           QStringLiteral("application/pdf")};
}

// A PDF is judged by its extension alone. A photo passes if Qt can read it or if its extension is
// a known one: an undecodable beach.heic is accepted, an undecodable notes.txt is refused.
bool isRefusedKind(const LocalAttachment& file, AttachmentSource source)
{
    const QString suffix = QFileInfo(file.name).suffix().toLower();
    if (source == AttachmentSource::pdf)
        return suffix != u"pdf";
    // A photo that did not decode keeps its own file: only a known photo kind may go.
    return !QImageReader(file.path).canRead() && !kPhotoExtensions.contains(suffix);
}
} // namespace

LocalAttachment attachmentFromPhoto(const QString& path, const QString& name)
{
    LocalAttachment file;
    file.path = path;
    file.name = name.isEmpty() ? path.split(u'/').last() : name;
    file.mimeType = attachmentMimeType(file.name);
    if (file.mimeType == u"application/octet-stream")
        file.mimeType = QStringLiteral("image/jpeg");
    // Read from the file at `path`, so for a rewritten photo the size limit applies to the JPEG
    // and not to the original.
    file.size = QFileInfo(path).size();
    return file;
}

PickedPhoto preparePickedPhoto(const QString& path)
{
    const QFileInfo original(path);
    QImageReader reader(path);
    reader.setAutoTransform(true);
    QImage image = reader.read();
    // Handed back untouched, without a copy; isRefusedKind() decides later whether it may be
    // attached.
    if (image.isNull())
        return {path, original.fileName()};
    using namespace AttachmentLimits;
    // Scales down only: 4000 × 3000 becomes 2000 × 1500, while 1200 × 800 stays as it is.
    if (image.width() > kMaxPhotoEdge || image.height() > kMaxPhotoEdge)
        image = image.scaled(kMaxPhotoEdge, kMaxPhotoEdge, Qt::KeepAspectRatio, Qt::SmoothTransformation);
    if (image.hasAlphaChannel()) {
        // JPEG has no transparency: flatten on white rather than on black.
        QImage flat(image.size(), QImage::Format_RGB32);
        // A new QImage has undefined pixels, so the fill must come before the drawing.
        flat.fill(Qt::white);
        QPainter(&flat).drawImage(0, 0, image);
        image = flat;
    }
    const QString folder = PickedCopies::newFolder();
    // Drops only the last extension: "trip.1.png" gives "trip.1.jpg". A file named just ".png" has
    // no base name and becomes "photo.jpg".
    const QString base =
        original.completeBaseName().isEmpty() ? QStringLiteral("photo") : original.completeBaseName();
    const QString name = base + QStringLiteral(".jpg");
    QSaveFile out(folder + u'/' + name);
    QImageWriter writer(&out, "jpeg");
    writer.setQuality(kPhotoQuality);
    // Only the pixels are written: no metadata of the original goes along.
    if (!out.open(QIODevice::WriteOnly) || !writer.write(image) || !out.commit()) {
        PickedCopies::remove(folder + u'/' + name);
        throw std::runtime_error("could not write the picked photo");
    }
    return {folder + u'/' + name, name};
}

AttachmentPickOutcome checkedPick(const LocalAttachment& file, const AppLocalizations& l10n)
{
    if (file.size > AttachmentLimits::kMaxBytes)
        return {l10n.attachmentsErrorTooLarge(), std::nullopt};
    return {std::nullopt, file};
}

QCoro::Task<std::optional<AttachmentPickOutcome>> pickAttachment(QWidget* context, AppLocalizations l10n)
{
    if (QWidget* focused = QApplication::focusWidget())
        focused->clearFocus();
    // Named, not a temporary inside co_await: this compiler destroys those twice.
    std::function<QWidget*()> builder = [l10n] { return sourceSheet(l10n); };
    const std::optional<int> chosen = co_await showZelkSheet<int>(std::move(builder), context);
    // The sheet was dismissed without a choice.
    if (!chosen)
        co_return std::nullopt;
    const auto source = AttachmentSource(*chosen);
    try {
        const std::optional<LocalAttachment> file =
            source == AttachmentSource::pdf ? pickPdf(l10n) : pickPhoto(l10n);
        if (!file)
            co_return std::nullopt;
        // The kind is checked before the size, so a file that fails both gets the message about
        // its kind.
        const AttachmentPickOutcome outcome =
            isRefusedKind(*file, source)
                ? AttachmentPickOutcome{l10n.translate(QStringLiteral("attachments_error_type")),
                                        std::nullopt}
                : checkedPick(*file, l10n);
        // A refused file is not returned, so nobody else would remove its copy. The path can also
        // be the user's own file, for a PDF or a photo that did not decode, so this relies on
        // PickedCopies::remove() deleting nothing but copies.
        if (!outcome.file)
            PickedCopies::remove(file->path);
        co_return outcome;
    } catch (const FileDialogError& error) {
        // Camera and gallery open the same photo dialog and differ only in this message; a PDF
        // shares the gallery's. A dialog error with another code falls through to the general
        // message below.
        if (error.code().contains(kAccessDenied))
            co_return AttachmentPickOutcome{source == AttachmentSource::camera
                                                ? l10n.attachmentsCameraDenied()
                                                : l10n.attachmentsGalleryDenied(),
                                            std::nullopt};
    } catch (...) {
    }
    // Reached after a dialog error of another kind and after other exceptions, such as a photo
    // that could not be written.
    co_return AttachmentPickOutcome{l10n.attachmentsPickerError(), std::nullopt};
}
