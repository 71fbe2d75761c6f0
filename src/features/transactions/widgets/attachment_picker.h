#pragma once
// Choosing a file to attach: a sheet asks for the source (take a photo, choose
// a photo or a PDF), then the system's file picker opens with the feature's
// limits applied; the desktop has no camera, so taking a photo chooses an image file. Photos
// are made at most 2000 × 2000 px and re-encoded as JPEG at quality 80 before
// they are attached; every file is refused above 10 MiB. The picker never
// throws: a cancellation gives nothing, a limit or a failure gives a message.
#include "core/localization/app_localizations.h"
#include "features/transactions/models/local_attachment.h"

#include <QCoro/QCoroTask>
#include <QImage>
#include <QString>
#include <optional>

class QWidget;

enum class AttachmentSource { camera, gallery, pdf };

struct AttachmentPickOutcome {
    std::optional<QString> error; // a message in the user's language
    std::optional<LocalAttachment> file;
};

namespace AttachmentLimits {
inline constexpr int kMaxCount = 3;
inline constexpr qint64 kMaxBytes = 10 * 1024 * 1024; // a file of exactly this size is accepted
inline constexpr int kMaxPhotoEdge = 2000;
inline constexpr int kPhotoQuality = 80;
} // namespace AttachmentLimits

// Opens the source sheet over `context`, then the picker of the chosen source.
QCoro::Task<std::optional<AttachmentPickOutcome>> pickAttachment(QWidget* context,
                                                                 AppLocalizations localizations);

// The attachment made from a photo the image picker gave: its own name, else
// the last segment of its path; a MIME type from the name, "image/jpeg" when
// the extension says nothing; the size on disk.
LocalAttachment attachmentFromPhoto(const QString& path, const QString& name);

// The photo as the picker hands it on: when it decodes, fitted within
// 2000 × 2000 px, turned upright and written as JPEG at quality 80 into the
// private attachment folder under an unpredictable name (keeping the
// original's base name); otherwise the file as it is. Throws on a write failure.
struct PickedPhoto {
    QString path;
    QString name;
};
PickedPhoto preparePickedPhoto(const QString& path);

// The outcome of a picked file: refused above the size limit.
AttachmentPickOutcome checkedPick(const LocalAttachment& file, const AppLocalizations& localizations);
