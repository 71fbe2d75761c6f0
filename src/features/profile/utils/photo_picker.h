#pragma once
// The photo pickers of the profile, the avatar screen and the category dialog:
// one image from the platform's file dialog for images (with the app lock held
// off while it is open), for the gallery and the camera alike (the desktop has
// no camera), scaled to fit a bound and read back as bytes; and the private
// file the avatar upload reads from.
#include <QByteArray>
#include <QString>
#include <optional>
#include <variant>

enum class PhotoSource { camera, gallery };

struct PickedImage {
    QByteArray bytes;
    bool isPng = false;
};

// Nothing when the user cancelled; else the image or the text key of the failure:
// "camera_access_denied_allow_it_in_your_phone" / "photo_access_denied_allow_it_in_your_phone_s"
// for a refused access, "unable_to_open_the_camera_or_gallery_try_aga" otherwise.
using PhotoPick = std::optional<std::variant<PickedImage, QString>>;

namespace PhotoPicker {
// `maxSide` bounds both sides; a JPEG at `quality` unless the picture has
// transparency (then PNG).
PhotoPick pick(PhotoSource source, int maxSide, int quality);

// The text key for a platform failure whose code is `code`.
QString failureKey(PhotoSource source, const QString& code);

// Writes `bytes` to a new file "avatar_<ms>.<png|jpg>" in a private folder
// (0700) of this user's cache; throws when it cannot.
QString writeAvatarFile(const QByteArray& bytes, bool isPng);
// The folder the avatar files go to.
QString avatarFolder();
} // namespace PhotoPicker
