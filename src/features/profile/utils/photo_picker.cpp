/*
 * Turns a file chosen in the platform's dialog into encoded image bytes, and stores such bytes as
 * a file in the avatar cache folder. Picking runs through dialog, decoding, scaling and encoding,
 * and stops at the first step that yields nothing: a cancelled dialog gives an empty result, a
 * failed step a text key from failureKey. The bytes and the PNG flag of a picked image are what
 * writeAvatarFile takes.
 */
#include "features/profile/utils/photo_picker.h"

#include "core/localization/localization_notifier.h"
#include "core/localization/text_tables.h"
#include "core/platform/clock.h"
#include "core/platform/file_dialogs.h"
#include "core/platform/platform_registry.h"
#include "core/services/app_lock_suppression.h"
#include "core/utils/private_directory.h"

#include <QBuffer>
#include <QDateTime>
#include <QImageReader>
#include <QImageWriter>
#include <QSaveFile>
#include <QStandardPaths>

namespace {
const QString kAccessDeniedCamera = QStringLiteral("camera_access_denied_allow_it_in_your_phone");
const QString kAccessDeniedGallery = QStringLiteral("photo_access_denied_allow_it_in_your_phone_s");
const QString kUnableToOpen = QStringLiteral("unable_to_open_the_camera_or_gallery_try_aga");

// The platform's clock goes first when there is one, so that the time in the file names follows
// it; the system time is the fallback.
qint64 nowMs()
{
    const auto& clock = Platform::current().clock;
    return (clock ? clock->now() : QDateTime::currentDateTime()).toMSecsSinceEpoch();
}
} // namespace

// Matches part of the code, so a longer code that contains "access_denied" also gets the key of
// its source. Codes such as "no_picker" or "unreadable" fall through to the general key.
QString PhotoPicker::failureKey(PhotoSource source, const QString& code)
{
    if (code.contains(QStringLiteral("access_denied")))
        return source == PhotoSource::camera ? kAccessDeniedCamera : kAccessDeniedGallery;
    return kUnableToOpen;
}

PhotoPick PhotoPicker::pick(PhotoSource source, int maxSide, int quality)
{
    // This desktop has no camera to hand: taking a photo chooses an image file, as choosing one does.
    FileDialogs* dialogs = Platform::current().fileDialogs.get();
    if (!dialogs)
        return failureKey(source, QStringLiteral("no_picker"));
    const bool french = ProviderContainer::current().read(localizationProvider) == AppLanguage::french;
    const QString title = zelkText(french, QStringLiteral("choose_a_photo"));
    QStringList picked;
    try {
        picked = runWithoutLock([&] {
            // The extensions are listed in lower and upper case for dialogs that match a filter by
            // exact case.
            return dialogs->openFiles(title,
                                      {QStringLiteral("Images (*.jpg *.jpeg *.png *.webp *.heic *.heif "
                                                      "*.JPG *.JPEG *.PNG *.WEBP *.HEIC *.HEIF)")},
                                      false, FileKind::photos);
        });
    } catch (const FileDialogError& error) {
        return failureKey(source, error.code());
    }
    if (picked.isEmpty() || picked.front().isEmpty())
        return std::nullopt;
    QImageReader reader(picked.front());
    // Has to be set before read(): it applies the orientation stored in the file, so that the
    // sides measured below are those of the upright picture.
    reader.setAutoTransform(true);
    QImage image = reader.read();
    // A null image means the file could not be opened or not be decoded; isRefusedPick separates a
    // refused access from the rest, so that the message fits.
    if (image.isNull()) {
        const bool refused = isRefusedPick(picked.front());
        return failureKey(source, refused ? QStringLiteral("access_denied") : QStringLiteral("unreadable"));
    }
    // Only shrinks: with maxSide 1000, a 4000 x 3000 picture becomes 1000 x 750, while an 800 x
    // 600 one keeps its size.
    if (image.width() > maxSide || image.height() > maxSide)
        image = image.scaled(maxSide, maxSide, Qt::KeepAspectRatio, Qt::SmoothTransformation);
    // Tests the image's format, not its pixels: a fully opaque picture in a format with an alpha
    // channel is still written as PNG.
    const bool png = image.hasAlphaChannel();
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, png ? "png" : "jpeg");
    if (!png)
        writer.setQuality(quality);
    if (!writer.write(image))
        return failureKey(source, QStringLiteral("encode_failed"));
    return PickedImage{bytes, png};
}

QString PhotoPicker::avatarFolder()
{
    return QStandardPaths::writableLocation(QStandardPaths::CacheLocation) + QStringLiteral("/avatar");
}

QString PhotoPicker::writeAvatarFile(const QByteArray& bytes, bool isPng)
{
    const QString folder = PrivateDirectory::ensure(avatarFolder());
    const QString path = folder + QStringLiteral("/avatar_%1.%2").arg(nowMs()).arg(isPng ? u"png" : u"jpg");
    QSaveFile out(path);
    // The order matters: open, write, commit. QSaveFile writes to a temporary file and puts it at
    // the final path on commit, so a short write or a failed commit leaves no partial file there.
    if (!out.open(QIODevice::WriteOnly) || out.write(bytes) != bytes.size() || !out.commit())
        throw std::runtime_error("could not write the avatar file");
    return path;
}
