#pragma once
// A photo picked for an attachment is sent as a copy of its own (fitted and
// re-encoded) in a folder of its own under the private attachment folder.
// Nothing needs a copy once it is uploaded, taken out of its form, or its form
// is discarded: it goes then.
#include "features/transactions/models/local_attachment.h"

#include <QList>
#include <QString>

namespace PickedCopies {
// A new folder for one copy. Throws std::runtime_error when it cannot be made.
QString newFolder();
// Removes the file at `path` with its folder when it is such a copy; any other file stays.
void remove(const QString& path);
void remove(const QList<LocalAttachment>& files);
} // namespace PickedCopies
